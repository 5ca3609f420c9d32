// Makes the inputs of bench/run-benchmarks.sh: the two example frames scaled
// to WIDTH x HEIGHT with a fine grain added (so that PNG encoding meets the
// noise of a photograph rather than flat colour), a mesh project with a
// COLSxCOLS mesh whose destination nodes are moved, and the example field
// project scaled to the new size.
//
// kavrell_make_bench_inputs EXAMPLES_DIR OUT_DIR WIDTH HEIGHT MESH_SIDE

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "morph/mesh_lattice.h"

namespace {

using nlohmann::json;

// The example frame scaled, with a deterministic grain of up to +-6 per channel.
bool WriteGrainyFrame(const QString& from, const QString& to, int width, int height, uint32_t seed) {
    QImage image = QImage(from).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGB888);
    uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < 3 * width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int value = line[x] + static_cast<int>(state % 13) - 6;
            line[x] = static_cast<uchar>(std::clamp(value, 0, 255));
        }
    }
    return image.save(to, "png");
}

json MeshProject(int width, int height, int side) {
    json src = json::array(), dst = json::array();
    const double cellX = static_cast<double>(width) / (side + 1),
                 cellY = static_cast<double>(height) / (side + 1);
    for (int c = 0; c <= side + 1; ++c) {
        json srcColumn = json::array(), dstColumn = json::array();
        for (int r = 0; r <= side + 1; ++r) {
            // The regular mesh as the editor's "Create mesh" lays it.
            const auto [x, y] = kavrell::LatticeNode(width, height, side, side, c, r);
            srcColumn.push_back({x, y});
            const bool interior = c > 0 && c <= side && r > 0 && r <= side;
            // A swirl of at most a quarter cell keeps every column and row in order.
            const int dx = interior ? static_cast<int>(0.25 * cellX * std::sin(0.9 * r + 0.4 * c)) : 0;
            const int dy = interior ? static_cast<int>(0.25 * cellY * std::cos(0.7 * c + 0.3 * r)) : 0;
            dstColumn.push_back({x + dx, y + dy});
        }
        src.push_back(srcColumn);
        dst.push_back(dstColumn);
    }
    return {{"method", "mesh"},
            {"frames", 12},
            {"delay", 8},
            {"interpolation", "linear"},
            {"mesh", {{"cols", side}, {"rows", side}, {"src", src}, {"dst", dst}}}};
}

json ScaledField(const std::string& path, int width, int height) {
    std::ifstream in(path);
    json project = json::parse(in);
    for (const char* side : {"src", "dst"}) {
        for (json& point : project["field"][side]) {
            if (point.is_null()) continue;
            point = {point[0].get<int>() * width / 320, point[1].get<int>() * height / 240};
        }
    }
    project["frames"] = 12;
    return project;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s EXAMPLES_DIR OUT_DIR WIDTH HEIGHT MESH_SIDE\n", argv[0]);
        return 2;
    }
    const std::string examples = argv[1], out = argv[2];
    const int width = std::stoi(argv[3]), height = std::stoi(argv[4]), side = std::stoi(argv[5]);
    if (!WriteGrainyFrame(QString::fromStdString(examples + "/frame_a.png"),
                          QString::fromStdString(out + "/a.png"), width, height, 1) ||
        !WriteGrainyFrame(QString::fromStdString(examples + "/frame_b.png"),
                          QString::fromStdString(out + "/b.png"), width, height, 2)) {
        std::fprintf(stderr, "cannot make the frames\n");
        return 1;
    }
    std::ofstream(out + "/mesh.json") << MeshProject(width, height, side).dump();
    std::ofstream(out + "/field.json") << ScaledField(examples + "/field-project.json", width, height).dump();
    return 0;
}

#include "faces/mesh_folds.h"

#include "morph/mesh_lattice.h"

namespace kavrell {

std::optional<MeshFold> FindFold(const std::vector<Point32>& nodes, int32_t cols, int32_t rows) {
    auto node = [&](int32_t i, int32_t j) { return nodes[NodeIndex(i, j, rows)]; };
    for (int32_t j = 0; j <= rows + 1; ++j) {
        for (int32_t i = 0; i <= cols; ++i) {
            if (int64_t{node(i + 1, j).x} - node(i, j).x < MinNodeGap) return MeshFold{true, i, j};
        }
    }
    for (int32_t i = 0; i <= cols + 1; ++i) {
        for (int32_t j = 0; j <= rows; ++j) {
            if (int64_t{node(i, j + 1).y} - node(i, j).y < MinNodeGap) return MeshFold{false, i, j};
        }
    }
    return std::nullopt;
}

}  // namespace kavrell

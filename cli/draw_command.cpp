#include "cli/draw_command.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "cli/cli_error.h"
#include "cli/destination_fit.h"
#include "cli/project_input.h"
#include "cli/project_placement.h"
#include "media/image_io.h"
#include "media/output_files.h"
#include "media/png_encoder.h"
#include "morph/editor_model.h"
#include "morph/mesh_lattice.h"

namespace kavrell::cli {
namespace {

namespace fs = std::filesystem;

// The marker colours of the editor's two views: outline and fill.
struct MarkerColours {
    QColor pen;
    QColor brush;
};
const MarkerColours kSourceMarkers{QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0xFF)};
const MarkerColours kDestinationMarkers{QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x80, 0x00)};
const QColor kLineColour(0xFF, 0x00, 0x00);

// Text needs QtGui's fonts, hence a GUI application; it never opens a
// window, so the offscreen platform serves without a display.
std::unique_ptr<QGuiApplication> GuiApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw std::logic_error("draw needs a GUI application");
        return nullptr;
    }
    static int argc = 3;
    static char name[] = "kavrell-morph";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Draws over one image, with sizes that grow with it so that the marks stay
// visible on a large photo.
class Overlay {
public:
    Overlay(const Bitmap& image, MarkerColours markers)
        : image_(ToQImage(image).convertToFormat(QImage::Format_RGB32)),
          painter_(&image_),
          unit_(std::max(1.0, std::min(image.Width(), image.Height()) / 300.0)),
          markers_(markers) {
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    void Line(Point32 from, Point32 to) {
        painter_.setPen(QPen(kLineColour, unit_));
        painter_.drawLine(Position(from), Position(to));
    }
    // A node or point the user moves: the editor's box marker.
    void Marker(Point32 at) {
        painter_.setPen(QPen(markers_.pen, unit_));
        painter_.setBrush(markers_.brush);
        const double half = 2.5 * unit_;
        painter_.drawRect(QRectF(Position(at) - QPointF(half, half), QSizeF(2 * half, 2 * half)));
    }
    // A node that stays where it is.
    void FixedNode(Point32 at) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(kLineColour);
        painter_.drawEllipse(Position(at), 2 * unit_, 2 * unit_);
    }
    // White text outlined in black, beside a position and moved inside the
    // image where it would stick out (a line along the border).
    void Label(Point32 at, const QString& text) {
        QFont font;
        font.setPixelSize(static_cast<int>(12 * unit_));
        QPainterPath path;
        path.addText(Position(at) + QPointF(3 * unit_, -3 * unit_), font, text);
        const QRectF box = path.boundingRect().adjusted(-unit_, -unit_, unit_, unit_);
        const QRectF inside = QRectF(image_.rect()).adjusted(0, 0, -box.width(), -box.height());
        path.translate(
            std::clamp(box.left(), inside.left(), std::max(inside.left(), inside.right())) - box.left(),
            std::clamp(box.top(), inside.top(), std::max(inside.top(), inside.bottom())) - box.top());
        painter_.setBrush(Qt::NoBrush);
        painter_.strokePath(path, QPen(Qt::black, 2 * unit_));
        painter_.fillPath(path, Qt::white);
    }

    Bitmap Finish() {
        painter_.end();
        return FromQImage(image_);
    }

private:
    // The centre of the pixel.
    static QPointF Position(Point32 p) { return {p.x + 0.5, p.y + 0.5}; }

    QImage image_;
    QPainter painter_;
    double unit_;
    MarkerColours markers_;
};

void DrawMeshLines(Overlay& overlay, const WarpObjStru& warp, const MeshNodes& nodes) {
    const int32_t cols = warp.meshCols;
    const int32_t rows = warp.meshRows;
    for (int32_t i = 0; i <= cols + 1; ++i) {
        for (int32_t j = 0; j <= rows + 1; ++j) {
            if (i <= cols) overlay.Line(nodes[i][j], nodes[i + 1][j]);
            if (j <= rows) overlay.Line(nodes[i][j], nodes[i][j + 1]);
        }
    }
    for (int32_t i = 0; i <= cols + 1; ++i) {
        for (int32_t j = 0; j <= rows + 1; ++j) {
            if (IsBorderNode(i, j, cols, rows)) {
                overlay.FixedNode(nodes[i][j]);
            } else {
                overlay.Marker(nodes[i][j]);
            }
        }
    }
}

void DrawFieldLines(Overlay& overlay, const WarpObjStru& warp, const Point32* points) {
    for (int32_t k = 0; k + 1 < warp.pointCount; ++k) {
        if (HoldsPoint(points[k]) && HoldsPoint(points[k + 1])) overlay.Line(points[k], points[k + 1]);
    }
    for (int32_t k = 0; k < warp.pointCount; ++k) {
        if (HoldsPoint(points[k])) overlay.Marker(points[k]);
    }
    for (int32_t k = 0; k + 1 < warp.pointCount; ++k) {
        if (!HoldsPoint(points[k]) || !HoldsPoint(points[k + 1])) continue;
        const Point32 middle{static_cast<int32_t>((int64_t{points[k].x} + points[k + 1].x) / 2),
                             static_cast<int32_t>((int64_t{points[k].y} + points[k + 1].y) / 2)};
        overlay.Label(middle, QString::number(k));
    }
}

// One image with the control points of one side of the record.
Bitmap Drawn(const Bitmap& image, const WarpObjStru& warp, bool source) {
    Overlay overlay(image, source ? kSourceMarkers : kDestinationMarkers);
    if (warp.method == WarpMethod::Mesh) {
        DrawMeshLines(overlay, warp, source ? warp.srcNodes : warp.dstNodes);
    } else {
        DrawFieldLines(overlay, warp, source ? warp.srcPoints : warp.dstPoints);
    }
    return overlay.Finish();
}

// The directory of the drawings, made when it is missing.
void PrepareDirectory(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return;
    if (fs::exists(fs::symlink_status(path, error)))
        throw CliError(kExitBadInput, path, "output",
                       "is not a directory; name a directory for the drawings");
    if (!fs::create_directory(path, error)) {
        throw CliError(kExitBadInput, path, "output", "cannot create the directory: " + error.message());
    }
}

void WritePng(const std::string& path, const Bitmap& image) {
    WriteFileAtomically(path, EncodePngFrame(image));
}

}  // namespace

int RunDraw(const DrawOptions& options) {
    const std::unique_ptr<QGuiApplication> application = GuiApplication();

    auto [source, destination] = ReadFittedPair(options.source, options.destination, options.fit);
    const Project project = LoadProjectFile(options.project, source.Width(), source.Height());
    const bool mesh = project.method == WarpMethod::Mesh;
    if (mesh ? !project.mesh : !project.field) {
        throw CliError(kExitBadInput, options.project, mesh ? "mesh" : "field",
                       std::string("missing: the project's method is ") + (mesh ? "mesh" : "field") +
                           " but it holds no control points of it to draw");
    }
    PrepareDirectory(options.output);

    // The editor places the points and sizes the destination, as in a run.
    EditorModel editor;
    editor.Show(source, destination ? &*destination : nullptr);
    PlaceProject(editor, project);
    const WarpObjStru& warp = *editor.Warp();

    const fs::path directory(options.output);
    WritePng(directory / "source.png", Drawn(editor.View(ViewId::Left).Image(), warp, true));
    if (destination) {
        WritePng(directory / "destination.png", Drawn(editor.View(ViewId::Right).Image(), warp, false));
    }
    return kExitCompleted;
}

}  // namespace kavrell::cli

#include "cli/init_command.h"

#include <iostream>
#include <optional>

#include "cli/cli_error.h"
#include "cli/destination_fit.h"
#include "cli/face_init.h"
#include "cli/output_check.h"
#include "cli/project_writer.h"
#include "media/output_files.h"
#include "morph/editor_model.h"

namespace kavrell::cli {
namespace {

// The lattice comes from the editor's own "Create mesh".
Project MeshStart(const Bitmap& source, int32_t cols, int32_t rows) {
    EditorModel editor;
    editor.Show(source, nullptr);
    editor.SetMeshColumns(cols);
    editor.SetMeshRows(rows);
    editor.CommonButtonsClick(TagNewMesh);
    const WarpObjStru& warp = *editor.Warp();
    MeshProject mesh;
    mesh.cols = warp.meshCols;
    mesh.rows = warp.meshRows;
    for (int32_t i = 0; i <= mesh.cols + 1; ++i) {
        for (int32_t j = 0; j <= mesh.rows + 1; ++j) mesh.src.push_back(warp.srcNodes[i][j]);
    }
    mesh.dst = mesh.src;
    Project project;
    project.method = WarpMethod::Mesh;
    project.mesh = std::move(mesh);
    return project;
}

// A line that stays put holds the image where it lies, so the border line
// keeps the edges in place while the lines drawn later move the inside; on
// its own it renders a plain cross-dissolve.
Project FieldStart(const Bitmap& source, const std::string& path) {
    const int32_t right = source.Width() - 1;
    const int32_t bottom = source.Height() - 1;
    if (right < 1 || bottom < 1) {
        throw CliError(kExitBadInput, path, "SOURCE",
                       "is too narrow for a border line: --field needs an image of at least 2 x 2 pixels");
    }
    FieldProject field;
    field.src = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}, {EmptySlot, 0}};
    field.dst = field.src;
    Project project;
    project.method = WarpMethod::Field;
    project.field = std::move(field);
    return project;
}

Project StartingProject(const InitOptions& options, const Bitmap& source, const Bitmap* destination) {
    switch (options.kind) {
    case InitKind::Mesh:
        return MeshStart(source, options.cols, options.rows);
    case InitKind::Field:
        return FieldStart(source, options.source);
    case InitKind::Faces:
        return FaceProject(options, source, *destination);
    }
    throw std::logic_error("unknown init kind");
}

// A project file holds hand-placed points: it is replaced only on request.
void CheckProjectOutput(const std::string& path, bool force) {
    CheckOutput(path, OutputKind::Gif, force);
    if (!force && OutputExists(path)) {
        throw CliError(kExitBadInput, path, "output",
                       "already exists; pass --force to replace it (the points placed in it are lost)");
    }
}

}  // namespace

int RunInit(const InitOptions& options) {
    auto [source, destination] = ReadFittedPair(options.source, options.destination, options.fit);
    if (options.output) CheckProjectOutput(*options.output, options.force);

    const std::string text =
        FormatProject(StartingProject(options, source, destination ? &*destination : nullptr));
    if (!options.output) {
        std::cout << text << std::flush;
        return kExitCompleted;
    }
    WriteFileAtomically(*options.output, std::vector<uint8_t>(text.begin(), text.end()));
    return kExitCompleted;
}

}  // namespace kavrell::cli

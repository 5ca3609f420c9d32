// The frames kavrell-morph streams into a PNG directory are, bit for bit,
// the frames the editor's "Execute morphing" and "Morph preview" put into
// the player's list.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "cli/project_input.h"
#include "cli/project_placement.h"
#include "cli_fixture.h"
#include "media/image_io.h"
#include "morph/editor_model.h"
#include "platform/message_service.h"

namespace kavrell::cli::test {
namespace {

// The sequence of the editor model, generated in this process into its list.
FrameList GenerateInProcess(const std::string& projectPath, const std::string& sourcePath,
                            const std::string& destinationPath, bool preview) {
    InstallDialogHandler([](const DialogRequest&) { return DialogResult::Ok; });
    const Bitmap source = ReadImage(sourcePath, "SOURCE");
    const Bitmap destination = ReadImage(destinationPath, "DESTINATION");
    const Project project = LoadProjectFile(projectPath, source.Width(), source.Height());
    EditorModel editor;
    editor.Show(source, &destination);
    PlaceProject(editor, project);
    editor.SetLinear(project.interpolation == Interpolation::Linear);
    editor.SetFrameCount(project.frames);
    editor.SetDelay(project.delay);
    EXPECT_EQ(editor.Generate(preview), GenerationResult::Completed);
    InstallDialogHandler({});
    return editor.Sequence();
}

class StreamedFramesTest : public CliTest {};

TEST_F(StreamedFramesTest, PngFramesAreTheFramesOfTheFrameList) {
    // An odd width pads every row of the working images.
    WriteImage("odd_a.png", GradientImage(41, 31));
    WriteImage("odd_b.png", GradientImage(41, 31).mirrored(true, false));
    nlohmann::json odd = MeshProjectJson(41, 31, 2, 2);
    odd["mesh"]["dst"][1][1] = {17, 9};
    odd["frames"] = 7;
    WriteProject("odd.json", odd);
    const std::string examples = KAVRELL_EXAMPLES_DIR;
    const struct {
        std::string project, source, destination;
        bool preview;
    } cases[] = {
        {examples + "/mesh-project.json", examples + "/frame_a.png", examples + "/frame_b.png", false},
        {examples + "/field-project.json", examples + "/frame_a.png", examples + "/frame_b.png", false},
        {examples + "/mesh-project.json", examples + "/frame_a.png", examples + "/frame_b.png", true},
        {Path("odd.json"), Path("odd_a.png"), Path("odd_b.png"), false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project + (c.preview ? " --preview" : ""));
        const std::string output = "out" + std::to_string(run++) + "/";
        std::vector<std::string> args = {"-p", c.project, c.source, c.destination, "-o", output, "-q"};
        if (c.preview) args.push_back("--preview");
        const RunResult result = Run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        const FrameList expected = GenerateInProcess(c.project, c.source, c.destination, c.preview);
        ASSERT_GT(expected.Count(), 2);
        for (int32_t index = 0; index < expected.Count(); ++index) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%03d.png", index);
            EXPECT_TRUE(ReadImage(Path(output + name), "frame") == expected.Frame(index)) << name;
        }
        const auto files = std::filesystem::directory_iterator(Path(output));
        EXPECT_EQ(std::distance(begin(files), end(files)), expected.Count());
    }
}

}  // namespace
}  // namespace kavrell::cli::test

#include "cli/morph_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "cli/cli_error.h"
#include "cli/destination_fit.h"
#include "cli/frame_pipeline.h"
#include "cli/output_check.h"
#include "cli/progress_bar.h"
#include "cli/project_file.h"
#include "cli/project_input.h"
#include "cli/project_placement.h"
#include "cli/success_line.h"
#include "engine/frame_schedule.h"
#include "media/frame_output.h"
#include "media/output_files.h"
#include "morph/editor_model.h"
#include "morph/messages.h"

namespace kavrell::cli {
namespace {

// Answers every message dialog with OK and keeps what it was asked to show,
// for as long as it lives.
class MessageRecorder {
public:
    MessageRecorder() {
        InstallDialogHandler([this](const DialogRequest& request) {
            shown_.push_back(request);
            return DialogResult::Ok;
        });
    }
    ~MessageRecorder() { InstallDialogHandler({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The text of the last message shown with code, or empty.
    std::string TextOf(int32_t code) const {
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
            if (it->code == code) return it->text;
        }
        return {};
    }

private:
    std::vector<DialogRequest> shown_;
};

const char* MethodField(WarpMethod method) { return method == WarpMethod::Mesh ? "mesh" : "field"; }

// The frames a completed run makes: the source, the in-between frames and,
// in full morphing mode, the destination.
int32_t FramesOfRun(int32_t frameCount, bool warpOnly) {
    return static_cast<int32_t>(FrameSchedule(frameCount, warpOnly).size()) + (warpOnly ? 1 : 2);
}

// The threads that encode PNG frames at once: one per core, at most this many.
constexpr int32_t kMaxPngWorkers = 4;
int32_t PngWorkers() {
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kMaxPngWorkers);
}

void PrintSummary(int32_t frames, const MorphSession& session, bool completed) {
    const nlohmann::ordered_json summary = {
        {"frames", frames},
        {"width", session.Work.WorkWidth},
        {"height", session.Work.WorkHeight},
        {"delay_ms", session.FrameDelay * 10},
        {"mode", session.WarpObj->warpOnly ? "warp-only" : "full"},
        {"completed", completed},
    };
    std::cout << summary.dump() << std::endl;
}

}  // namespace

int RunMorph(const MorphOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    // Everything is read and checked before anything is generated or written.
    MessageRecorder messages;
    EditorModel editor;
    Project project;
    OutputKind kind;
    {
        // The images read live only until the editor has its own copies.
        // A destination of another aspect ratio is fitted as --fit says, or refused.
        auto [source, destination] = ReadFittedPair(options.source, options.destination, options.fit);
        project = LoadProjectFile(options.project, source.Width(), source.Height());
        kind = OutputKindFor(options.output);
        if (options.encoder.webpQuality && kind != OutputKind::WebP) {
            throw CliError(kExitBadInput, "command line", "--quality",
                           "applies to WebP output only, not to \"" + options.output + "\" (" +
                               OutputKindName(kind) + ")");
        }
        CheckOutput(options.output, kind, options.force);
        editor.Show(source, destination ? &*destination : nullptr);
    }
    PlaceProject(editor, project);

    // The controls "Execute morphing" and "Morph preview" read.
    editor.SetLinear(project.interpolation == Interpolation::Linear);
    editor.SetFrameCount(options.frames.value_or(project.frames));
    editor.SetDelay(options.delay.value_or(project.delay));

    // The frames are encoded and written as they come, into an output that
    // appears only when committed.
    const std::unique_ptr<FrameOutput> output = FrameOutput::Open(options.output, kind, options.encoder);
    // The bar counts frames written; the last step is the output's completion.
    ProgressBar bar(stderr, !options.quiet && isatty(STDERR_FILENO));
    const int32_t steps = FramesOfRun(editor.FrameCount(), editor.Warp()->warpOnly) + 1;
    // The frames held at once besides the working images: one per encoding
    // thread and two waiting for one, whatever the frame count.
    const int32_t workers = output->TakesFramesInParallel() ? PngWorkers() : 1;
    FramePipeline pipeline([&output](int32_t index, const Bitmap& frame,
                                     int32_t delayMs) { output->Write(index, frame, delayMs); },
                           workers, workers + 2);
    pipeline.SetWrittenListener([&bar, steps](int32_t written) { bar.Show(written * 100 / steps); });
    // The bar appears when the generation starts, after the editor's checks.
    editor.SetBusyListener([&bar](bool busy) {
        if (busy) bar.Show(0);
    });
    const GenerationResult result = editor.Generate(options.preview, pipeline);
    editor.SetBusyListener({});
    if (result == GenerationResult::Refused) {
        throw CliError(kExitBadInput, options.project, MethodField(project.method),
                       messages.TextOf(kMsgNoControlPoints));
    }
    bar.SetLabel("encoding");
    pipeline.Drain();
    const bool completed = result == GenerationResult::Completed;
    const int32_t made = pipeline.Appended();

    const std::string failure = messages.TextOf(kMsgGenerationFailed);
    if (!completed && failure.empty()) {
        throw CliError(kExitFailed, options.project, MethodField(project.method),
                       "the sequence was not generated");
    }
    if (completed) {
        output->Commit(ExistingOutput::Replace);
        bar.Show(100);
        bar.Finish();
        if (!options.quiet) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
            const WorkingSet& work = editor.Session().Work;
            std::cerr << SuccessLine({options.output, kind, made, work.WorkWidth, work.WorkHeight,
                                      output->Size(), elapsed.count()})
                      << std::endl;
        }
        if (options.json) PrintSummary(made, editor.Session(), completed);
        return kExitCompleted;
    }
    // A failed run never replaces an earlier output; its frames go only
    // where there was nothing.
    const bool keptEarlier = OutputExists(options.output);
    if (!keptEarlier) output->Commit(ExistingOutput::Keep);
    bar.Finish();
    if (options.json) PrintSummary(made, editor.Session(), completed);
    const std::string frames = made == 1 ? "1 frame" : std::to_string(made) + " frames";
    const std::string outcome =
        keptEarlier
            ? " (" + frames + " made and dropped: the earlier \"" + options.output + "\" was left as it was)"
            : " (" + frames + " made before the failure were kept in \"" + options.output + "\")";
    std::cerr << ErrorLine(CliError(kExitWarpFailed, options.project, MethodField(project.method),
                                    failure + outcome))
              << std::endl;
    return kExitWarpFailed;
}

}  // namespace kavrell::cli

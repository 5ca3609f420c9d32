#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/destination_fit.h"
#include "cli/face_options.h"
#include "media/frame_encoders.h"

namespace kavrell::cli {

// kavrell-morph [options] -p PROJECT SOURCE [DESTINATION]
struct MorphOptions {
    std::string project;
    std::string source;
    std::optional<std::string> destination;  // none: warp-only mode
    std::string output = "morph.gif";
    std::optional<int32_t> frames;  // overrides the project's
    std::optional<int32_t> delay;   // overrides the project's
    bool preview = false;
    bool json = false;
    bool quiet = false;
    bool force = false;                 // replace a read-only output or earlier frames
    EncoderOptions encoder;             // --dither, --quality
    std::optional<DestinationFit> fit;  // none: a destination of another aspect ratio is refused
};

// What init lays out: a regular mesh, the starting lines of a field project,
// or control points that follow the faces in both images.
enum class InitKind { Mesh, Field, Faces };

// kavrell-morph init (--mesh COLSxROWS | --field) [-o PROJECT] SOURCE [DESTINATION]
// kavrell-morph init --faces [face options] [-o PROJECT] SOURCE DESTINATION
struct InitOptions {
    InitKind kind = InitKind::Mesh;
    int32_t cols = 0;  // of a mesh
    int32_t rows = 0;
    std::optional<std::string> output;  // none: standard output
    std::string source;
    std::optional<std::string> destination;  // checked as a morph run would, not recorded
    bool force = false;                      // replace an existing project file
    std::optional<DestinationFit> fit;
    FaceInitOptions faces;  // init --faces
};

// kavrell-morph edit -p PROJECT [-o OUTPUT] SOURCE [DESTINATION]
struct EditOptions {
    std::string project;
    std::string source;
    std::optional<std::string> destination;  // none: warp-only mode
    std::optional<std::string> output;       // where "Save sequence and exit" writes the frames
    std::optional<DestinationFit> fit;
    bool force = false;  // replace an output that is read-only or holds earlier frames
};

// kavrell-morph draw -p PROJECT -o DIR SOURCE [DESTINATION]
struct DrawOptions {
    std::string project;
    std::string source;
    std::optional<std::string> destination;  // none: only the source is drawn
    std::string output;                      // the directory of source.png and destination.png
    std::optional<DestinationFit> fit;
};

enum class Command { Morph, Init, Edit, Draw, Help, Version };

struct CommandLine {
    Command command = Command::Morph;
    MorphOptions morph;
    InitOptions init;
    EditOptions edit;
    DrawOptions draw;
};

// The first argument that selects the editor window, which alone needs a
// display.
inline constexpr const char* kEditCommand = "edit";

// The first argument that selects drawing the control points, which needs
// the GUI part of Qt (fonts) but no display.
inline constexpr const char* kDrawCommand = "draw";

// Reads the arguments after the program name. Options and operands may come
// in any order; "--" ends the options; values follow as "--name VALUE",
// "--name=VALUE", "-o VALUE" or "-oVALUE". Throws CliError (status 2,
// file "command line") for anything it cannot use.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace kavrell::cli

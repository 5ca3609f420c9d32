#pragma once

#include <string>

#include "cli/project_file.h"

namespace kavrell::cli {

// The text of the project file at path, of any kind of file (a pipe or a
// process substitution included), refused beyond 64 MiB as no project.
// Throws MediaError (bad input, role "project") when it cannot be read.
std::string ReadProjectText(const std::string& path);

// The project in text, the file at path, parsed for a source of width x
// height pixels; a project that cannot be used is a CliError (status 2)
// naming the place in the file.
Project ParseProjectAt(const std::string& path, const std::string& text, int32_t width, int32_t height);

// The project at path read for a source of width x height pixels, as
// ParseProjectAt parses it.
Project LoadProjectFile(const std::string& path, int32_t width, int32_t height);

}  // namespace kavrell::cli

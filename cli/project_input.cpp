#include "cli/project_input.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/cli_error.h"
#include "media/input_files.h"

namespace kavrell::cli {

std::string ReadProjectText(const std::string& path) {
    constexpr size_t kLargestProject = 64u << 20;
    const std::vector<uint8_t> bytes = ReadInputFile(path, "project", "a project file", kLargestProject);
    return {bytes.begin(), bytes.end()};
}

Project ParseProjectAt(const std::string& path, const std::string& text, int32_t width, int32_t height) {
    try {
        return ParseProject(text, width, height);
    } catch (const ProjectError& error) {
        throw CliError(kExitBadInput, path, error.field(), error.what());
    }
}

Project LoadProjectFile(const std::string& path, int32_t width, int32_t height) {
    return ParseProjectAt(path, ReadProjectText(path), width, height);
}

}  // namespace kavrell::cli

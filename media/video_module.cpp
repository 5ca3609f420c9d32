// Opens the video module and makes encoders through its one export.

#include "media/video_module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "media/encode_error.h"
#include "media/video_encoder.h"

namespace kavrell {
namespace {

namespace fs = std::filesystem;

// The file that holds this code: the plug-in library that a host opened,
// or the program (whose link map has no name).
fs::path OwnFile() {
    Dl_info info{};
    link_map* object = nullptr;
    std::error_code error;
    if (dladdr1(reinterpret_cast<const void*>(&OwnFile), &info, reinterpret_cast<void**>(&object),
                RTLD_DL_LINKMAP) &&
        object && object->l_name[0] != '\0') {
        return fs::absolute(object->l_name, error);
    }
    return fs::read_symlink("/proc/self/exe", error);
}

// Where the module is looked for, in order: KAVRELL_VIDEO_MODULE alone when
// it is set, else beside this code's own file, else where the build put it
// (there are no install rules).
fs::path ModulePath() {
    if (const char* chosen = std::getenv("KAVRELL_VIDEO_MODULE")) return chosen;
    const fs::path beside = OwnFile().parent_path() / KAVRELL_VIDEO_MODULE_NAME;
    std::error_code error;
    return fs::exists(beside, error) ? beside : fs::path(KAVRELL_VIDEO_MODULE_BUILD_PATH);
}

[[noreturn]] void CannotLoad(const fs::path& path) {
    const std::string reason = dlerror();
    std::string what = std::string("MP4 and WebM output need ") + KAVRELL_VIDEO_MODULE_NAME + ": " + reason;
    // The module is there but a library it needs is not.
    std::error_code error;
    if (fs::exists(path, error) && reason.find("cannot open shared object file") != std::string::npos)
        what += "; install Debian's libavcodec59, libavformat59 and libswscale6";
    throw EncodeError(what);
}

}  // namespace

std::unique_ptr<FrameEncoder> MakeVideoEncoder(OutputStream& output, OutputKind kind) {
    // Never closed: the encoders' code lives in it. Opening it again only
    // counts one more user.
    const fs::path path = ModulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) CannotLoad(path);
    auto* make =
        reinterpret_cast<decltype(&kavrell_new_video_encoder)>(dlsym(module, "kavrell_new_video_encoder"));
    if (!make) CannotLoad(path);
    return std::unique_ptr<FrameEncoder>(make(&output, static_cast<int>(kind)));
}

}  // namespace kavrell

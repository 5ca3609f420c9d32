// Videos are encoded by a module opened only when one is written; without
// it, or without a library it needs, a video is refused with a message that
// names what is missing.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/encode_error.h"
#include "media/frame_encoders.h"

namespace kavrell {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltModule = KAVRELL_VIDEO_MODULE_BUILD_PATH;

class VideoModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kavrell-video-module-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        unsetenv("KAVRELL_VIDEO_MODULE");
        fs::remove_all(dir_);
    }

    // The message of the refusal to make an MP4 encoder with the module at path.
    static std::string Refusal(const fs::path& path) {
        setenv("KAVRELL_VIDEO_MODULE", path.c_str(), 1);
        MemoryOutputStream bytes;
        try {
            MakeFrameEncoder(OutputKind::Mp4, bytes, EncoderOptions{});
        } catch (const EncodeError& error) {
            return error.what();
        }
        ADD_FAILURE() << "an encoder was made with " << path;
        return {};
    }

    // A copy of the module that needs a library of another name in place of from.
    fs::path ModuleNeeding(const std::string& from, const std::string& to) const {
        std::ifstream in(kBuiltModule, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        size_t replaced = 0;
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
            bytes.replace(at, from.size(), to);
            ++replaced;
        }
        EXPECT_GT(replaced, 0u) << "the module does not name " << from;
        const fs::path path = dir_ / kBuiltModule.filename();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

TEST_F(VideoModuleTest, MissingModuleOrLibraryIsNamed) {
    const std::string need = "MP4 and WebM output need " + kBuiltModule.filename().string() + ": ";
    EXPECT_EQ(Refusal(dir_ / "absent.so"), need + (dir_ / "absent.so").string() +
                                               ": cannot open shared object file: No such file or directory");
    EXPECT_EQ(Refusal(ModuleNeeding("libavcodec.so.59", "libavcodeX.so.59")),
              need +
                  "libavcodeX.so.59: cannot open shared object file: No such file or directory; install "
                  "Debian's libavcodec59, libavformat59 and libswscale6");
}

TEST_F(VideoModuleTest, FileThatIsNoModuleIsRefusedWithoutPackageAdvice) {
    std::ofstream(dir_ / "notes.so") << "these are notes, not a library";
    const std::string refusal = Refusal(dir_ / "notes.so");
    EXPECT_EQ(refusal.rfind("MP4 and WebM output need " + kBuiltModule.filename().string() + ": " +
                                (dir_ / "notes.so").string() + ": ",
                            0),
              0u)
        << refusal;
    EXPECT_EQ(refusal.find("install"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace kavrell

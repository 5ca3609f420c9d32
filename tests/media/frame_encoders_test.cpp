#include "media/frame_encoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "encode_frames.h"
#include "media/encode_error.h"
#include "media/media_error.h"
#include "support/test_images.h"

namespace kavrell {
namespace {

// A disk that fills up after a number of bytes.
class FillingStream final : public OutputStream {
public:
    explicit FillingStream(size_t room) : room_(room) {}
    void Write(const uint8_t* data, size_t size) override {
        if (size > room_)
            throw MediaError(MediaError::Cause::WriteFailed, "", "output", "no space left on device");
        room_ -= size;
        inner_.Write(data, size);
    }
    int64_t Seek(int64_t offset) override { return inner_.Seek(offset); }
    int64_t Position() const override { return inner_.Position(); }

private:
    size_t room_;
    MemoryOutputStream inner_;
};

struct KindCase {
    OutputKind kind;
    const char* name;
};

class FrameEncodersTest : public ::testing::TestWithParam<KindCase> {};

template <typename Error>
void ExpectError(const std::function<void()>& encode, const std::string& detail) {
    try {
        encode();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(detail), std::string::npos) << error.what();
    }
}

TEST_P(FrameEncodersTest, RefusesAFrameOfAnotherSize) {
    MemoryOutputStream bytes;
    const auto encoder = MakeFrameEncoder(GetParam().kind, bytes, EncoderOptions{});
    encoder->AddFrame(test::SolidBitmap(64, 48, 128, 128, 128), 100);
    ExpectError<EncodeError>(
        [&] { encoder->AddFrame(test::SolidBitmap(64, 47, 128, 128, 128), 100); },
        "frame 2 is 64 x 47 but the first is 64 x 48; an animation's frames must all have one size");
}

TEST_P(FrameEncodersTest, RefusesToFinishWithoutFrames) {
    MemoryOutputStream bytes;
    const auto encoder = MakeFrameEncoder(GetParam().kind, bytes, EncoderOptions{});
    ExpectError<EncodeError>([&] { encoder->Finish(); }, "no frames to write");
}

void EncodeThreeFrames(OutputKind kind, OutputStream& stream) {
    const Bitmap grey = test::SolidBitmap(64, 48, 128, 128, 128);
    test::EncodeFrames(stream, kind, EncoderOptions{}, {grey, grey, grey}, {100, 100, 100});
}

// The stream's own error comes through the C libraries unchanged, wherever
// the file is cut short: at the start, inside, at the last byte.
TEST_P(FrameEncodersTest, PassesOnTheStreamsError) {
    MemoryOutputStream whole;
    EncodeThreeFrames(GetParam().kind, whole);
    const size_t size = whole.Bytes().size();
    for (const size_t room : {size_t{0}, size / 2, size - 1}) {
        FillingStream stream(room);
        ExpectError<MediaError>([&] { EncodeThreeFrames(GetParam().kind, stream); },
                                "no space left on device");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameEncodersTest,
                         ::testing::Values(KindCase{OutputKind::Gif, "gif"},
                                           KindCase{OutputKind::WebP, "webp"},
                                           KindCase{OutputKind::Mp4, "mp4"},
                                           KindCase{OutputKind::WebM, "webm"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameEncoderFactoryTest, RefusesWhatNoEncoderTakes) {
    MemoryOutputStream bytes;
    EXPECT_THROW(MakeFrameEncoder(OutputKind::PngDirectory, bytes, EncoderOptions{}), std::invalid_argument);
    for (const int quality : {-1, 101}) {
        EXPECT_THROW(MakeFrameEncoder(OutputKind::WebP, bytes,
                                      EncoderOptions{.dither = Dither::None, .webpQuality = quality}),
                     std::invalid_argument);
    }
}

}  // namespace
}  // namespace kavrell

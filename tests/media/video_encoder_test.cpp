#include <gtest/gtest.h>

#include <numeric>

#include "encode_frames.h"
#include "media/frame_encoders.h"
#include "read_back.h"
#include "test_pictures.h"

namespace kavrell {
namespace {

struct VideoCase {
    OutputKind kind;
    const char* name;
    const char* codec;  // FFmpeg's decoder of the stream
    double leastEndDb;  // first and last frames against the inputs: the measured lowest, rounded down
};

class VideoEncoderTest : public ::testing::TestWithParam<VideoCase> {};

// A morph of odd size with uneven delays comes back with every frame, the
// size padded to even, each frame starting at the sum of the earlier delays,
// the whole lasting the sum of all of them, and its end frames close to the
// inputs.
TEST_P(VideoEncoderTest, ReadsBackFramesSizeAndTiming) {
    const Bitmap cat = test::Crop(test::LoadPhoto("chelsea"), 239, 159);
    const Bitmap cup = test::Crop(test::LoadPhoto("coffee"), 239, 159);
    const std::vector<int32_t> delaysMs = {40, 80, 40, 120, 60, 100};
    const std::vector<Bitmap> frames = test::MorphFrames(cat, cup, delaysMs.size());
    MemoryOutputStream bytes;
    test::EncodeFrames(bytes, GetParam().kind, EncoderOptions{}, frames, delaysMs);

    const test::DecodedVideo video = test::DecodeVideo(bytes.Bytes());
    EXPECT_STREQ(video.codec, GetParam().codec);
    ASSERT_EQ(video.frames.size(), frames.size());
    EXPECT_EQ(video.frames[0].Width(), 240);
    EXPECT_EQ(video.frames[0].Height(), 160);
    std::vector<int64_t> startsMs = {0};
    std::partial_sum(delaysMs.begin(), delaysMs.end() - 1, std::back_inserter(startsMs));
    EXPECT_EQ(video.startsMs, startsMs);
    EXPECT_EQ(video.durationMs, std::accumulate(delaysMs.begin(), delaysMs.end(), 0));
    EXPECT_GE(test::Psnr(frames.front(), video.frames.front()), GetParam().leastEndDb);
    EXPECT_GE(test::Psnr(frames.back(), video.frames.back()), GetParam().leastEndDb);
    // The padding repeats the last column and row.
    const Bitmap& last = video.frames.back();
    for (int32_t y = 0; y < 159; y += 20) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(last.Pixel(239, y)[c], last.Pixel(238, y)[c], 12) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VideoEncoderTest,
                         ::testing::Values(VideoCase{OutputKind::Mp4, "mp4", "h264", 32},
                                           VideoCase{OutputKind::WebM, "webm", "vp9", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrell

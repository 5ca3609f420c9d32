#include <gtest/gtest.h>

#include "encode_frames.h"
#include "media/frame_encoders.h"
#include "support/animation_decoder.h"
#include "test_pictures.h"

namespace kavrell {
namespace {

struct Encoded {
    size_t size;
    test::DecodedWebP webp;
};

Encoded EncodeWebP(const std::vector<Bitmap>& frames, const std::vector<int32_t>& delaysMs,
                   std::optional<int> quality) {
    MemoryOutputStream bytes;
    test::EncodeFrames(bytes, OutputKind::WebP,
                       EncoderOptions{.dither = Dither::None, .webpQuality = quality}, frames, delaysMs);
    return {bytes.Bytes().size(), test::DecodeWebP(bytes.Bytes())};
}

// Lossless (the default) gives every frame back exactly, each ending at
// the sum of the delays so far.
TEST(WebPEncoderTest, LosslessFramesAreExact) {
    const std::vector<Bitmap> frames = test::PhotoMorph(3);
    const Encoded encoded = EncodeWebP(frames, {40, 120, 70}, std::nullopt);
    ASSERT_EQ(encoded.webp.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(encoded.webp.frames[i], frames[i]) << "frame " << i;
    EXPECT_EQ(encoded.webp.endsMs, (std::vector<int>{40, 160, 230}));
}

// A quality makes it lossy: a smaller file whose frames stay close.
TEST(WebPEncoderTest, QualityGivesASmallerFileOfCloseFrames) {
    const std::vector<Bitmap> frames = test::PhotoMorph(3);
    const Encoded lossless = EncodeWebP(frames, {100, 100, 100}, std::nullopt);
    const Encoded lossy = EncodeWebP(frames, {100, 100, 100}, 75);
    EXPECT_LT(lossy.size, lossless.size / 3);
    ASSERT_EQ(lossy.webp.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // Measured at quality 75: 32.1 to 34.5 dB.
        EXPECT_GE(test::Psnr(frames[i], lossy.webp.frames[i]), 32) << "frame " << i;
    }
}

}  // namespace
}  // namespace kavrell

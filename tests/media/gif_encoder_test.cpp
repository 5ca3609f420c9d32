#include "media/gif_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <set>

#include "encode_frames.h"
#include "media/frame_encoders.h"
#include "media/gif_quantizer.h"
#include "support/animation_decoder.h"
#include "test_pictures.h"

namespace kavrell {
namespace {

using test::Psnr;

test::DecodedGif EncodeGif(const std::vector<Bitmap>& frames, const std::vector<int32_t>& delaysMs,
                           Dither dither) {
    MemoryOutputStream bytes;
    test::EncodeFrames(bytes, OutputKind::Gif, EncoderOptions{.dither = dither, .webpQuality = {}}, frames,
                       delaysMs);
    return test::DecodeGif(bytes.Bytes());
}

// What giflib's own quantiser (median cut, no dithering) makes of a frame.
Bitmap GiflibQuantized(const Bitmap& frame) {
    const auto pixels = static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height());
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexes(pixels);
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * frame.Width() + x;
            red[i] = frame.Pixel(x, y)[0];
            green[i] = frame.Pixel(x, y)[1];
            blue[i] = frame.Pixel(x, y)[2];
        }
    }
    GifColorType palette[256] = {};
    int size = 256;
    EXPECT_EQ(GifQuantizeBuffer(frame.Width(), frame.Height(), &size, red.data(), green.data(), blue.data(),
                                indexes.data(), palette),
              GIF_OK);
    Bitmap quantized(frame.Width(), frame.Height());
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x) {
            const GifColorType colour = palette[indexes[static_cast<size_t>(y) * frame.Width() + x]];
            quantized.Pixel(x, y)[0] = colour.Red;
            quantized.Pixel(x, y)[1] = colour.Green;
            quantized.Pixel(x, y)[2] = colour.Blue;
        }
    }
    return quantized;
}

struct PsnrCase {
    Dither dither;
    const char* name;
    double leastDb;  // the lowest frame measured, rounded down
};

class GifPhotoTest : public ::testing::TestWithParam<PsnrCase> {};

// Every frame of a photo morph keeps its colours: at least the figure
// measured with libimagequant, and well above giflib's own quantiser.
TEST_P(GifPhotoTest, EachFrameIsCloseToTheTrueFrame) {
    const std::vector<Bitmap> frames = test::PhotoMorph(5);
    const test::DecodedGif gif =
        EncodeGif(frames, std::vector<int32_t>(frames.size(), 100), GetParam().dither);
    ASSERT_EQ(gif.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const double ours = Psnr(frames[i], gif.frames[i]);
        const double giflib = Psnr(frames[i], GiflibQuantized(frames[i]));
        EXPECT_GE(ours, GetParam().leastDb) << "frame " << i;
        EXPECT_GE(ours, giflib + 5) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dithers, GifPhotoTest,
                         ::testing::Values(PsnrCase{Dither::None, "none", 39.5},
                                           PsnrCase{Dither::FloydSteinberg, "fs", 39.5},
                                           PsnrCase{Dither::Ordered, "ordered", 36.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of scattered colours, more than a palette holds: every row is a flat
// area, most of them in a colour the palette lacks.
Bitmap ColouredRows() {
    Bitmap picture(48, 1024);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t colour = static_cast<uint32_t>(y) * 2654435761u;
        for (int32_t x = 0; x < picture.Width(); ++x) {
            uint8_t* pixel = picture.Pixel(x, y);
            pixel[0] = static_cast<uint8_t>(colour >> 8);
            pixel[1] = static_cast<uint8_t>(colour >> 16);
            pixel[2] = static_cast<uint8_t>(colour >> 24);
        }
    }
    return picture;
}

size_t RowsOfMoreThanOneIndex(const test::DecodedGif& gif, int32_t width) {
    size_t rows = 0;
    const std::vector<uint8_t>& indexes = gif.indexes.at(0);
    for (size_t start = 0; start < indexes.size(); start += static_cast<size_t>(width)) {
        const std::set<uint8_t> used(indexes.begin() + static_cast<ptrdiff_t>(start),
                                     indexes.begin() + static_cast<ptrdiff_t>(start) + width);
        rows += used.size() > 1;
    }
    return rows;
}

// Without dithering a flat area takes one colour; both dithers mix colours
// where the palette lacks the true one.
TEST(GifDitherTest, OnlyDitheringMixesColoursInAFlatArea) {
    const Bitmap stripes = ColouredRows();
    EXPECT_EQ(RowsOfMoreThanOneIndex(EncodeGif({stripes}, {100}, Dither::None), stripes.Width()), 0u);
    EXPECT_GT(RowsOfMoreThanOneIndex(EncodeGif({stripes}, {100}, Dither::FloydSteinberg), stripes.Width()),
              50u);
    EXPECT_GT(RowsOfMoreThanOneIndex(EncodeGif({stripes}, {100}, Dither::Ordered), stripes.Width()), 50u);
}

// The frames handed over one after another in one picture, overwritten
// after each frame as the command line's pipeline does, to an encoder with
// threads quantisers.
std::vector<uint8_t> EncodeThroughOnePicture(const std::vector<Bitmap>& frames, Dither dither,
                                             int32_t threads) {
    MemoryOutputStream bytes;
    const auto encoder = MakeGifEncoder(bytes, dither, threads);
    Bitmap picture;
    for (const Bitmap& frame : frames) {
        picture.CopyFrom(frame);
        encoder->AddFrame(picture, 100);
    }
    // Frames still being quantised must not see this.
    picture.CopyFrom(frames.front());
    encoder->Finish();
    return bytes.Bytes();
}

// What a frame looks like in its own palette.
Bitmap Paletted(const PalettedFrame& paletted, int32_t width, int32_t height) {
    Bitmap picture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto& colour = paletted.palette.at(paletted.indexes[static_cast<size_t>(y) * width + x]);
            std::copy(colour.begin(), colour.end(), picture.Pixel(x, y));
        }
    }
    return picture;
}

struct DitherCase {
    Dither dither;
    const char* name;
};

class GifThreadsTest : public ::testing::TestWithParam<DitherCase> {};

// Quantised on several threads at once, the frames make the same file as on
// one, and each frame is the one quantised alone on this thread, in place.
TEST_P(GifThreadsTest, FileIsTheSameOnAnyNumberOfThreads) {
    const std::vector<Bitmap> frames = test::PhotoMorph(5);
    const Dither dither = GetParam().dither;
    const std::vector<uint8_t> oneThread = EncodeThroughOnePicture(frames, dither, 1);
    EXPECT_EQ(EncodeThroughOnePicture(frames, dither, 3), oneThread);
    const test::DecodedGif gif = test::DecodeGif(oneThread);
    ASSERT_EQ(gif.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const PalettedFrame alone = QuantizeFrame(frames[i], dither);
        EXPECT_EQ(gif.indexes[i], alone.indexes) << "frame " << i;
        EXPECT_EQ(gif.frames[i], Paletted(alone, frames[i].Width(), frames[i].Height())) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dithers, GifThreadsTest,
                         ::testing::Values(DitherCase{Dither::None, "none"},
                                           DitherCase{Dither::FloydSteinberg, "fs"},
                                           DitherCase{Dither::Ordered, "ordered"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Delays are rounded to hundredths; the animation loops forever.
TEST(GifTimingTest, DelaysInHundredthsAndLoopingForever) {
    const Bitmap cat = test::LoadPhoto("chelsea");
    const std::vector<int32_t> delaysMs = {70, 75, 14, 0, 1000};
    const test::DecodedGif gif =
        EncodeGif(std::vector<Bitmap>(delaysMs.size(), cat), delaysMs, Dither::FloydSteinberg);
    EXPECT_EQ(gif.delaysCs, (std::vector<int>{7, 8, 1, 0, 100}));
    EXPECT_TRUE(gif.loopsForever);
}

}  // namespace
}  // namespace kavrell

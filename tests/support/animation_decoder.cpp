/*
 * Decodes GIF and animated WebP byte buffers back into full-canvas RGB frames. GIF bytes reach
 * giflib through a callback that reads from an in-memory cursor. The whole file is slurped, then
 * each frame's indexed rectangle is painted onto one running canvas, which is copied after every
 * frame. WebP goes through libwebp's animation decoder, which hands back whole-canvas RGBA frames,
 * and only the alpha byte is dropped. Both functions throw std::runtime_error on failure, closing
 * any decoder they opened first.
 */
#include "animation_decoder.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kavrell::test {
namespace {

// Read cursor over the caller's bytes; it holds a reference, so the vector must outlive the giflib
// handle.
struct Reading {
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* reading = static_cast<Reading*>(gif->UserData);
    // Clamps to the bytes left, so asking for 10 with 4 remaining copies 4 and returns 4, letting
    // giflib see the short read.
    const size_t n = std::min(static_cast<size_t>(count), reading->bytes.size() - reading->position);
    std::memcpy(out, reading->bytes.data() + reading->position, n);
    reading->position += n;
    return static_cast<int>(n);
}

// True only for a NETSCAPE2.0 application block followed by sub-block bytes 1,0,0, a loop count of
// zero; any nonzero count gives false.
bool IsLoopForever(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& name = image.ExtensionBlocks[i];
        const ExtensionBlock& loop = image.ExtensionBlocks[i + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && loop.ByteCount == 3 && loop.Bytes[0] == 1 &&
            loop.Bytes[1] == 0 && loop.Bytes[2] == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

DecodedGif DecodeGif(const std::vector<uint8_t>& bytes) {
    Reading reading{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, ReadBytes, &error);
    if (!gif) throw std::runtime_error(std::string("not a GIF: ") + GifErrorString(error));
    // The message is copied before closing because DGifCloseFile frees gif.
    if (DGifSlurp(gif) != GIF_OK) {
        const std::string message = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        throw std::runtime_error("cannot decode the GIF: " + message);
    }
    DecodedGif decoded;
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    // Never cleared between frames, so earlier pixels stay wherever a later rectangle does not
    // reach.
    Bitmap canvas(gif->SWidth, gif->SHeight);
    for (int index = 0; index < gif->ImageCount; ++index) {
        const SavedImage& image = gif->SavedImages[index];
        const GifImageDesc& desc = image.ImageDesc;
        // A frame's local palette wins over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) {
            DGifCloseFile(gif, &error);
            throw std::runtime_error("GIF frame without a palette");
        }
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int32_t left = desc.Left + x, top = desc.Top + y;
                // Only the right and bottom edges are clipped.
                if (left >= canvas.Width() || top >= canvas.Height()) continue;  // off the screen
                const GifColorType colour = map->Colors[image.RasterBits[y * desc.Width + x]];
                canvas.Pixel(left, top)[0] = colour.Red;
                canvas.Pixel(left, top)[1] = colour.Green;
                canvas.Pixel(left, top)[2] = colour.Blue;
            }
        }
        // Pushes a copy, a snapshot of the canvas after this frame.
        decoded.frames.push_back(canvas);
        decoded.indexes.emplace_back(image.RasterBits, image.RasterBits + desc.Width * desc.Height);
        GraphicsControlBlock control{};
        // DelayTime is in hundredths of a second.
        decoded.delaysCs.push_back(DGifSavedExtensionToGCB(gif, index, &control) == GIF_OK ? control.DelayTime
                                                                                           : -1);
        // Any single frame carrying the loop block sets the flag for the whole animation.
        decoded.loopsForever = decoded.loopsForever || IsLoopForever(image);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

DecodedWebP DecodeWebP(const std::vector<uint8_t>& bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // Four bytes per pixel, so a row spans canvas_width * 4 bytes.
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) throw std::runtime_error("not an animated WebP");
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    DecodedWebP decoded;
    decoded.width = static_cast<int32_t>(info.canvas_width);
    decoded.height = static_cast<int32_t>(info.canvas_height);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int end = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &end)) {
            WebPAnimDecoderDelete(decoder);
            throw std::runtime_error("cannot decode a WebP frame");
        }
        Bitmap frame(decoded.width, decoded.height);
        for (int32_t y = 0; y < frame.Height(); ++y) {
            for (int32_t x = 0; x < frame.Width(); ++x) {
                // Copies R, G, B and skips alpha; pixel (2,1) on a 10-wide canvas starts at byte
                // 4*(10+2)=48.
                std::memcpy(frame.Pixel(x, y), pixels + 4 * (static_cast<size_t>(y) * info.canvas_width + x),
                            3);
            }
        }
        decoded.frames.push_back(std::move(frame));
        // The decoder reports end as a timestamp in milliseconds, not a per-frame duration.
        decoded.endsMs.push_back(end);
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

}  // namespace kavrell::test

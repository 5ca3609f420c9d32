#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace kavrell::test {

// Animations decoded again with the libraries that players use. Each frame
// is the whole canvas as a player shows it after drawing that frame.

struct DecodedGif {
    int32_t width = 0;  // of the logical screen
    int32_t height = 0;
    std::vector<Bitmap> frames;                 // each drawn at its place on the canvas, black at first
    std::vector<std::vector<uint8_t>> indexes;  // per frame, of its own rectangle, top row first
    std::vector<int> delaysCs;                  // -1 for a frame without a graphics control block
    bool loopsForever = false;
};
// Decodes with giflib. Throws std::runtime_error when it cannot.
DecodedGif DecodeGif(const std::vector<uint8_t>& bytes);

struct DecodedWebP {
    int32_t width = 0;  // of the canvas
    int32_t height = 0;
    std::vector<Bitmap> frames;  // alpha dropped
    std::vector<int> endsMs;     // when each frame stops showing
};
// Decodes with libwebp's animation decoder. Throws std::runtime_error when
// it cannot.
DecodedWebP DecodeWebP(const std::vector<uint8_t>& bytes);

}  // namespace kavrell::test

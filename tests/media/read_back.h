#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace kavrell::test {

// A video decoded again with FFmpeg, as players do; the animations are
// decoded by support/animation_decoder.h.
struct DecodedVideo {
    std::vector<Bitmap> frames;
    std::vector<int64_t> startsMs;
    int64_t durationMs = 0;  // of the container
    const char* codec = "";
};
DecodedVideo DecodeVideo(const std::vector<uint8_t>& bytes);

}  // namespace kavrell::test

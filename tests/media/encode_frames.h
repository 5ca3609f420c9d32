#pragma once

#include <cstdint>
#include <vector>

#include "media/frame_encoders.h"

namespace kavrell::test {

// Encodes frames[i], shown for delaysMs[i], into output with the encoder of
// kind, and finishes the file.
void EncodeFrames(OutputStream& output, OutputKind kind, const EncoderOptions& options,
                  const std::vector<Bitmap>& frames, const std::vector<int32_t>& delaysMs);

}  // namespace kavrell::test

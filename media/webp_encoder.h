#pragma once

#include <memory>
#include <optional>

#include "media/frame_encoders.h"

namespace kavrell {

// An animated WebP that loops forever, each frame encoded by libwebp's
// animation encoder as it comes: lossless (at a low effort: much faster,
// files a little larger), or lossy at quality (0..100).
// Runs of identical frames are stored once, shown for their added times.
// libwebp assembles the file when it is finished: the compressed frames are
// held until then, the pictures are not.
std::unique_ptr<FrameEncoder> MakeWebPEncoder(OutputStream& output, std::optional<int> quality);

}  // namespace kavrell

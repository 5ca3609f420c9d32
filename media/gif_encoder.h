#pragma once

#include <cstdint>
#include <memory>

#include "media/frame_encoders.h"

namespace kavrell {

// An animated GIF that loops forever, written frame by frame: each frame
// with its own palette (a local colour table, see gif_quantizer.h) and its
// delay rounded to hundredths of a second. The frames are quantised on
// threads worker threads, a few at once (quantizer_pool.h), and giflib
// writes them in order: the file does not depend on the thread count.
std::unique_ptr<FrameEncoder> MakeGifEncoder(OutputStream& output, Dither dither, int32_t threads);

}  // namespace kavrell

#include "media/frame_encoders.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "media/gif_encoder.h"
#include "media/video_module.h"
#include "media/webp_encoder.h"

namespace kavrell {
namespace {

// One GIF quantiser per core; a bound, as each holds a frame and
// libimagequant's working copy of it (about 60 MB at 1920 x 1080).
constexpr int32_t kMostGifThreads = 8;

int32_t GifThreads() {
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kMostGifThreads);
}

}  // namespace

std::unique_ptr<FrameEncoder> MakeFrameEncoder(OutputKind kind, OutputStream& output,
                                               const EncoderOptions& options) {
    if (options.webpQuality && (*options.webpQuality < 0 || *options.webpQuality > 100)) {
        throw std::invalid_argument("the WebP quality must be from 0 to 100");
    }
    switch (kind) {
    case OutputKind::Gif:
        return MakeGifEncoder(output, options.dither, GifThreads());
    case OutputKind::WebP:
        return MakeWebPEncoder(output, options.webpQuality);
    case OutputKind::Mp4:
    case OutputKind::WebM:
        return MakeVideoEncoder(output, kind);
    case OutputKind::PngDirectory:
        break;
    }
    throw std::invalid_argument("no encoder for this kind of output");
}

}  // namespace kavrell

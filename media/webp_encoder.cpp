#include "media/webp_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/encode_error.h"
#include "media/frame_sizes.h"

namespace kavrell {
namespace {

// libwebp's lossless effort, from 0 (fastest) to 9. Level 1 (method 1,
// quality 20) encodes a 1920 x 1080 morph over 4 times as fast as libwebp's
// default (method 4, quality 75), for a file under 2 % larger. 12 frames of
// the mesh morph on 2 cores, seconds and MB:
//   method 4, quality 75 (the default)      13.5  34.03
//   method 4, every frame a key frame       22.5  31.85  (each frame encoded twice)
//   method 2, quality 0                      5.4  33.86
//   method 1, quality 20 (level 1)           3.4  34.48
//   method 1, quality 20, key frames         6.7  32.06
//   method 1, quality 20, exact              3.8  35.90
//   method 1, quality 20, thread_level 1     3.7  34.48  (threads only share several entropy trials)
//   method 0, quality 0 (level 0)            1.1  41.95
// The field morph: 18.7 s, 34.05 MB at the default; 4.0 s, 34.61 MB at level 1.
// Frames whose fine detail repeats, like the encoders benchmark's synthetic
// grain, lose more: 12.1 s, 7.16 MB at the default; 5.4 s, 9.18 MB at level 1.
// allow_mixed would let frames be stored lossy. Lossy frames keep libwebp's
// defaults (1.8 s for the 12 frames at quality 75).
constexpr int kLosslessLevel = 1;

struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

struct PictureGuard {
    WebPPicture picture;
    PictureGuard() {
        if (!WebPPictureInit(&picture)) throw EncodeError("libwebp version mismatch");
    }
    ~PictureGuard() { WebPPictureFree(&picture); }
    PictureGuard(const PictureGuard&) = delete;
    PictureGuard& operator=(const PictureGuard&) = delete;
};

struct DataGuard {
    WebPData data;
    DataGuard() { WebPDataInit(&data); }
    ~DataGuard() { WebPDataClear(&data); }
    DataGuard(const DataGuard&) = delete;
    DataGuard& operator=(const DataGuard&) = delete;
};

// One frame, top row first, rows packed without padding.
void ImportFrame(const Bitmap& frame, WebPPicture& picture, std::vector<uint8_t>& packed) {
    const auto rowBytes = 3 * static_cast<size_t>(frame.Width());
    packed.resize(rowBytes * static_cast<size_t>(frame.Height()));
    for (int32_t y = 0; y < frame.Height(); ++y) {
        std::memcpy(packed.data() + static_cast<size_t>(y) * rowBytes, frame.ScanLine(y), rowBytes);
    }
    picture.use_argb = 1;
    picture.width = frame.Width();
    picture.height = frame.Height();
    if (!WebPPictureImportRGB(&picture, packed.data(), static_cast<int>(rowBytes))) {
        throw EncodeError("out of memory for a WebP frame");
    }
}

class WebPEncoder final : public FrameEncoder {
public:
    WebPEncoder(OutputStream& output, std::optional<int> quality) : output_(output) {
        if (!WebPConfigInit(&config_)) throw EncodeError("libwebp version mismatch");
        if (quality) {
            config_.quality = static_cast<float>(*quality);
        } else if (!WebPConfigLosslessPreset(&config_, kLosslessLevel)) {
            throw EncodeError("libwebp refused its lossless settings");
        }
    }

    void AddFrame(const Bitmap& frame, int32_t delayMs) override {
        sizes_.Admit(frame);
        if (sizes_.Count() == 1) Start(frame);
        PictureGuard picture;
        ImportFrame(frame, picture.picture, packed_);
        if (!WebPAnimEncoderAdd(encoder_.get(), &picture.picture, timestampMs_, &config_)) {
            throw Error("cannot encode a WebP frame");
        }
        timestampMs_ += delayMs;
    }

    void Finish() override {
        sizes_.RequireFrames();
        // The closing call gives the last frame its duration.
        if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, timestampMs_, nullptr)) {
            throw Error("cannot finish the WebP");
        }
        DataGuard assembled;
        if (!WebPAnimEncoderAssemble(encoder_.get(), &assembled.data))
            throw Error("cannot assemble the WebP");
        output_.Write(assembled.data.bytes, assembled.data.size);
    }

private:
    void Start(const Bitmap& first) {
        if (first.Width() > WEBP_MAX_DIMENSION || first.Height() > WEBP_MAX_DIMENSION) {
            throw EncodeError("frames exceed the WebP limit of 16383 pixels a side");
        }
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options)) throw EncodeError("libwebp version mismatch");
        options.anim_params.loop_count = 0;
        encoder_.reset(WebPAnimEncoderNew(first.Width(), first.Height(), &options));
        if (!encoder_) throw EncodeError("cannot start the WebP encoder");
    }

    EncodeError Error(const char* step) const {
        const char* detail = WebPAnimEncoderGetError(encoder_.get());
        return EncodeError(std::string(step) +
                           (detail && *detail ? std::string(": ") + detail : std::string()));
    }

    OutputStream& output_;
    WebPConfig config_;
    FrameSizes sizes_;
    std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder_;
    std::vector<uint8_t> packed_;
    int timestampMs_ = 0;
};

}  // namespace

std::unique_ptr<FrameEncoder> MakeWebPEncoder(OutputStream& output, std::optional<int> quality) {
    return std::make_unique<WebPEncoder>(output, quality);
}

}  // namespace kavrell

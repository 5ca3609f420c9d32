#include "media/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <string>

#include "media/encode_error.h"
#include "media/frame_sizes.h"
#include "media/gif_quantizer.h"
#include "media/quantizer_pool.h"

namespace kavrell {
namespace {

constexpr int kColourTableSize = 256;
constexpr int kLargestSide = 65535;

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

class GifEncoder final : public FrameEncoder {
public:
    GifEncoder(OutputStream& output, Dither dither, int32_t threads)
        : output_(output),
          quantizers_([dither](const Bitmap& frame) { return QuantizeFrame(frame, dither); }, threads) {}

    ~GifEncoder() override {
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }

    void AddFrame(const Bitmap& frame, int32_t delayMs) override {
        sizes_.Admit(frame);
        if (sizes_.Count() == 1) Start(frame);
        if (quantizers_.Held() == quantizers_.Capacity()) PutOldest();
        quantizers_.Submit(frame);
        delaysMs_.push_back(delayMs);
    }

    void Finish() override {
        sizes_.RequireFrames();
        while (quantizers_.Held() > 0) PutOldest();
        int error = 0;
        GifFileType* gif = gif_;
        gif_ = nullptr;
        if (EGifCloseFile(gif, &error) == GIF_ERROR || writeError_) Fail("cannot finish the GIF", error);
    }

private:
    // giflib calls this for every piece of the file; an exception must not
    // cross giflib, so it is kept and thrown again once giflib returns.
    static int WriteToStream(GifFileType* gif, const GifByteType* bytes, int count) {
        auto* self = static_cast<GifEncoder*>(gif->UserData);
        try {
            self->output_.Write(bytes, static_cast<size_t>(count));
            return count;
        } catch (...) {
            self->writeError_ = std::current_exception();
            return 0;
        }
    }

    [[noreturn]] void Fail(const char* step, int error) {
        if (writeError_) std::rethrow_exception(writeError_);
        const char* detail = GifErrorString(error);
        throw EncodeError(std::string(step) + ": " + (detail ? detail : "giflib failed"));
    }

    // giflib ignores some failed writes (the trailer's), so a kept error
    // counts whatever giflib returns.
    void Check(int result, const char* step) {
        if (result == GIF_ERROR || writeError_) Fail(step, gif_->Error);
    }

    void Start(const Bitmap& first) {
        if (first.Width() > kLargestSide || first.Height() > kLargestSide) {
            throw EncodeError("frames of " + std::to_string(first.Width()) + " x " +
                              std::to_string(first.Height()) +
                              " exceed the GIF limit of 65535 pixels a side");
        }
        int error = 0;
        gif_ = EGifOpen(this, WriteToStream, &error);
        if (!gif_) Fail("cannot start the GIF", error);
        EGifSetGifVersion(gif_, true);
        Check(EGifPutScreenDesc(gif_, first.Width(), first.Height(), 8, 0, nullptr), "screen");
        PutLoopExtension();
    }

    // Loop forever: the NETSCAPE2.0 application extension with a loop count of 0.
    void PutLoopExtension() {
        static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoopForever[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop extension");
        Check(EGifPutExtensionBlock(gif_, sizeof kName, kName), "loop extension");
        Check(EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever), "loop extension");
        Check(EGifPutExtensionTrailer(gif_), "loop extension");
    }

    void PutDelay(int32_t delayMs) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = std::clamp((delayMs + 5) / 10, 0, 65535);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
              "frame delay");
    }

    // Writes the oldest frame in the pool, once it is quantised.
    void PutOldest() {
        PalettedFrame paletted = quantizers_.TakeOldest();
        const int32_t delayMs = delaysMs_.front();
        delaysMs_.pop_front();
        PutDelay(delayMs);
        PutImage(paletted);
    }

    // giflib takes the lines as writable, so the indexes are not const.
    void PutImage(PalettedFrame& paletted) {
        // giflib takes tables of a power of two entries; the unused ones stay black.
        GifColorType colours[kColourTableSize] = {};
        for (size_t i = 0; i < paletted.palette.size(); ++i) {
            colours[i] = {paletted.palette[i][0], paletted.palette[i][1], paletted.palette[i][2]};
        }
        const std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(kColourTableSize, colours));
        if (!map) throw EncodeError("out of memory for a palette");
        Check(EGifPutImageDesc(gif_, 0, 0, sizes_.Width(), sizes_.Height(), false, map.get()), "frame");
        const auto width = static_cast<size_t>(sizes_.Width());
        for (size_t y = 0; y < static_cast<size_t>(sizes_.Height()); ++y) {
            Check(EGifPutLine(gif_, paletted.indexes.data() + y * width, sizes_.Width()), "frame");
        }
    }

    OutputStream& output_;
    FrameSizes sizes_;
    GifFileType* gif_ = nullptr;
    std::exception_ptr writeError_;
    QuantizerPool quantizers_;
    std::deque<int32_t> delaysMs_;  // of the frames in the pool, oldest first
};

}  // namespace

std::unique_ptr<FrameEncoder> MakeGifEncoder(OutputStream& output, Dither dither, int32_t threads) {
    return std::make_unique<GifEncoder>(output, dither, threads);
}

}  // namespace kavrell

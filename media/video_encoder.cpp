#include "media/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "media/encode_error.h"
#include "media/frame_sizes.h"
#include "media/output_files.h"

namespace kavrell {
namespace {

constexpr int kIoBufferSize = 1 << 16;
constexpr AVRational kMillisecond = {1, 1000};

struct VideoFormat {
    const char* muxer;
    const char* encoder;
    std::vector<std::pair<const char*, const char*>> options;
};

VideoFormat FormatFor(OutputKind kind) {
    if (kind == OutputKind::Mp4) return {"mp4", "libx264", {{"crf", "18"}, {"preset", "medium"}}};
    // b=0 makes CRF the only target; cpu-used 4 and row threads keep 1080p
    // within a few times the H.264 encoding time.
    return {"webm",
            "libvpx-vp9",
            {{"crf", "31"}, {"b", "0"}, {"deadline", "good"}, {"cpu-used", "4"}, {"row-mt", "1"}}};
}

std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter {
    void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};
// The container with our own I/O context, which FFmpeg leaves to its owner.
struct FormatDeleter {
    void operator()(AVFormatContext* format) const {
        if (format->pb) {
            av_freep(&format->pb->buffer);
            avio_context_free(&format->pb);
        }
        avformat_free_context(format);
    }
};

class VideoEncoder final : public FrameEncoder {
public:
    VideoEncoder(OutputStream& output, OutputKind kind) : output_(output), format_(FormatFor(kind)) {}

    void AddFrame(const Bitmap& frame, int32_t delayMs) override {
        sizes_.Admit(frame);
        const int64_t durationMs = std::max(delayMs, int32_t{1});
        if (sizes_.Count() == 1) Start(durationMs);
        PackPadded(frame);
        Check(av_frame_make_writable(picture_.get()), "cannot prepare a video frame");
        const uint8_t* const rows[] = {rgb_.data()};
        const int strides[] = {3 * picture_->width};
        sws_scale(scale_.get(), rows, strides, 0, picture_->height, picture_->data, picture_->linesize);
        picture_->pts = nextPtsMs_;
        durationsMs_[nextPtsMs_] = durationMs;
        nextPtsMs_ += durationMs;
        Encode(picture_.get());
    }

    void Finish() override {
        sizes_.RequireFrames();
        Encode(nullptr);
        Check(av_write_trailer(container_.get()), "cannot finish the video");
        avio_flush(container_->pb);
        if (writeError_) std::rethrow_exception(writeError_);
    }

private:
    void Start(int64_t firstDurationMs) {
        const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoder);
        if (!codec) {
            throw EncodeError(
                std::string("this system's FFmpeg has no ") + format_.encoder +
                " encoder; install Debian's libavcodec59, which brings it, or choose another output");
        }
        const int width = sizes_.Width() + (sizes_.Width() & 1);
        const int height = sizes_.Height() + (sizes_.Height() & 1);

        AVFormatContext* container = nullptr;
        Check(avformat_alloc_output_context2(&container, nullptr, format_.muxer, nullptr),
              "cannot start the video container");
        container_.reset(container);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        if (!buffer) throw EncodeError("out of memory for the video");
        container_->pb = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, WritePacket, SeekStream);
        if (!container_->pb) {
            av_free(buffer);
            throw EncodeError("out of memory for the video");
        }
        container_->flags |= AVFMT_FLAG_CUSTOM_IO;

        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) throw EncodeError("out of memory for the video encoder");
        codec_->width = width;
        codec_->height = height;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        codec_->time_base = kMillisecond;
        // The nominal rate, for the stream's headers; the timestamps rule.
        codec_->framerate = {1000, static_cast<int>(std::min<int64_t>(firstDurationMs, 1 << 30))};
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        codec_->thread_count = 0;  // as many as there are cores
        if (container_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : format_.options) av_dict_set(&options, key, value, 0);
        const int opened = avcodec_open2(codec_.get(), codec, &options);
        av_dict_free(&options);
        Check(opened, "cannot start the video encoder");

        stream_ = avformat_new_stream(container_.get(), nullptr);
        if (!stream_) throw EncodeError("out of memory for the video");
        Check(avcodec_parameters_from_context(stream_->codecpar, codec_.get()), "cannot describe the video");
        stream_->time_base = kMillisecond;
        Check(avformat_write_header(container_.get(), nullptr), "cannot write the video header");

        scale_.reset(sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
        if (!scale_) throw EncodeError("cannot convert frames to YUV");
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scale_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);

        picture_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!picture_ || !packet_) throw EncodeError("out of memory for the video");
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = width;
        picture_->height = height;
        Check(av_frame_get_buffer(picture_.get(), 0), "out of memory for a video frame");
    }

    // The frame top row first, padded to the even size by repeating its last
    // column and row.
    void PackPadded(const Bitmap& frame) {
        const auto rowBytes = 3 * static_cast<size_t>(picture_->width);
        const auto frameRowBytes = 3 * static_cast<size_t>(frame.Width());
        rgb_.resize(rowBytes * static_cast<size_t>(picture_->height));
        for (int32_t y = 0; y < picture_->height; ++y) {
            uint8_t* row = rgb_.data() + static_cast<size_t>(y) * rowBytes;
            std::memcpy(row, frame.ScanLine(std::min(y, frame.Height() - 1)), frameRowBytes);
            if (frameRowBytes < rowBytes) std::memcpy(row + frameRowBytes, row + frameRowBytes - 3, 3);
        }
    }

    // Sends a frame (nullptr: the end) and writes every packet it gives, each
    // lasting its frame's delay.
    void Encode(const AVFrame* frame) {
        Check(avcodec_send_frame(codec_.get(), frame), "cannot encode a video frame");
        for (;;) {
            const int received = avcodec_receive_packet(codec_.get(), packet_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            Check(received, "cannot encode a video frame");
            const auto duration = durationsMs_.find(packet_->pts);
            if (duration != durationsMs_.end()) {
                packet_->duration = duration->second;
                durationsMs_.erase(duration);
            }
            av_packet_rescale_ts(packet_.get(), kMillisecond, stream_->time_base);
            packet_->stream_index = stream_->index;
            Check(av_interleaved_write_frame(container_.get(), packet_.get()), "cannot write the video");
        }
    }

    void Check(int result, const char* step) {
        if (result >= 0 && !writeError_) return;
        if (writeError_) std::rethrow_exception(writeError_);
        throw EncodeError(std::string(step) + ": " + ErrorText(result));
    }

    // FFmpeg's I/O callbacks; an exception must not cross FFmpeg, so it is
    // kept and thrown again once FFmpeg returns.
    static int WritePacket(void* opaque, uint8_t* bytes, int size) {
        auto* self = static_cast<VideoEncoder*>(opaque);
        try {
            self->output_.Write(bytes, static_cast<size_t>(size));
            self->endOffset_ = std::max(self->endOffset_, self->output_.Position());
            return size;
        } catch (...) {
            self->writeError_ = std::current_exception();
            return AVERROR(EIO);
        }
    }

    static int64_t SeekStream(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<VideoEncoder*>(opaque);
        if (whence & AVSEEK_SIZE) return self->endOffset_;
        try {
            switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                return self->output_.Seek(offset);
            case SEEK_CUR:
                return self->output_.Seek(self->output_.Position() + offset);
            case SEEK_END:
                return self->output_.Seek(self->endOffset_ + offset);
            default:
                return AVERROR(EINVAL);
            }
        } catch (...) {
            self->writeError_ = std::current_exception();
            return AVERROR(EIO);
        }
    }

    OutputStream& output_;
    const VideoFormat format_;
    FrameSizes sizes_;
    std::unique_ptr<AVFormatContext, FormatDeleter> container_;
    std::unique_ptr<AVCodecContext, CodecContextDeleter> codec_;
    AVStream* stream_ = nullptr;  // owned by the container
    std::unique_ptr<SwsContext, ScaleDeleter> scale_;
    std::unique_ptr<AVFrame, FrameDeleter> picture_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::vector<uint8_t> rgb_;
    int64_t nextPtsMs_ = 0;
    std::map<int64_t, int64_t> durationsMs_;  // of the frames inside the encoder, by start time
    int64_t endOffset_ = 0;
    std::exception_ptr writeError_;
};

}  // namespace
}  // namespace kavrell

extern "C" __attribute__((visibility("default"))) kavrell::FrameEncoder* kavrell_new_video_encoder(
    kavrell::OutputStream* output, int kind) {
    // libx264 and libvpx report their settings and statistics on stderr; only
    // errors are worth a user's attention, and they come back as exceptions.
    av_log_set_level(AV_LOG_ERROR);
    return new kavrell::VideoEncoder(*output, static_cast<kavrell::OutputKind>(kind));
}

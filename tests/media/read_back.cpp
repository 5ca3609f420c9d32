#include "read_back.h"

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kavrell::test {

DecodedVideo DecodeVideo(const std::vector<uint8_t>& bytes) {
    char path[] = "/tmp/kavrell-video-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) throw std::runtime_error("cannot make a temporary file");
    const bool written = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(descriptor);
    AVFormatContext* format = nullptr;
    const bool opened = written && avformat_open_input(&format, path, nullptr, nullptr) == 0;
    unlink(path);
    if (!opened) throw std::runtime_error("FFmpeg cannot open the video");
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1) {
        avformat_close_input(&format);
        throw std::runtime_error("not a video of one stream");
    }
    const AVStream* stream = format->streams[0];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, stream->codecpar);
    avcodec_open2(context, codec, nullptr);

    DecodedVideo decoded;
    decoded.codec = codec->name;
    decoded.durationMs = av_rescale_q(format->duration, AV_TIME_BASE_Q, {1, 1000});
    const int width = stream->codecpar->width, height = stream->codecpar->height;
    SwsContext* toRgb =
        sws_getContext(width, height, static_cast<AVPixelFormat>(stream->codecpar->format), width, height,
                       AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(toRgb, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(context, picture) == 0) {
            Bitmap frame(width, height);
            std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
            uint8_t* rows[] = {rgb.data()};
            const int strides[] = {3 * width};
            sws_scale(toRgb, picture->data, picture->linesize, 0, height, rows, strides);
            for (int32_t y = 0; y < height; ++y) {
                std::memcpy(frame.ScanLine(y), rgb.data() + 3 * static_cast<size_t>(width) * y,
                            3 * size_t(width));
            }
            decoded.frames.push_back(std::move(frame));
            decoded.startsMs.push_back(
                av_rescale_q(picture->best_effort_timestamp, stream->time_base, {1, 1000}));
        }
    };
    while (av_read_frame(format, packet) == 0) {
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        receive();
    }
    avcodec_send_packet(context, nullptr);
    receive();
    av_frame_free(&picture);
    av_packet_free(&packet);
    sws_freeContext(toRgb);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return decoded;
}

}  // namespace kavrell::test

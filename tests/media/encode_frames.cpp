#include "encode_frames.h"

namespace kavrell::test {

void EncodeFrames(OutputStream& output, OutputKind kind, const EncoderOptions& options,
                  const std::vector<Bitmap>& frames, const std::vector<int32_t>& delaysMs) {
    const auto encoder = MakeFrameEncoder(kind, output, options);
    for (size_t i = 0; i < frames.size(); ++i) encoder->AddFrame(frames[i], delaysMs[i]);
    encoder->Finish();
}

}  // namespace kavrell::test

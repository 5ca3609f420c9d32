#pragma once

#include <memory>

#include "media/frame_encoders.h"

namespace kavrell {

// The video encoder (video_encoder.h) is built as a module of its own and
// opened with dlopen only when a video is written: FFmpeg's libraries and
// the codecs they pull in are over a hundred shared objects, which every
// other run would map and relocate at its start.
//
// A new video encoder from the module, found beside the file that holds
// this code (the program or the plug-in) or else where the build put it;
// KAVRELL_VIDEO_MODULE names another file instead. Throws EncodeError saying
// what to install when the module cannot be loaded.
std::unique_ptr<FrameEncoder> MakeVideoEncoder(OutputStream& output, OutputKind kind);

}  // namespace kavrell

#pragma once

#include "media/frame_encoder.h"
#include "media/output_stream.h"

// The video encoder (video_encoder.h) is built as a module of its own and
// opened with dlopen only when a video is written: FFmpeg's libraries and
// the codecs they pull in are over a hundred shared objects, which every
// other run would map and relocate at its start.

// The module's one export: a new encoder of kind (an OutputKind, Mp4 or
// WebM) writing into output, which the caller owns.
extern "C" kavrell::FrameEncoder* kavrell_new_video_encoder(kavrell::OutputStream* output, int kind);

#pragma once

#include "media/frame_encoder.h"
#include "media/output_stream.h"

// A video written frame by frame through FFmpeg's libraries: for
// OutputKind::Mp4 H.264 (libx264, CRF 18) in MP4, for OutputKind::WebM VP9
// (libvpx-vp9, CRF 31) in WebM; 4:2:0 (yuv420p) in BT.709 colours, as
// browsers and phones play them.
//
// Timing: the time base is a millisecond; a frame starts at the sum of the
// earlier delays and lasts its own delay (at least 1 ms), the last frame too,
// so the frame rate follows the delays.
//
// Odd sizes: 4:2:0 needs an even width and height, so a frame of odd width
// gets one more column on the right and one of odd height one more row at the
// bottom, each a copy of the last one.
//
// The MP4 index (moov) goes at the end of the file, after the frames: the
// file is written in one pass and browsers play it so (it is not moved to
// the front, which would need reading the file back).
//
// This code is built as a module of its own, opened only when a video is
// written (video_module.h). Its one export: a new encoder of kind (an
// OutputKind, Mp4 or WebM) writing into output, which the caller owns.
extern "C" kavrell::FrameEncoder* kavrell_new_video_encoder(kavrell::OutputStream* output, int kind);

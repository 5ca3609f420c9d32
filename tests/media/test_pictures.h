#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace kavrell::test {

// A photograph of tests/media/fixtures (README.md there), 240 x 160.
Bitmap LoadPhoto(const std::string& name);

// (1 - t) a + t b, rounded: a cross-dissolve frame of a morph.
Bitmap Blend(const Bitmap& a, const Bitmap& b, double t);

// count frames (at least 2) of a morph from a to b: the ends and the
// cross-dissolves evenly between them.
std::vector<Bitmap> MorphFrames(const Bitmap& a, const Bitmap& b, size_t count);

// count frames of a morph from the photograph of a cat to that of a cup.
std::vector<Bitmap> PhotoMorph(size_t count);

// The top-left width x height part of picture.
Bitmap Crop(const Bitmap& picture, int32_t width, int32_t height);

// The peak signal-to-noise ratio of decoded against truth over truth's size
// (decoded may be larger, padded), in dB; 99 for identical pixels.
double Psnr(const Bitmap& truth, const Bitmap& decoded);

}  // namespace kavrell::test

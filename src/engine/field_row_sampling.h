#pragma once

#include <cstdint>

namespace kavrell {

// The last step of the field warp for one pixel row: pixel x of row y (from
// the bottom) samples the image at (x + sumX[x] / sumWeight[x],
// y + sumY[x] / sumWeight[x]) as SampleBilinear does, into the row's three
// bytes per pixel at outputRow. image is the last-row pointer of a width x
// height working image with rows rowStride bytes apart. A zero weight or a
// quotient that is not finite raises WarpFailure, as CheckedDivide does.

// The plain version for the pixels begin .. end - 1 of the row, one
// SampleBilinear call per pixel: the reference.
void SampleFieldPixelsReference(const uint8_t* image, int32_t width, int32_t height, int32_t rowStride,
                                int32_t y, int32_t begin, int32_t end, const double* sumX, const double* sumY,
                                const double* sumWeight, uint8_t* outputRow);

// The whole row with SIMD lanes over the pixels, the reference's bits.
void SampleFieldRow(const uint8_t* image, int32_t width, int32_t height, int32_t rowStride, int32_t y,
                    const double* sumX, const double* sumY, const double* sumWeight, uint8_t* outputRow);

}  // namespace kavrell

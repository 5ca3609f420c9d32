#include "engine/field_row_sampling.h"

#include <cstddef>

#include "engine/field_warp.h"
#include "engine/warp_failure.h"

namespace kavrell {

void SampleFieldPixelsReference(const uint8_t* image, int32_t width, int32_t height, int32_t rowStride,
                                int32_t y, int32_t begin, int32_t end, const double* sumX, const double* sumY,
                                const double* sumWeight, uint8_t* outputRow) {
    uint8_t* outputPixel = outputRow + 3 * static_cast<ptrdiff_t>(begin);
    for (int32_t x = begin; x < end; ++x, outputPixel += 3) {
        // The pixel's own position plus the mean displacement: lines that
        // stay where they are give the image back unchanged.
        const double X = x + CheckedDivide(sumX[x], sumWeight[x]);
        const double Y = y + CheckedDivide(sumY[x], sumWeight[x]);
        SampleBilinear(image, outputPixel, X, Y, width, height, rowStride);
    }
}

}  // namespace kavrell

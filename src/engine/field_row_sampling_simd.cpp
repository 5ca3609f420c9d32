#include <cstddef>

#include "engine/field_row_sampling.h"
#include "engine/warp_failure.h"

// Compiled once per SIMD target; SampleFieldRow dispatches to the best one
// this CPU runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/field_row_sampling_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kavrell {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Byte number Byte of the eight that each lane read, as a double.
template <int Byte, class D, class VI>
HWY_INLINE hn::Vec<D> ChannelOf(D d, VI bytes) {
    const hn::RebindToSigned<D> di;
    return hn::ConvertTo(d, hn::And(hn::ShiftRight<8 * Byte>(bytes), hn::Set(di, 0xFF)));
}

// One channel of the pixels at the lanes: SampleBilinear's interpolation and
// rounding, the same operations in the same order. The rounded value in
// single precision is a whole number; clamped to 0 .. 255 it is exact in any
// integer type.
template <int Channel, class D, class VI>
HWY_INLINE auto SampleChannel(D d, VI lower, VI upper, hn::Vec<D> fx, hn::Vec<D> fy) {
    const hn::Rebind<float, D> df;
    const hn::Rebind<int32_t, D> di32;
    const hn::Rebind<uint8_t, D> du8;
    const auto one = hn::Set(d, 1.0);
    const auto p00 = ChannelOf<Channel>(d, lower);
    const auto p10 = ChannelOf<Channel + 3>(d, lower);
    const auto p01 = ChannelOf<Channel>(d, upper);
    const auto p11 = ChannelOf<Channel + 3>(d, upper);
    const auto top = hn::Add(hn::Mul(hn::Sub(one, fx), p00), hn::Mul(fx, p10));
    const auto bottom = hn::Add(hn::Mul(hn::Sub(one, fx), p01), hn::Mul(fx, p11));
    const auto value = hn::Add(hn::Mul(hn::Sub(one, fy), top), hn::Mul(fy, bottom));
    const auto rounded = hn::Round(hn::DemoteTo(df, value));  // to nearest, halves to even
    const auto clamped = hn::Min(hn::Max(rounded, hn::Zero(df)), hn::Set(df, 255.0f));
    return hn::DemoteTo(du8, hn::ConvertTo(di32, clamped));
}

// Each lane is one pixel. The positions are clamped and split as
// SampleBilinear does; each row's two neighbours come in one read of the
// eight bytes from the left one. Where a read would run past the image's
// last byte the whole group of pixels takes the reference instead. On the
// top row the pixel stands in for the row above, as in SampleBilinear. On
// the last column the bytes after the pixel stand in for its right
// neighbour, which SampleBilinear replaces by the pixel: their weight fx is
// zero there, so (1 - fx) p + fx q is p + 0 for any q.
void SampleFieldRowLanes(const uint8_t* image, int32_t width, int32_t height, int32_t rowStride, int32_t y,
                         const double* sumX, const double* sumY, const double* sumWeight,
                         uint8_t* outputRow) {
    const hn::ScalableTag<double> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> du8;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d));
    const auto* words = reinterpret_cast<const int64_t*>(image);
    // The last offset from which eight bytes can be read.
    const double lastRead = (static_cast<double>(height) - 1) * rowStride + 3.0 * width - 8.0;
    const auto zero = hn::Zero(d);
    const auto lastColumn = hn::Set(d, static_cast<double>(width - 1));
    const auto topRow = hn::Set(d, static_cast<double>(height - 1));
    const auto stride = hn::Set(d, static_cast<double>(rowStride));
    const auto row = hn::Set(d, static_cast<double>(y));
    int32_t x0 = 0;
    for (; x0 + lanes <= width && lastRead >= 0.0; x0 += lanes) {
        const auto weight = hn::LoadU(d, sumWeight + x0);
        const auto qx = hn::Div(hn::LoadU(d, sumX + x0), weight);
        const auto qy = hn::Div(hn::LoadU(d, sumY + x0), weight);
        const auto failed =
            hn::Or(hn::Eq(weight, zero), hn::Not(hn::And(hn::IsFinite(qx), hn::IsFinite(qy))));
        if (!hn::AllFalse(d, failed)) throw WarpFailure("division by zero or overflow");

        auto X = hn::Add(hn::Iota(d, static_cast<double>(x0)), qx);
        auto Y = hn::Add(row, qy);
        X = hn::Min(hn::IfThenElse(hn::Ge(X, zero), X, zero), lastColumn);
        Y = hn::Min(hn::IfThenElse(hn::Ge(Y, zero), Y, zero), topRow);
        const auto ix = hn::Floor(X);
        const auto iy = hn::Floor(Y);
        const auto lowerOffset = hn::Add(hn::Mul(iy, stride), hn::Mul(hn::Set(d, 3.0), ix));
        const auto upperOffset = hn::Add(lowerOffset, hn::IfThenElseZero(hn::Lt(iy, topRow), stride));
        if (!hn::AllTrue(d, hn::Le(upperOffset, hn::Set(d, lastRead)))) {
            SampleFieldPixelsReference(image, width, height, rowStride, y, x0, x0 + lanes, sumX, sumY,
                                       sumWeight, outputRow);
            continue;
        }
        const auto lower = hn::GatherOffset(di, words, hn::ConvertTo(di, lowerOffset));
        const auto upper = hn::GatherOffset(di, words, hn::ConvertTo(di, upperOffset));
        const auto fx = hn::Sub(X, ix);
        const auto fy = hn::Sub(Y, iy);
        hn::StoreInterleaved3(
            SampleChannel<0>(d, lower, upper, fx, fy), SampleChannel<1>(d, lower, upper, fx, fy),
            SampleChannel<2>(d, lower, upper, fx, fy), du8, outputRow + 3 * static_cast<ptrdiff_t>(x0));
    }
    // The pixels after the last whole group.
    SampleFieldPixelsReference(image, width, height, rowStride, y, x0, width, sumX, sumY, sumWeight,
                               outputRow);
}

}  // namespace HWY_NAMESPACE
}  // namespace kavrell
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kavrell {

HWY_EXPORT(SampleFieldRowLanes);

void SampleFieldRow(const uint8_t* image, int32_t width, int32_t height, int32_t rowStride, int32_t y,
                    const double* sumX, const double* sumY, const double* sumWeight, uint8_t* outputRow) {
    HWY_DYNAMIC_DISPATCH(SampleFieldRowLanes)
    (image, width, height, rowStride, y, sumX, sumY, sumWeight, outputRow);
}

}  // namespace kavrell
#endif  // HWY_ONCE

#pragma once

#include <cstdint>

namespace kavrell {

// One-dimensional tools of the two-pass mesh warp. Knots are positions along
// a line, expected to increase; values belong to the knots. Whatever the
// knots, positions and maps, no tool reads or writes outside its arrays.
// A zero divisor (two knots or map entries bounding an evaluated interval
// coincide, or an output sample has no width) raises WarpFailure.

// One segment of a piecewise-linear curve, from (leftKnot, leftValue) to
// (rightKnot, rightValue).
struct LinearPiece {
    double leftKnot, rightKnot, leftValue, rightValue;
};

// The segment at positions[0 .. count - 1] into output: the share f =
// (p - leftKnot) / (rightKnot - leftKnot), then leftValue + (rightValue -
// leftValue) f in extended precision, rounded to a double. A zero divisor or
// a result that is not finite raises WarpFailure. The plain version; the
// fast kernel divides in SIMD, with the same bits (EvaluateLinearRunSimd).
void EvaluateLinearRun(const LinearPiece& piece, const double* positions, double* output, int32_t count);
using LinearRunEvaluator = void (*)(const LinearPiece&, const double*, double*, int32_t);

// The value at share f of the way from leftValue to rightValue, in extended
// precision, as both versions compute it.
inline double LinearValue(double leftValue, double rightValue, double f) {
    const long double value =
        leftValue + (static_cast<long double>(rightValue) - leftValue) * static_cast<long double>(f);
    return static_cast<double>(value);
}

// Piecewise-linear curve through (knots[i], values[i]), i < knotCount (at
// least 2), evaluated at positions[0 .. count - 1], which never decrease,
// into output, each run of positions in one segment by evaluate. The
// segment advances by at most one knot per position and never beyond the
// last knot, so positions outside the knots extrapolate along the nearest
// segment the scan has reached.
void InterpolateLinear(const double* knots, const double* values, int32_t knotCount, const double* positions,
                       double* output, int32_t count, LinearRunEvaluator evaluate = EvaluateLinearRun);

// One interval of a piecewise cubic curve: ((a3 x + a2) x + a1) x + a0 at
// x = p - begin.
struct CubicPiece {
    double begin, a0, a1, a2, a3;
};

// The piece at positions[0 .. count - 1] into output, evaluated as written
// above; an overflow raises WarpFailure. The plain version; the fast kernel
// has one with the same bits (EvaluateCubicRunSimd).
void EvaluateCubicRun(const CubicPiece& piece, const double* positions, double* output, int32_t count);
using CubicRunEvaluator = void (*)(const CubicPiece&, const double*, double*, int32_t);

// Catmull-Rom curve through the same kind of knots (knotCount at least 2),
// evaluated at positions that never decrease, each run of positions in one
// interval by evaluate. Refuses (returns false, output untouched) when the first or
// last position lies outside the knots; the caller then falls back to the
// linear curve.
bool InterpolateCatmullRom(const double* knots, const double* values, int32_t knotCount,
                           const double* positions, double* output, int32_t count,
                           CubicRunEvaluator evaluate = EvaluateCubicRun);

// Moves the len samples of one image line (one channel: neighbouring samples
// lie step bytes apart, step may be negative) to the places given by map:
// input sample u lands on output position map[u]; map has len + 1 entries and
// map[len] is len. Each output sample is the mean of the linearly
// interpolated input over the span it covers, truncated to a whole number;
// values outside 0..255 become 255. All len output samples are written; the
// line is held at its last sample beyond its end, so nothing past it is read.
// inpos is scratch room for len + 1 doubles.
void ResampleLine(const uint8_t* source, uint8_t* destination, int32_t len, int32_t step, const double* map,
                  double* inpos);

// The same with its own scratch table.
void ResampleLine(const uint8_t* source, uint8_t* destination, int32_t len, int32_t step, const double* map);

// The two halves of ResampleLine, for callers that resample several
// channels along one map: first the input position that lands on each
// output position (len + 1 entries), then one channel along them.
void MapToInputPositions(const double* map, int32_t len, double* inpos);
void ResampleAlongPositions(const uint8_t* source, uint8_t* destination, int32_t len, int32_t step,
                            const double* inpos);

// ResampleAlongPositions for the three channels of a line of 24-bit pixels at
// once (each pixel's channels are the three bytes from its address), with
// the same result as one call per channel.
void ResamplePixelsAlongPositions(const uint8_t* source, uint8_t* destination, int32_t len, int32_t step,
                                  const double* inpos);

}  // namespace kavrell

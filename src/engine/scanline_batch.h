#pragma once

#include <cstdint>
#include <vector>

#include "engine/scanline.h"

namespace kavrell {

// EvaluateCubicRun in SIMD, with its bits: the same operations on each
// position.
void EvaluateCubicRunSimd(const CubicPiece& piece, const double* positions, double* output, int32_t count);

// EvaluateLinearRun with its shares divided in SIMD, the same bits.
void EvaluateLinearRunSimd(const LinearPiece& piece, const double* positions, double* output, int32_t count);

// The resampler of the fast mesh warp: up to kBatchLines lines of 24-bit
// pixels, all of one length, resampled together, one SIMD lane per line.
// Each lane runs ResamplePixelsAlongPositions' walk with the same operations
// in the same order, so every line gets the reference bits; lanes take both
// outcomes of the walk's branch and keep their own, which no misprediction
// slows down, and independent lanes hide the latency of each step.

inline constexpr int32_t kBatchLines = 8;

// Every sample is read as the 8 bytes from its address, so the sample block
// needs this many readable bytes after its last sample's first byte.
inline constexpr int32_t kBatchSampleTail = 8;

// Working room for lines up to longestLine samples, made once per pass.
class ResampleBatch {
public:
    explicit ResampleBatch(int32_t longestLine);

    // Room for line i's map (len + 1 finite entries, map[len] = len, as
    // ResampleLine takes it and the curves make it), to be filled before
    // Resample.
    double* Map(int32_t line, int32_t len) { return &maps_[static_cast<size_t>(line) * (len + 1)]; }

    // Resamples lineCount (1 .. kBatchLines) lines of len samples each along
    // their maps: line i starts at samples + firstSample[i], its samples step
    // (> 0) bytes apart (reading kBatchSampleTail bytes from any of them
    // stays in the block), and its output starts at destinations[i], samples
    // step bytes apart. Each line gets the bits of MapToInputPositions and
    // ResamplePixelsAlongPositions; raises WarpFailure where they would.
    void Resample(const uint8_t* samples, const int64_t* firstSample, uint8_t* const* destinations,
                  int32_t lineCount, int32_t len, int32_t step);

private:
    // Per line, len + 1 slots each and spare room after the last line: the
    // map, the map entry each output position falls after, the input
    // positions and the walk's sums per output sample, channel by channel;
    // and room to find the entries of one line.
    std::vector<double> maps_;
    std::vector<int64_t> segments_, firstCounted_;
    std::vector<double> inpos_, sums_;
};

}  // namespace kavrell

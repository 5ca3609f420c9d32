#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/scanline_batch.h"
#include "engine/warp_failure.h"

#ifndef KAVRELL_SCANLINE_BATCH_WALK_TABLES
#define KAVRELL_SCANLINE_BATCH_WALK_TABLES
namespace kavrell {
// The tables of a batch (see ResampleBatch), len + 1 slots per line; the
// walk's stores for a line that has finished go to its last slot.
struct WalkTables {
    const double* maps;
    int64_t* segments;
    int64_t* firstCounted;  // scratch of LineSegments
    double* inpos;
    double* sums[3];
    int64_t lineSlots;  // len + 1
};

}  // namespace kavrell
#endif

// Compiled once per SIMD target; Resample dispatches to the best one this
// CPU runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/scanline_batch_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kavrell {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The running maximum along the lanes of v, each lane also at least carry.
template <class DI>
hn::Vec<DI> RunningMax(DI di, hn::Vec<DI> v, hn::Vec<DI> carry) {
    const auto lane = hn::Iota(di, 0);
    for (size_t shift = 1; shift < hn::Lanes(di); shift *= 2) {
        // Lanes below shift take lane 0, which their maximum holds already.
        const auto from = hn::Max(hn::Sub(lane, hn::Set(di, static_cast<int64_t>(shift))), hn::Zero(di));
        v = hn::Max(v, hn::TableLookupLanes(v, hn::IndicesFromVec(di, from)));
    }
    return hn::Max(v, carry);
}

// MapToInputPositions' search for one line without its branches: the
// entry u that output position x falls after. The search stops at the first
// entry k >= 1 with map[k] >= x (or at len), and as x grows it never has to
// look back: the entries before that k lie below x - 1 < x already. So u(x)
// is the last k in 1 .. len - 1 whose running maximum of map[1 .. k] lies
// below x, or 0. That running maximum rounded down, plus one and kept within
// 0 .. len, is the first position F(k) for which k counts; F never
// decreases, so k is u(x) for x from F(k) up to F(k + 1), and F(len) = len.
template <class D>
void LineSegments(D d, int32_t line, int32_t len, const WalkTables& t) {
    const hn::RebindToSigned<D> di;
    const size_t lanes = hn::Lanes(d);
    const int32_t step = static_cast<int32_t>(lanes);
    const int64_t first = line * t.lineSlots;
    const double* map = t.maps + first;
    int64_t* firstCounted = t.firstCounted;
    const auto lenD = hn::Set(d, static_cast<double>(len));
    // A map that never decreases gives F without the running maximum; one
    // that does (a fold) takes it.
    auto increasing = hn::Eq(lenD, lenD);
    for (int32_t k = 1; k < len; k += step) {
        const auto entry = hn::LoadU(d, map + k);
        const auto from = hn::Min(hn::Max(hn::Add(hn::Floor(entry), hn::Set(d, 1.0)), hn::Zero(d)), lenD);
        hn::StoreU(hn::ConvertTo(di, from), di, firstCounted + k);
        const auto inLine = hn::FirstN(d, static_cast<size_t>(std::max(len - 1 - k, 0)));
        increasing = hn::And(increasing, hn::Or(hn::Not(inLine), hn::Le(entry, hn::LoadU(d, map + k + 1))));
    }
    if (!hn::AllTrue(d, increasing)) {
        auto carry = hn::Zero(di);
        for (int32_t k = 1; k < len; k += step) {
            const auto running = RunningMax(di, hn::LoadU(di, firstCounted + k), carry);
            hn::StoreU(running, di, firstCounted + k);
            carry = hn::Set(di, hn::ExtractLane(running, lanes - 1));
        }
    }
    firstCounted[len] = len;

    // Each k written over its positions as whole vectors from F(k) on: a
    // vector reaching past F(k + 1) is overwritten by the next entry's. The
    // last ones reach at most lanes - 1 slots past the line's own, into the
    // next line's (written again before they are read) or the spare room.
    int64_t* segments = t.segments + first;
    std::fill_n(segments, len > 1 ? firstCounted[1] : len, 0);
    for (int32_t k = 1; k < len; ++k) {
        const auto entry = hn::Set(di, k);
        const int64_t end = firstCounted[k + 1];
        int64_t x = firstCounted[k];
        do {
            hn::StoreU(entry, di, segments + x);
            x += step;
        } while (x < end);
    }
}

// The input positions of one line from the entries the search found, with
// MapToInputPositions' arithmetic.
template <class D>
void LinePositions(D d, int32_t line, int32_t len, const WalkTables& t) {
    const hn::RebindToSigned<D> di;
    const size_t lanes = hn::Lanes(d);
    const int64_t first = line * t.lineSlots;
    const auto firstV = hn::Set(di, first);
    const auto oneI = hn::Set(di, 1);
    bool failed = false;
    for (int32_t x0 = 0; x0 < len; x0 += static_cast<int32_t>(lanes)) {
        // Lanes past the line's end take entry 0 and store into the spare
        // room after it, which the next line overwrites.
        const auto valid = hn::FirstN(d, static_cast<size_t>(len - x0));
        const auto u = hn::IfThenElseZero(hn::RebindMask(di, valid), hn::LoadU(di, t.segments + first + x0));
        const auto at = hn::Add(firstV, u);
        const auto left = hn::GatherIndex(d, t.maps, at);
        const auto right = hn::GatherIndex(d, t.maps, hn::Add(at, oneI));
        const auto divisor = hn::Sub(right, left);
        const auto q = hn::Div(hn::Sub(hn::Iota(d, static_cast<double>(x0)), left), divisor);
        failed =
            failed ||
            !hn::AllFalse(d, hn::And(valid, hn::Or(hn::Eq(divisor, hn::Zero(d)), hn::Not(hn::IsFinite(q)))));
        hn::StoreU(hn::Add(hn::ConvertTo(d, u), q), d, t.inpos + first + x0);
    }
    if (failed) throw WarpFailure("division by zero or overflow");
    t.inpos[first + len] = len;
}

// The walk of ResampleChannels<3> for the lines of lanes first .. first +
// Lanes - 1 (lanes past lineCount repeat line first and are not used). The
// reference's branch: either the rest of the current input sample fits in
// the current output sample and is consumed, or the output sample is
// finished. Both outcomes are formed and each lane keeps its own; every
// value a lane keeps is the one the reference forms, from the same operands
// in the same order. A finished output's sums go to its slot; the quotient
// by the output's width is formed afterwards, as the same IEEE division.
template <class D>
void WalkLanes(D d, const uint8_t* samples, const int64_t* firstSample, int32_t first, int32_t lineCount,
               int32_t len, int64_t step, const WalkTables& t) {
    const hn::RebindToSigned<D> di;
    using VI = hn::Vec<decltype(di)>;
    const size_t lanes = hn::Lanes(d);
    HWY_ALIGN int64_t laneBase[hn::MaxLanes(d)];
    HWY_ALIGN int64_t laneSlots[hn::MaxLanes(d)];
    HWY_ALIGN int64_t lanePositions[hn::MaxLanes(d)];
    for (size_t i = 0; i < lanes; ++i) {
        const int32_t line =
            first + static_cast<int32_t>(i) < lineCount ? first + static_cast<int32_t>(i) : first;
        laneBase[i] = firstSample[line];
        lanePositions[i] = line * t.lineSlots;
        laneSlots[i] = (first + static_cast<int64_t>(i)) * t.lineSlots;
    }
    const VI base = hn::Load(di, laneBase);
    const VI slotBase = hn::Load(di, laneSlots);
    const VI positionBase = hn::Load(di, lanePositions);
    const VI stepV = hn::Set(di, step);
    const VI lastOffset = hn::Add(base, hn::Set(di, (len - 1) * step));
    const VI lenV = hn::Set(di, len);
    const VI oneI = hn::Set(di, 1);
    const VI byteMask = hn::Set(di, 0xFF);
    const auto one = hn::Set(d, 1.0);

    // The three channels of the sample at offset, beyond the line's end its
    // last one (step is positive).
    struct Pixel {
        hn::Vec<D> c0, c1, c2;
    };
    auto load = [&](VI sampleOffset) {
        const VI offset = hn::Min(sampleOffset, lastOffset);
        const VI bytes = hn::GatherOffset(di, reinterpret_cast<const int64_t*>(samples), offset);
        return Pixel{hn::ConvertTo(d, hn::And(bytes, byteMask)),
                     hn::ConvertTo(d, hn::And(hn::ShiftRight<8>(bytes), byteMask)),
                     hn::ConvertTo(d, hn::And(hn::ShiftRight<16>(bytes), byteMask))};
    };

    auto inseg = one;
    // The input positions of the current output's start and end, and of the
    // next output's end, read a round ahead so that a finish need not wait
    // for it.
    auto inposPrevious = hn::GatherIndex(d, t.inpos, hn::Add(positionBase, oneI));
    auto inposNext = hn::GatherIndex(d, t.inpos, hn::Add(positionBase, hn::Min(hn::Add(oneI, oneI), lenV)));
    auto outseg = inposPrevious;
    auto acc0 = hn::Zero(d), acc1 = hn::Zero(d), acc2 = hn::Zero(d);
    Pixel a = load(base);
    Pixel b = load(hn::Add(base, stepV));
    VI next = hn::Set(di, 2);  // the index of the next input sample
    VI nextOffset = hn::Add(base, hn::Add(stepV, stepV));
    VI u = oneI;
    auto done = hn::Lt(one, one);
    const VI spare = hn::Add(slotBase, lenV);
    // The value of the input between a and b at the current place.
    auto interpolated = [&](const hn::Vec<D>& ac, const hn::Vec<D>& bc) {
        return hn::Add(hn::Mul(ac, inseg), hn::Mul(hn::Sub(one, inseg), bc));
    };
    while (!hn::AllTrue(d, done)) {
        // Each round takes a lane one step if that step consumes, then one
        // step if that step finishes: a consume followed by a finish, the
        // walk's usual pair, in one round.
        {
            const auto pastEnd = hn::RebindMask(d, hn::Gt(next, lenV));
            const auto consume = hn::AndNot(pastEnd, hn::Lt(inseg, outseg));
            const auto consumeI = hn::RebindMask(di, consume);
            acc0 = hn::IfThenElse(consume, hn::Add(acc0, hn::Mul(interpolated(a.c0, b.c0), inseg)), acc0);
            acc1 = hn::IfThenElse(consume, hn::Add(acc1, hn::Mul(interpolated(a.c1, b.c1), inseg)), acc1);
            acc2 = hn::IfThenElse(consume, hn::Add(acc2, hn::Mul(interpolated(a.c2, b.c2), inseg)), acc2);
            const Pixel loaded = load(nextOffset);
            a = Pixel{hn::IfThenElse(consume, b.c0, a.c0), hn::IfThenElse(consume, b.c1, a.c1),
                      hn::IfThenElse(consume, b.c2, a.c2)};
            b = Pixel{hn::IfThenElse(consume, loaded.c0, b.c0), hn::IfThenElse(consume, loaded.c1, b.c1),
                      hn::IfThenElse(consume, loaded.c2, b.c2)};
            next = hn::Add(next, hn::IfThenElseZero(consumeI, oneI));
            nextOffset = hn::Add(nextOffset, hn::IfThenElseZero(consumeI, stepV));
            outseg = hn::IfThenElse(consume, hn::Sub(outseg, inseg), outseg);
            inseg = hn::IfThenElse(consume, one, inseg);
        }
        const auto pastEnd = hn::RebindMask(d, hn::Gt(next, lenV));
        const auto finish = hn::Not(hn::AndNot(pastEnd, hn::Lt(inseg, outseg)));
        const auto finishI = hn::RebindMask(di, finish);
        const auto sum0 =
            hn::Add(acc0, hn::Mul(hn::IfThenElse(pastEnd, a.c0, interpolated(a.c0, b.c0)), outseg));
        const auto sum1 =
            hn::Add(acc1, hn::Mul(hn::IfThenElse(pastEnd, a.c1, interpolated(a.c1, b.c1)), outseg));
        const auto sum2 =
            hn::Add(acc2, hn::Mul(hn::IfThenElse(pastEnd, a.c2, interpolated(a.c2, b.c2)), outseg));

        // Every lane stores to its current output's slot: a lane that does
        // not finish now has its store overwritten when that output
        // finishes; a finished line's go to the spare slot.
        const VI slot = hn::IfThenElse(hn::RebindMask(di, done), spare, hn::Add(slotBase, hn::Sub(u, oneI)));
        hn::ScatterIndex(sum0, d, t.sums[0], slot);
        hn::ScatterIndex(sum1, d, t.sums[1], slot);
        hn::ScatterIndex(sum2, d, t.sums[2], slot);

        done = hn::Or(done, hn::RebindMask(d, hn::And(finishI, hn::Eq(u, lenV))));
        u = hn::Min(hn::Add(u, hn::IfThenElseZero(finishI, oneI)), lenV);
        const auto finishedOutseg = hn::Sub(inposNext, inposPrevious);
        const auto inposAfter =
            hn::GatherIndex(d, t.inpos, hn::Add(positionBase, hn::Min(hn::Add(u, oneI), lenV)));
        acc0 = hn::IfThenZeroElse(finish, acc0);
        acc1 = hn::IfThenZeroElse(finish, acc1);
        acc2 = hn::IfThenZeroElse(finish, acc2);
        inseg = hn::IfThenElse(finish, hn::Sub(inseg, outseg), inseg);
        outseg = hn::IfThenElse(finish, finishedOutseg, outseg);
        inposPrevious = hn::IfThenElse(finish, inposNext, inposPrevious);
        inposNext = hn::IfThenElse(finish, inposAfter, inposNext);
    }
}

// The stored outputs of one line: each sum divided by its width, truncated
// and stored as StoreSample does, failing where CheckedDivide fails.
template <class D>
void StoreLine(D d, const WalkTables& t, int32_t line, int32_t len, int32_t step, uint8_t* destination) {
    const hn::Rebind<int32_t, D> di32;
    const size_t lanes = hn::Lanes(d);
    HWY_ALIGN int32_t stored[3][hn::MaxLanes(d)];
    const auto lowBound = hn::Set(d, -1.0);
    const auto highBound = hn::Set(d, 256.0);
    const auto full = hn::Set(d, 255.0);
    const size_t first = static_cast<size_t>(line) * static_cast<size_t>(t.lineSlots);
    for (int32_t s0 = 0; s0 < len; s0 += static_cast<int32_t>(lanes)) {
        // The spare slot and the next line's slots fill the lanes past the
        // end; their bits are computed and dropped.
        const int32_t count = std::min(static_cast<int32_t>(lanes), len - s0);
        // The width of output s, as the walk forms it: inpos[1] for the
        // first, inpos[s + 1] - inpos[s] after it.
        const double* inpos = t.inpos + first + s0;
        const auto difference = hn::Sub(hn::LoadU(d, inpos + 1), hn::LoadU(d, inpos));
        const auto width =
            s0 == 0 ? hn::IfThenElse(hn::FirstN(d, 1), hn::LoadU(d, inpos + 1), difference) : difference;
        const auto valid = hn::FirstN(d, static_cast<size_t>(count));
        bool failed = !hn::AllFalse(d, hn::And(valid, hn::Eq(width, hn::Zero(d))));
        for (int k = 0; k < 3; ++k) {
            const auto q = hn::Div(hn::LoadU(d, t.sums[k] + first + s0), width);
            failed = failed || !hn::AllTrue(d, hn::Or(hn::Not(valid), hn::IsFinite(q)));
            const auto inRange = hn::And(hn::Gt(q, lowBound), hn::Lt(q, highBound));
            hn::Store(hn::DemoteTo(di32, hn::IfThenElse(inRange, q, full)), di32, stored[k]);
        }
        if (failed) throw WarpFailure("division by zero or overflow");
        uint8_t* out = destination + static_cast<ptrdiff_t>(s0) * step;
        for (int32_t i = 0; i < count; ++i, out += step) {
            out[0] = static_cast<uint8_t>(stored[0][i]);
            out[1] = static_cast<uint8_t>(stored[1][i]);
            out[2] = static_cast<uint8_t>(stored[2][i]);
        }
    }
}

void EvaluateCubicRunLanes(const CubicPiece& piece, const double* positions, double* output, int32_t count) {
    const hn::ScalableTag<double> d;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d));
    const auto begin = hn::Set(d, piece.begin);
    const auto a0 = hn::Set(d, piece.a0);
    const auto a1 = hn::Set(d, piece.a1);
    const auto a2 = hn::Set(d, piece.a2);
    const auto a3 = hn::Set(d, piece.a3);
    auto finite = hn::Eq(a0, a0);
    int32_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto x = hn::Sub(hn::LoadU(d, positions + i), begin);
        const auto value = hn::Add(hn::Mul(hn::Add(hn::Mul(hn::Add(hn::Mul(a3, x), a2), x), a1), x), a0);
        finite = hn::And(finite, hn::IsFinite(value));
        hn::StoreU(value, d, output + i);
    }
    if (!hn::AllTrue(d, finite)) throw WarpFailure("overflow");
    EvaluateCubicRun(piece, positions + i, output + i,
                     count - i);  // the positions after the last whole vector
}

// The shares of a run of positions divided in SIMD, the same IEEE
// quotients; the values then as EvaluateLinearRun forms them.
void EvaluateLinearRunLanes(const LinearPiece& piece, const double* positions, double* output,
                            int32_t count) {
    const hn::ScalableTag<double> d;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d));
    const double width = piece.rightKnot - piece.leftKnot;
    if (width == 0.0) throw WarpFailure("division by zero");
    const auto left = hn::Set(d, piece.leftKnot);
    const auto divisor = hn::Set(d, width);
    auto finite = hn::Eq(left, left);
    int32_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto share = hn::Div(hn::Sub(hn::LoadU(d, positions + i), left), divisor);
        finite = hn::And(finite, hn::IsFinite(share));
        hn::StoreU(share, d, output + i);
    }
    if (!hn::AllTrue(d, finite)) throw WarpFailure("overflow");
    for (int32_t j = 0; j < i; ++j) {
        const double value = LinearValue(piece.leftValue, piece.rightValue, output[j]);
        if (!std::isfinite(value)) throw WarpFailure("overflow");
        output[j] = value;
    }
    EvaluateLinearRun(piece, positions + i, output + i,
                      count - i);  // the positions after the last whole vector
}

void ResampleBatchLanes(const uint8_t* samples, const int64_t* firstSample, uint8_t* const* destinations,
                        int32_t lineCount, int32_t len, int32_t step, const WalkTables& tables) {
    const hn::CappedTag<double, kBatchLines> d;
    const int32_t lanes = static_cast<int32_t>(hn::Lanes(d));
    for (int32_t line = 0; line < lineCount; ++line) {
        LineSegments(d, line, len, tables);
        LinePositions(d, line, len, tables);
    }
    for (int32_t first = 0; first < lineCount; first += lanes) {
        WalkLanes(d, samples, firstSample, first, lineCount, len, step, tables);
    }
    for (int32_t line = 0; line < lineCount; ++line)
        StoreLine(d, tables, line, len, step, destinations[line]);
}

}  // namespace HWY_NAMESPACE
}  // namespace kavrell
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kavrell {

HWY_EXPORT(ResampleBatchLanes);
HWY_EXPORT(EvaluateCubicRunLanes);
HWY_EXPORT(EvaluateLinearRunLanes);

void EvaluateCubicRunSimd(const CubicPiece& piece, const double* positions, double* output, int32_t count) {
    HWY_DYNAMIC_DISPATCH(EvaluateCubicRunLanes)(piece, positions, output, count);
}

void EvaluateLinearRunSimd(const LinearPiece& piece, const double* positions, double* output, int32_t count) {
    HWY_DYNAMIC_DISPATCH(EvaluateLinearRunLanes)(piece, positions, output, count);
}

ResampleBatch::ResampleBatch(int32_t longestLine)
    : maps_(static_cast<size_t>(kBatchLines) * (static_cast<size_t>(longestLine) + 2)),
      segments_(maps_.size() + kBatchLines),
      firstCounted_(static_cast<size_t>(longestLine) + 2 * kBatchLines),
      inpos_(segments_.size()),
      sums_(3 * inpos_.size()) {}

void ResampleBatch::Resample(const uint8_t* samples, const int64_t* firstSample, uint8_t* const* destinations,
                             int32_t lineCount, int32_t len, int32_t step) {
    if (len <= 0) return;
    const size_t plane = inpos_.size();
    const WalkTables tables{maps_.data(),
                            segments_.data(),
                            firstCounted_.data(),
                            inpos_.data(),
                            {sums_.data(), sums_.data() + plane, sums_.data() + 2 * plane},
                            static_cast<int64_t>(len) + 1};
    HWY_DYNAMIC_DISPATCH(ResampleBatchLanes)
    (samples, firstSample, destinations, lineCount, len, step, tables);
}

}  // namespace kavrell
#endif  // HWY_ONCE

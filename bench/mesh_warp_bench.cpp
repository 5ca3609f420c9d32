// The two-pass mesh warp at full HD: one image with a 10 x 10 mesh, and a
// whole 12-frame full-size mesh morph through the editor model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/mesh_warp.h"
#include "engine/warp_kernel.h"
#include "morph/editor_model.h"
#include "morph/mesh_lattice.h"
#include "platform/bitmap.h"

namespace kavrell {
namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kMeshLines = 10;

Bitmap PatternBitmap(int32_t shift) {
    Bitmap bitmap(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* pixel = bitmap.Pixel(x, y);
            pixel[0] = static_cast<uint8_t>(x + shift);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = static_cast<uint8_t>((x ^ y) + shift);
        }
    }
    return bitmap;
}

// The editor's regular lattice.
void FillLattice(MeshNodes& nodes) {
    for (int32_t i = 0; i <= kMeshLines + 1; ++i) {
        for (int32_t j = 0; j <= kMeshLines + 1; ++j) {
            nodes[i][j] = LatticeNode(kWidth, kHeight, kMeshLines, kMeshLines, i, j);
        }
    }
}

// Interior nodes moved by up to a quarter of a cell, as a user's would be.
void MoveInteriorNodes(MeshNodes& nodes) {
    for (int32_t i = 1; i <= kMeshLines; ++i) {
        for (int32_t j = 1; j <= kMeshLines; ++j) {
            nodes[i][j].x += ((i * 7 + j * 3) % 9 - 4) * 10;
            nodes[i][j].y += ((i * 5 + j * 11) % 9 - 4) * 5;
        }
    }
}

// One warp with the tables and intermediate image made once beforehand, as
// a sequence makes them: the reference arithmetic and the fast kernel side
// by side (the label names the SIMD target the fast kernels run on).
void BM_MeshWarpImage(benchmark::State& state) {
    const bool linear = state.range(0) != 0;
    const bool fast = state.range(1) != 0;
    SetWarpKernel(fast ? WarpKernel::Fast : WarpKernel::Reference);
    const Bitmap image = PatternBitmap(0);
    Bitmap output(kWidth, kHeight);
    auto warp = NewWarpState(false);
    FillLattice(warp->srcNodes);
    FillLattice(warp->dstNodes);
    MoveInteriorNodes(warp->dstNodes);
    const MeshCoords source = MeshFromNodes(warp->srcNodes, kMeshLines, kMeshLines, 1.0, kWidth, kHeight);
    const MeshCoords target = MeshFromNodes(warp->dstNodes, kMeshLines, kMeshLines, 1.0, kWidth, kHeight);
    MeshWarper warper(kWidth, kHeight, source.Cols, source.Rows);
    for (auto _ : state) {
        warper.Warp(image.LastRow(), output.LastRow(), source, target, linear);
        benchmark::DoNotOptimize(output.LastRow());
        benchmark::ClobberMemory();
    }
    SetWarpKernel(WarpKernel::Fast);
    state.SetLabel(std::string(linear ? "Linear " : "Catmull-Rom ") +
                   (fast ? std::string("fast ") + WarpDispatchTargetName() : "reference"));
    state.counters["pixels_per_s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                        benchmark::Counter::kIsIterationInvariantRate);
}
// Times and rates are per CPU-second of the whole process: per core,
// whatever the thread count and whatever else the machine runs; the wall
// time is shown too.
BENCHMARK(BM_MeshWarpImage)
    ->ArgNames({"linear", "fast"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The IEEE double divisions that the reference arithmetic makes in one warp
// at this size, timed by themselves: per pass and output sample one for its
// input position and one for each of its three channels. A kernel that
// forms every one of them for its bits cannot be faster than this.
// Independent divisions in vectors, from registers, so that nothing but the
// divider limits them.
void BM_ReferenceDivisionsOfOneWarp(benchmark::State& state) {
    using Lanes = double __attribute__((vector_size(64)));
    constexpr int kInFlight = 4;
    constexpr int64_t kLanes = sizeof(Lanes) / sizeof(double);
    constexpr int64_t kDivisions = int64_t{2} * 4 * kWidth * kHeight;
    constexpr int64_t kRounds = kDivisions / (kInFlight * kLanes);
    const Lanes divisor = Lanes{} + 1.0000001;
    for (auto _ : state) {
        Lanes quotients[kInFlight];
        for (int i = 0; i < kInFlight; ++i) quotients[i] = Lanes{} + (1.0 + i);
        for (int64_t round = 0; round < kRounds; ++round) {
            for (Lanes& q : quotients) q /= divisor;
            benchmark::DoNotOptimize(quotients);
        }
    }
    state.SetLabel(std::to_string(kRounds * kInFlight * kLanes) + " divisions");
    state.counters["divisions_per_s"] = benchmark::Counter(static_cast<double>(kRounds * kInFlight * kLanes),
                                                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReferenceDivisionsOfOneWarp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 12 frames, full morphing, full size: ten in-between frames of two warps
// and a cross-dissolve each, plus the source and destination frames.
void BM_MeshMorphSequence(benchmark::State& state) {
    const bool linear = state.range(0) != 0;
    const Bitmap source = PatternBitmap(0);
    const Bitmap destination = PatternBitmap(128);
    EditorModel editor;
    editor.Show(source, &destination);
    editor.SetLinear(linear);
    WarpObjStru& warp = *editor.Warp();
    warp.meshCols = kMeshLines;
    warp.meshRows = kMeshLines;
    FillLattice(warp.srcNodes);
    FillLattice(warp.dstNodes);
    MoveInteriorNodes(warp.dstNodes);
    for (auto _ : state) {
        if (editor.Generate(false) != GenerationResult::Completed)
            state.SkipWithError("the mesh morph failed");
        benchmark::DoNotOptimize(editor.Sequence().Count());
    }
    state.SetLabel(linear ? "Linear" : "Catmull-Rom");
}
BENCHMARK(BM_MeshMorphSequence)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kavrell

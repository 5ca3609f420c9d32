// PNG frames at several lossless compression settings: time per frame and
// the size ("bytes"), on the image named by KAVRELL_BENCH_FRAME (a morph
// frame, for instance one that kavrell-morph -o DIR wrote) or, without it,
// on a 1080p gradient with grain.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "media/image_io.h"
#include "media/png_encoder.h"

namespace kavrell {
namespace {

Bitmap GrainyGradient() {
    Bitmap image(1920, 1080);
    uint32_t state = 1;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            for (int32_t c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                image.Pixel(x, y)[c] = static_cast<uint8_t>((x + y * (c + 1)) / 12 + (state >> 29));
            }
        }
    }
    return image;
}

const Bitmap& Frame() {
    static const Bitmap frame = [] {
        const char* path = std::getenv("KAVRELL_BENCH_FRAME");
        return path ? ReadImage(path, "frame") : GrainyGradient();
    }();
    return frame;
}

using Filter = PngCompression::Filter;
using Strategy = PngCompression::Strategy;

void BM_EncodePng(benchmark::State& state) {
    const PngCompression compression{static_cast<int>(state.range(0)), static_cast<Filter>(state.range(1)),
                                     static_cast<Strategy>(state.range(2))};
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png = EncodePngFrame(Frame(), compression);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["MB/s"] = benchmark::Counter(
        3.0 * Frame().Width() * Frame().Height() * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// level, filter (None, Sub, Up, Paeth, Adaptive), strategy (Default, Rle).
BENCHMARK(BM_EncodePng)
    ->ArgNames({"level", "filter", "rle"})
    ->Args({6, 4, 0})  // libpng's and Qt's default
    ->Args({1, 4, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({1, 3, 0})
    ->Args({1, 1, 1})
    ->Args({1, 2, 1})
    ->Args({1, 3, 1})
    ->Args({2, 2, 0})
    ->Args({3, 2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrell

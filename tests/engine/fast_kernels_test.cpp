// The fast warp kernels against the reference arithmetic, bit for bit, on
// random inputs, once in every SIMD target that this CPU runs and the build
// generated.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/field_row_sampling.h"
#include "engine/field_row_sums.h"
#include "engine/field_warp.h"
#include "engine/mesh_warp.h"
#include "engine/scanline.h"
#include "engine/scanline_batch.h"
#include "engine/warp_failure.h"
#include "engine/warp_kernel.h"
#include "platform/bitmap.h"

namespace kavrell {
namespace {

class FastKernelTest : public ::testing::TestWithParam<int64_t> {
protected:
    void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
    void TearDown() override {
        hwy::SetSupportedTargetsForTest(0);
        SetWarpKernel(WarpKernel::Fast);
    }

    std::mt19937 random{20261212};

    int32_t Uniform(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }

    // Random pixels, and the padding bytes too, so that a stray write shows.
    Bitmap RandomBitmap(int32_t width, int32_t height) {
        Bitmap bitmap(width, height);
        uint8_t* bytes = bitmap.LastRow();
        for (int64_t i = 0; i < static_cast<int64_t>(height) * bitmap.RowStride(); ++i) {
            bytes[i] = static_cast<uint8_t>(Uniform(0, 255));
        }
        return bitmap;
    }
};

TEST_P(FastKernelTest, DispatchesToTheTargetUnderTest) {
    EXPECT_STREQ(WarpDispatchTargetName(), hwy::TargetName(GetParam()));
}

// ---------------------------------------------------------------------------
// Field warp

struct FieldCase {
    Bitmap image;
    std::vector<WarpLine> from, to;
    double t;
};

// The output of one kernel, or nothing when the warp failed.
std::optional<Bitmap> FieldWarpWith(WarpKernel kernel, const FieldCase& c, const Bitmap& initialOutput) {
    SetWarpKernel(kernel);
    Bitmap output = initialOutput;
    try {
        FieldWarpImage(c.image.LastRow(), output.LastRow(), c.from.data(), c.t, c.image.Width(),
                       c.image.Height(), static_cast<int32_t>(c.from.size()), c.to.data(),
                       c.image.RowStride());
    } catch (const WarpFailure&) {
        return std::nullopt;
    }
    return output;
}

// Lines of every kind the kernel must treat alike: ordinary ones over and
// around the image, short and near-parallel ones, pairs that cross so that
// an interpolated line can shrink to a point, and lines far outside, some
// beyond the fast kernel's coordinate bound.
WarpLine RandomLine(std::mt19937& random, int32_t width, int32_t height, int32_t kind) {
    const auto uniform = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    switch (kind) {
    case 0: {  // short, possibly a single step
        const int32_t x = uniform(-2, width + 1);
        const int32_t y = uniform(-2, height + 1);
        return MakeWarpLine(x, y, x + uniform(-1, 1), y + uniform(0, 1) * 2 - 1);
    }
    case 1: {  // long and almost horizontal: near-parallel to its neighbours
        const int32_t y = uniform(0, height);
        return MakeWarpLine(-uniform(0, 50), y, width + uniform(0, 50), y + uniform(0, 1));
    }
    case 2:  // far outside
        return MakeWarpLine(uniform(-3000000, 3000000), uniform(-3000000, 3000000),
                            uniform(-3000000, 3000000), uniform(-3000000, 3000000));
    case 3: {  // beyond the fast kernel's bound: the reference runs
        const int32_t far = FieldCoordinateLimit - uniform(0, 1000);
        return MakeWarpLine(-far, uniform(-10, 10), uniform(0, width), far);
    }
    default:
        return MakeWarpLine(uniform(-width, 2 * width), uniform(-height, 2 * height),
                            uniform(-width, 2 * width), uniform(-height, 2 * height));
    }
}

TEST_P(FastKernelTest, FieldWarpGivesTheReferenceBitsOnRandomInputs) {
    // Odd widths (rows with padding), widths below, at and past a vector of lanes.
    const int32_t widths[] = {1, 2, 3, 5, 7, 8, 9, 13, 16, 17, 31, 45};
    int32_t failures = 0;
    for (int32_t round = 0; round < 60; ++round) {
        const int32_t width = widths[round % std::size(widths)];
        const int32_t height = Uniform(1, 19);
        FieldCase c{RandomBitmap(width, height), {}, {}, 0.0};
        const int32_t pairs = Uniform(1, 6);
        for (int32_t n = 0; n < pairs; ++n) {
            const int32_t kind = Uniform(0, 9);
            c.from.push_back(RandomLine(random, width, height, kind));
            if (kind == 4) {  // the same line reversed: halfway it shrinks to a point
                const WarpLine& f = c.from.back();
                c.to.push_back(MakeWarpLine(f.x2, f.y2, f.x1, f.y1));
            } else {
                c.to.push_back(RandomLine(random, width, height, kind));
            }
        }
        const double shares[] = {0.0, 1.0, 0.5, std::uniform_real_distribution<double>(0.0, 1.0)(random)};
        c.t = shares[round % 4];
        const Bitmap initialOutput = RandomBitmap(width, height);

        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<Bitmap> reference = FieldWarpWith(WarpKernel::Reference, c, initialOutput);
        const std::optional<Bitmap> fast = FieldWarpWith(WarpKernel::Fast, c, initialOutput);
        ASSERT_EQ(fast.has_value(), reference.has_value());
        if (reference) {
            EXPECT_TRUE(*fast == *reference);
        }
        failures += reference ? 0 : 1;
    }
    // Most rounds warp; a few meet a line that shrinks to a point.
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, 30);
}

// An interpolated line for the row sums: far-outside lines stay within the
// kernel's bound, and three kinds stress the quotients by a line's divisors.
WarpLine RowSumsLine(std::mt19937& random, int32_t kind, int32_t width, int32_t height) {
    const auto uniform = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    const int32_t bound = FieldKernelCoordinateLimit;
    switch (kind) {
    case 3:
        return RandomLine(random, width, height, 0);
    case 5:  // on the bound: along and across near 2^50
        return MakeWarpLine(-bound, uniform(-bound, bound), bound, uniform(-bound, bound));
    case 6: {  // a step of length 1 or sqrt 2 at the bound: the largest u and v
        const int32_t x = (uniform(0, 1) * 2 - 1) * (bound - 1);
        const int32_t y = (uniform(0, 1) * 2 - 1) * (bound - 1);
        const int32_t stepX = uniform(-1, 1);
        return MakeWarpLine(x, y, x + stepX, y + (stepX == 0 ? uniform(0, 1) * 2 - 1 : uniform(-1, 1)));
    }
    case 7: {  // left or down from a pixel: along is 0, of either sign, in its column or row
        const int32_t x = uniform(0, width - 1);
        const int32_t y = uniform(0, height - 1);
        const int32_t length = uniform(1, 60);
        return uniform(0, 1) == 0 ? MakeWarpLine(x, y, x - length, y) : MakeWarpLine(x, y, x, y - length);
    }
    default:
        return RandomLine(random, width, height, kind);
    }
}

// The row sums themselves, compared bit for bit: a last-place difference
// rarely changes an output byte, so the whole-image test alone would miss it.
TEST_P(FastKernelTest, FieldRowSumsAreTheReferenceBits) {
    const int32_t widths[] = {1, 3, 7, 8, 9, 17, 45};
    for (int32_t round = 0; round < 300; ++round) {
        const int32_t width = widths[round % std::size(widths)];
        const int32_t height = 40;
        std::vector<FieldPair> pairs;
        while (pairs.size() < 5) {
            const WarpLine line = RowSumsLine(random, Uniform(0, 7), width, height);
            const WarpLine from = RandomLine(random, width, height, Uniform(0, 9));
            // The warp fails before its rows then, or runs the reference.
            if (line.sqLength == 0 || from.sqLength == 0) continue;
            pairs.push_back({line, std::pow(line.length, 0.75), from});
        }
        ASSERT_TRUE(FitsFieldKernel(pairs.data(), 5, width, height));
        std::vector<FieldPairTerms> terms;
        for (const FieldPair& pair : pairs) terms.push_back(MakeFieldPairTerms(pair));
        const int32_t y = Uniform(0, height - 1);

        std::vector<double> reference(3 * static_cast<size_t>(width));
        std::vector<double> fast(reference.size());
        AccumulateFieldRowReference(pairs.data(), 5, y, width, reference.data(), reference.data() + width,
                                    reference.data() + 2 * width);
        AccumulateFieldRow(terms.data(), 5, y, width, fast.data(), fast.data() + width,
                           fast.data() + 2 * width);
        ASSERT_EQ(std::memcmp(fast.data(), reference.data(), reference.size() * sizeof(double)), 0)
            << "round " << round;
    }
}

// The sampling of a row from its sums, bit for bit, at positions of every
// kind: inside, on exact halves where the rounding ties, on the last column
// and the top row, where reads reach the image's last bytes, and beyond
// every edge; and a weight of zero, which fails.
TEST_P(FastKernelTest, FieldRowSamplingGivesTheReferenceBits) {
    const int32_t widths[] = {1, 7, 8, 9, 16, 17, 45};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int32_t failures = 0;
    for (int32_t round = 0; round < 300; ++round) {
        const int32_t width = widths[round % std::size(widths)];
        const int32_t height = Uniform(1, 5);
        const Bitmap image = RandomBitmap(width, height);
        const int32_t y = Uniform(0, height - 1);
        const auto position = [&](int32_t side) {
            switch (Uniform(0, 5)) {
            case 0:
                return static_cast<double>(side - 1);
            case 1:
                return Uniform(0, side - 1) + 0.5;
            case 2:
                return static_cast<double>(Uniform(0, side - 1));
            case 3:  // beyond an edge
                return Uniform(0, 1) == 0 ? -1.0 - 3 * unit(random) : side + 3 * unit(random);
            default:
                return unit(random) * side - 0.5;
            }
        };
        std::vector<double> sumX(static_cast<size_t>(width));
        std::vector<double> sumY(sumX.size());
        std::vector<double> sumWeight(sumX.size());
        for (int32_t x = 0; x < width; ++x) {
            const double weights[] = {1.0, 0.37, 3e5, 1e-7 + unit(random)};
            sumWeight[x] = Uniform(0, 400) == 0 ? 0.0 : weights[Uniform(0, 3)];
            sumX[x] = (position(width) - x) * sumWeight[x];
            sumY[x] = (position(height) - y) * sumWeight[x];
        }
        const Bitmap initialOutput = RandomBitmap(width, height);
        const auto sample = [&](bool fast) -> std::optional<Bitmap> {
            Bitmap output = initialOutput;
            uint8_t* row = output.LastRow() + static_cast<ptrdiff_t>(y) * output.RowStride();
            try {
                if (fast) {
                    SampleFieldRow(image.LastRow(), width, height, image.RowStride(), y, sumX.data(),
                                   sumY.data(), sumWeight.data(), row);
                } else {
                    SampleFieldPixelsReference(image.LastRow(), width, height, image.RowStride(), y, 0, width,
                                               sumX.data(), sumY.data(), sumWeight.data(), row);
                }
            } catch (const WarpFailure&) {
                return std::nullopt;
            }
            return output;
        };
        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<Bitmap> reference = sample(false);
        const std::optional<Bitmap> fast = sample(true);
        ASSERT_EQ(fast.has_value(), reference.has_value());
        if (reference) {
            EXPECT_TRUE(*fast == *reference);
        }
        failures += reference ? 0 : 1;
    }
    EXPECT_GT(failures, 0);
}

// The kernel's preconditions: the coordinate bound keeps its integers exact,
// and an image line's length of at least 1 keeps its reciprocals finite.
TEST(FitsFieldKernelTest, RefusesWhatTheKernelCannotCompute) {
    const int32_t bound = FieldKernelCoordinateLimit;
    const WarpLine ordinary = MakeWarpLine(0, 0, 10, 5);
    struct Case {
        const char* name;
        WarpLine line, from;
        int32_t width;
        bool fits;
    };
    const Case cases[] = {
        {"ordinary", ordinary, ordinary, 20, true},
        {"on the bound", MakeWarpLine(-bound, bound, bound, -bound), ordinary, bound, true},
        {"line past the bound", MakeWarpLine(0, 0, bound + 1, 0), ordinary, 20, false},
        {"image past the bound", ordinary, ordinary, bound + 1, false},
        {"image line without length", ordinary, MakeWarpLine(3, 4, 3, 4), 20, false},
    };
    for (const Case& c : cases) {
        const FieldPair pair{c.line, 1.0, c.from};
        EXPECT_EQ(FitsFieldKernel(&pair, 1, c.width, 10), c.fits) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Mesh warp

// A lattice of cols x rows interior nodes over a width x height image with
// every interior node moved at random, by up to shake cells' worth.
MeshCoords ShakenLattice(std::mt19937& random, int32_t cols, int32_t rows, int32_t width, int32_t height,
                         double shake) {
    MeshCoords mesh(cols + 2, rows + 2);
    const double dx = (width - 1.0) / (cols + 1);
    const double dy = (height - 1.0) / (rows + 1);
    std::uniform_real_distribution<double> jitter(-shake, shake);
    for (int32_t r = 0; r < mesh.Rows; ++r) {
        for (int32_t c = 0; c < mesh.Cols; ++c) {
            const bool interior = c > 0 && r > 0 && c <= cols && r <= rows;
            mesh.X[mesh.Index(c, r)] = c * dx + (interior ? jitter(random) * dx : 0.0);
            mesh.Y[mesh.Index(c, r)] = r * dy + (interior ? jitter(random) * dy : 0.0);
        }
    }
    return mesh;
}

std::optional<Bitmap> MeshWarpWith(WarpKernel kernel, const Bitmap& image, const MeshCoords& imageMesh,
                                   const MeshCoords& targetMesh, bool linear, const Bitmap& initialOutput) {
    SetWarpKernel(kernel);
    Bitmap output = initialOutput;
    try {
        MeshWarpImage(image.LastRow(), output.LastRow(), image.Height(), image.Width(), imageMesh, targetMesh,
                      linear);
    } catch (const WarpFailure&) {
        return std::nullopt;
    }
    return output;
}

TEST_P(FastKernelTest, MeshWarpGivesTheReferenceBitsOnRandomInputs) {
    const int32_t widths[] = {2, 3, 5, 9, 17, 33, 45, 70};
    for (int32_t round = 0; round < 48; ++round) {
        const int32_t width = widths[round % std::size(widths)];
        const int32_t height = Uniform(2, 40);
        const int32_t cols = Uniform(1, 4);
        const int32_t rows = Uniform(1, 4);
        // Mostly gentle meshes; every fourth one shaken enough to fold.
        const double shake = round % 4 == 3 ? 1.2 : 0.3;
        const MeshCoords imageMesh = ShakenLattice(random, cols, rows, width, height, shake);
        const MeshCoords targetMesh = ShakenLattice(random, cols, rows, width, height, shake);
        const bool linear = round % 2 == 0;
        const Bitmap image = RandomBitmap(width, height);
        const Bitmap initialOutput = RandomBitmap(width, height);

        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<Bitmap> reference =
            MeshWarpWith(WarpKernel::Reference, image, imageMesh, targetMesh, linear, initialOutput);
        const std::optional<Bitmap> fast =
            MeshWarpWith(WarpKernel::Fast, image, imageMesh, targetMesh, linear, initialOutput);
        ASSERT_EQ(fast.has_value(), reference.has_value());
        if (reference) {
            EXPECT_TRUE(*fast == *reference);
        }
    }
}

// The batch resampler against one reference walk per line, on maps of every
// kind a mesh gives: gentle, stretched, folded back and beyond the line, and
// with coinciding entries that fail. Lines of one batch walk at different
// paces, so that lanes finish at different rounds; the whole warp would
// rarely show a single wrong lane.
TEST_P(FastKernelTest, BatchResamplingGivesEachLineTheReferenceBits) {
    const int32_t lengths[] = {1, 2, 3, 7, 8, 9, 31, 70};
    constexpr int32_t kStep = 3 * kBatchLines;  // the lines side by side, like a tile's columns
    for (int32_t round = 0; round < 200; ++round) {
        const int32_t len = lengths[round % std::size(lengths)];
        const int32_t lineCount = Uniform(1, kBatchLines);
        ResampleBatch batch(len + Uniform(0, 3));
        std::vector<uint8_t> samples(static_cast<size_t>(kStep) * len + kBatchSampleTail);
        for (uint8_t& sample : samples) sample = static_cast<uint8_t>(Uniform(0, 255));
        const std::vector<uint8_t> initial(samples.size() - kBatchSampleTail, 0xA5);
        std::vector<uint8_t> reference = initial;
        std::vector<uint8_t> fast = initial;
        bool referenceFailed = false;
        int64_t firstSample[kBatchLines];
        uint8_t* destinations[kBatchLines];
        for (int32_t i = 0; i < lineCount; ++i) {
            // Steps of 0 .. 2 pixels, now and then one back or a big leap.
            double* map = batch.Map(i, len);
            double position = Uniform(-3, 1) + Uniform(0, 99) / 100.0;
            for (int32_t x = 0; x < len; ++x) {
                map[x] = position;
                const int32_t kind = Uniform(0, 19);
                position += kind == 0   ? -1.5
                            : kind == 1 ? 2.0 * len
                            : kind == 2 ? 0.0
                                        : Uniform(1, 200) / 100.0;
            }
            map[len] = len;
            firstSample[i] = 3 * i;
            destinations[i] = &fast[3 * static_cast<size_t>(i)];
            std::vector<double> inpos(static_cast<size_t>(len) + 1);
            try {
                MapToInputPositions(map, len, inpos.data());
                ResamplePixelsAlongPositions(&samples[3 * static_cast<size_t>(i)],
                                             &reference[3 * static_cast<size_t>(i)], len, kStep,
                                             inpos.data());
            } catch (const WarpFailure&) {
                referenceFailed = true;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        bool fastFailed = false;
        try {
            batch.Resample(samples.data(), firstSample, destinations, lineCount, len, kStep);
        } catch (const WarpFailure&) {
            fastFailed = true;
        }
        ASSERT_EQ(fastFailed, referenceFailed);
        if (!referenceFailed) {
            EXPECT_TRUE(fast == reference);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SimdTargets, FastKernelTest,
                         ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                             return std::string(hwy::TargetName(info.param));
                         });

}  // namespace
}  // namespace kavrell

#include "engine/mesh_warp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "engine/parallel_bands.h"
#include "engine/scanline.h"
#include "engine/scanline_batch.h"
#include "engine/warp_failure.h"
#include "engine/warp_kernel.h"
#include "platform/bitmap.h"

namespace kavrell {
namespace {

size_t Product(int32_t a, int32_t b) { return static_cast<size_t>(a) * static_cast<size_t>(b); }

bool HasNodes(const MeshCoords& mesh) {
    const size_t nodes = Product(mesh.Cols, mesh.Rows);
    return mesh.Cols >= 2 && mesh.Rows >= 2 && mesh.X.size() == nodes && mesh.Y.size() == nodes;
}

// The chosen curve through one set of knots: linear, or Catmull-Rom with
// the linear curve wherever Catmull-Rom refuses; the fast kernel evaluates
// the pieces of either in SIMD.
void FitCurve(const double* knots, const double* values, int32_t knotCount, const double* positions,
              double* output, int32_t count, bool linear) {
    const bool fast = CurrentWarpKernel() == WarpKernel::Fast;
    if (linear || !InterpolateCatmullRom(knots, values, knotCount, positions, output, count,
                                         fast ? EvaluateCubicRunSimd : EvaluateCubicRun)) {
        InterpolateLinear(knots, values, knotCount, positions, output, count,
                          fast ? EvaluateLinearRunSimd : EvaluateLinearRun);
    }
}

// Columns the fast vertical pass copies out together: a tile's rows are
// read and written whole, instead of one page per pixel of every column.
constexpr int32_t kColumnsPerTile = 32;

// One row of a tile: a copy of a known size for a whole tile, which the
// compiler makes inline, and a general one for the narrower last tile.
void CopyTileRow(const uint8_t* from, size_t bytes, uint8_t* to) {
    constexpr size_t kWholeRow = 3 * static_cast<size_t>(kColumnsPerTile);
    if (bytes == kWholeRow) {
        std::memcpy(to, from, kWholeRow);
    } else {
        std::memcpy(to, from, bytes);
    }
}

// The working room of one band of pixel lines: the knots and values of a
// mesh line, the map along the pixel line with its closing entry, the input
// positions, and for the fast kernel the batch of lines resampled together,
// the rows of a batch of the horizontal pass and the tiles of the vertical
// pass.
struct LineScratch {
    LineScratch(int32_t longerSide, int32_t meshLine)
        : knots(static_cast<size_t>(meshLine)),
          values(knots.size()),
          map(static_cast<size_t>(longerSide) + 1),
          inpos(map.size()),
          batch(longerSide),
          batchRows(kBatchLines * BatchRowBytes(longerSide) + kBatchSampleTail),
          tileIn(3 * static_cast<size_t>(kColumnsPerTile) * static_cast<size_t>(longerSide) +
                 kBatchSampleTail),
          tileOut(tileIn.size()) {}

    static size_t BatchRowBytes(int32_t width) { return 3 * static_cast<size_t>(width); }

    std::vector<double> knots, values;
    std::vector<double> map, inpos;
    ResampleBatch batch;
    std::vector<uint8_t> batchRows;
    // A tile of pixel columns, row after row, before and after the vertical pass.
    std::vector<uint8_t> tileIn, tileOut;
};

}  // namespace

// Everything the warps of one size work in, made once so that nothing is
// allocated per warp or per line.
struct MeshWarper::Tables {
    Tables(int32_t width, int32_t height, int32_t cols, int32_t rows)
        : width(width),
          height(height),
          cols(cols),
          rows(rows),
          positions(static_cast<size_t>(std::max(width, height))),
          imageColumns(Product(height, cols)),
          targetColumns(imageColumns.size()),
          imageRows(Product(rows, width)),
          targetRows(imageRows.size()),
          intermediate(width, height) {
        for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<double>(i);
    }

    // Room for as many bands as the warp threads make.
    void MakeBandScratch() {
        while (static_cast<int32_t>(scratch.size()) < WarpThreadCount()) {
            scratch.emplace_back(std::max(width, height), std::max(cols, rows));
        }
    }

    int32_t width, height, cols, rows;
    std::vector<double> positions;  // 0, 1, 2, ... along a pixel line
    // Entry (y, c) at y * cols + c: the x at which mesh column c crosses
    // pixel row y, for the image's own mesh and for the target mesh.
    std::vector<double> imageColumns, targetColumns;
    // Entry (r, x) at r * width + x: the y at which mesh row r crosses pixel
    // column x.
    std::vector<double> imageRows, targetRows;
    Bitmap intermediate;               // the image after the horizontal pass
    std::vector<LineScratch> scratch;  // one per band; the first also for the mesh lines
};

namespace {

using Tables = MeshWarper::Tables;

// Every mesh column read as a curve x(y) through its nodes, evaluated at
// every pixel row.
void FillColumnCrossings(const MeshCoords& mesh, bool linear, Tables& tables,
                         std::vector<double>& crossings) {
    LineScratch& line = tables.scratch.front();
    for (int32_t c = 0; c < mesh.Cols; ++c) {
        for (int32_t r = 0; r < mesh.Rows; ++r) {
            line.knots[r] = mesh.Y[mesh.Index(c, r)];
            line.values[r] = mesh.X[mesh.Index(c, r)];
        }
        FitCurve(line.knots.data(), line.values.data(), mesh.Rows, tables.positions.data(), line.map.data(),
                 tables.height, linear);
        for (int32_t y = 0; y < tables.height; ++y) crossings[Product(y, mesh.Cols) + c] = line.map[y];
    }
}

// Every mesh row read as a curve y(x) through its nodes, evaluated at every
// pixel column.
void FillRowCrossings(const MeshCoords& mesh, bool linear, Tables& tables, std::vector<double>& crossings) {
    for (int32_t r = 0; r < mesh.Rows; ++r) {
        const size_t first = mesh.Index(0, r);
        FitCurve(&mesh.X[first], &mesh.Y[first], mesh.Cols, tables.positions.data(),
                 &crossings[Product(r, tables.width)], tables.width, linear);
    }
}

// One pixel line moved along the curve that carries the image mesh's
// crossings onto the target mesh's, closed by map[len] = len.
void ResampleLineAlongCrossings(const uint8_t* source, uint8_t* destination, int32_t len, int32_t step,
                                const double* imageCrossings, const double* targetCrossings,
                                int32_t knotCount, bool linear, const Tables& tables, LineScratch& line) {
    FitCurve(imageCrossings, targetCrossings, knotCount, tables.positions.data(), line.map.data(), len,
             linear);
    line.map[len] = len;
    MapToInputPositions(line.map.data(), len, line.inpos.data());
    ResamplePixelsAlongPositions(source, destination, len, step, line.inpos.data());
}

// First pass: every pixel row stretched horizontally. Rows lie bottom-up,
// so row y starts (height - 1 - y) strides above the last-row pointer.
void WarpRows(const uint8_t* image, bool linear, Tables& tables) {
    const int32_t width = tables.width;
    const int32_t height = tables.height;
    const int32_t cols = tables.cols;
    const ptrdiff_t stride = RowStrideFor(width);
    uint8_t* intermediate = tables.intermediate.LastRow();
    ForEachNumberedBand(height, [&](int32_t band, int32_t firstRow, int32_t endRow) {
        LineScratch& line = tables.scratch[static_cast<size_t>(band)];
        for (int32_t y = firstRow; y < endRow; ++y) {
            const size_t row = Product(y, cols);
            const ptrdiff_t offset = (height - 1 - y) * stride;
            ResampleLineAlongCrossings(image + offset, intermediate + offset, width, 3,
                                       &tables.imageColumns[row], &tables.targetColumns[row], cols, linear,
                                       tables, line);
        }
    });
}

// The map of one pixel line as line i of the batch.
void FillBatchMap(int32_t i, int32_t len, const double* imageCrossings, const double* targetCrossings,
                  int32_t knotCount, bool linear, const Tables& tables, LineScratch& line) {
    double* map = line.batch.Map(i, len);
    FitCurve(imageCrossings, targetCrossings, knotCount, tables.positions.data(), map, len, linear);
    map[len] = len;
}

// The first pass of the fast kernel: the same lines and arithmetic, a batch
// of rows resampled at once (copied out, so that every sample can be read
// as 8 bytes).
void WarpRowBatches(const uint8_t* image, bool linear, Tables& tables) {
    const int32_t width = tables.width;
    const int32_t height = tables.height;
    const int32_t cols = tables.cols;
    const ptrdiff_t stride = RowStrideFor(width);
    const size_t rowBytes = LineScratch::BatchRowBytes(width);
    uint8_t* intermediate = tables.intermediate.LastRow();
    ForEachNumberedBand(height, [&](int32_t band, int32_t firstRow, int32_t endRow) {
        LineScratch& line = tables.scratch[static_cast<size_t>(band)];
        int64_t firstSample[kBatchLines];
        uint8_t* destinations[kBatchLines];
        for (int32_t y0 = firstRow; y0 < endRow; y0 += kBatchLines) {
            const int32_t count = std::min(kBatchLines, endRow - y0);
            for (int32_t i = 0; i < count; ++i) {
                const int32_t y = y0 + i;
                const size_t row = Product(y, cols);
                const ptrdiff_t offset = (height - 1 - y) * stride;
                FillBatchMap(i, width, &tables.imageColumns[row], &tables.targetColumns[row], cols, linear,
                             tables, line);
                firstSample[i] = static_cast<int64_t>(i * rowBytes);
                std::memcpy(&line.batchRows[i * rowBytes], image + offset, rowBytes);
                destinations[i] = intermediate + offset;
            }
            line.batch.Resample(line.batchRows.data(), firstSample, destinations, count, width, 3);
        }
    });
}

// The crossings of pixel column x with the mesh rows, image mesh and target
// mesh, copied out of the row tables.
void CopyColumnKnots(int32_t x, const Tables& tables, LineScratch& line) {
    for (int32_t r = 0; r < tables.rows; ++r) {
        line.knots[r] = tables.imageRows[Product(r, tables.width) + x];
        line.values[r] = tables.targetRows[Product(r, tables.width) + x];
    }
}

// Second pass: every pixel column stretched vertically, from its top pixel
// (the highest address) one stride down per row.
void WarpColumns(uint8_t* output, bool linear, Tables& tables) {
    const int32_t height = tables.height;
    const int32_t stride = RowStrideFor(tables.width);
    const uint8_t* intermediate = tables.intermediate.LastRow();
    ForEachNumberedBand(tables.width, [&](int32_t band, int32_t firstColumn, int32_t endColumn) {
        LineScratch& line = tables.scratch[static_cast<size_t>(band)];
        for (int32_t x = firstColumn; x < endColumn; ++x) {
            CopyColumnKnots(x, tables, line);
            const ptrdiff_t top = static_cast<ptrdiff_t>(height - 1) * stride + 3 * static_cast<ptrdiff_t>(x);
            ResampleLineAlongCrossings(intermediate + top, output + top, height, -stride, line.knots.data(),
                                       line.values.data(), tables.rows, linear, tables, line);
        }
    });
}

// The second pass of the fast kernel: the same lines and arithmetic, in
// tiles of columns whose rows are copied whole out of the intermediate image
// and back into the output. A tile stays in cache and spans few pages, where
// a column of the image touches a page per pixel. The resampler sees the
// same samples in the same order.
void WarpColumnTiles(uint8_t* output, bool linear, Tables& tables) {
    const int32_t height = tables.height;
    const ptrdiff_t stride = RowStrideFor(tables.width);
    const uint8_t* intermediate = tables.intermediate.LastRow();
    ForEachNumberedBand(tables.width, [&](int32_t band, int32_t firstColumn, int32_t endColumn) {
        LineScratch& line = tables.scratch[static_cast<size_t>(band)];
        for (int32_t x0 = firstColumn; x0 < endColumn; x0 += kColumnsPerTile) {
            const int32_t columns = std::min(kColumnsPerTile, endColumn - x0);
            const size_t tileRow = 3 * static_cast<size_t>(columns);
            // Tile row y holds image row y from the top; the pass walks down from it.
            for (int32_t y = 0; y < height; ++y) {
                const uint8_t* pixels =
                    intermediate + (height - 1 - y) * stride + 3 * static_cast<ptrdiff_t>(x0);
                CopyTileRow(pixels, tileRow, &line.tileIn[y * tileRow]);
            }
            for (int32_t c0 = 0; c0 < columns; c0 += kBatchLines) {
                const int32_t count = std::min(kBatchLines, columns - c0);
                int64_t firstSample[kBatchLines];
                uint8_t* destinations[kBatchLines];
                for (int32_t i = 0; i < count; ++i) {
                    const int32_t c = c0 + i;
                    CopyColumnKnots(x0 + c, tables, line);
                    FillBatchMap(i, height, line.knots.data(), line.values.data(), tables.rows, linear,
                                 tables, line);
                    firstSample[i] = 3 * c;
                    destinations[i] = &line.tileOut[3 * static_cast<size_t>(c)];
                }
                line.batch.Resample(line.tileIn.data(), firstSample, destinations, count, height,
                                    static_cast<int32_t>(tileRow));
            }
            for (int32_t y = 0; y < height; ++y) {
                uint8_t* pixels = output + (height - 1 - y) * stride + 3 * static_cast<ptrdiff_t>(x0);
                CopyTileRow(&line.tileOut[y * tileRow], tileRow, pixels);
            }
        }
    });
}

}  // namespace

MeshCoords::MeshCoords(int32_t cols, int32_t rows)
    : Cols(cols), Rows(rows), X(Product(cols, rows)), Y(Product(cols, rows)) {}

MeshCoords MeshFromNodes(const MeshNodes& nodes, int32_t meshCols, int32_t meshRows, double scale,
                         int32_t workWidth, int32_t workHeight) {
    MeshCoords mesh(meshCols + 2, meshRows + 2);
    for (int32_t r = 0; r < mesh.Rows; ++r) {
        for (int32_t c = 0; c < mesh.Cols; ++c) {
            const Point32& node = nodes[c][r];
            const size_t k = mesh.Index(c, r);
            mesh.X[k] = c == mesh.Cols - 1 ? workWidth - 1 : node.x * scale;
            mesh.Y[k] = r == mesh.Rows - 1 ? workHeight - 1 : node.y * scale;
        }
    }
    return mesh;
}

void BlendMeshes(const MeshCoords& source, const MeshCoords& destination, double w, double t,
                 MeshCoords& blended) {
    const long double sourceShare = w;
    const long double destinationShare = t;
    const size_t count = std::min({blended.X.size(), source.X.size(), destination.X.size()});
    for (size_t k = 0; k < count; ++k) {
        blended.X[k] = static_cast<double>(source.X[k] * sourceShare + destination.X[k] * destinationShare);
        blended.Y[k] = static_cast<double>(source.Y[k] * sourceShare + destination.Y[k] * destinationShare);
    }
}

MeshWarper::MeshWarper(int32_t width, int32_t height, int32_t cols, int32_t rows)
    : tables_(std::make_unique<Tables>(width, height, cols, rows)) {}

MeshWarper::~MeshWarper() = default;

void MeshWarper::Warp(const uint8_t* image, uint8_t* output, const MeshCoords& imageMesh,
                      const MeshCoords& targetMesh, bool linear) {
    Tables& tables = *tables_;
    if (tables.width < 1 || tables.height < 1 || imageMesh.Cols != tables.cols ||
        imageMesh.Rows != tables.rows || !HasNodes(imageMesh) || targetMesh.Cols != tables.cols ||
        targetMesh.Rows != tables.rows || !HasNodes(targetMesh)) {
        return;
    }
    tables.MakeBandScratch();
    const bool fast = CurrentWarpKernel() == WarpKernel::Fast;

    FillColumnCrossings(imageMesh, linear, tables, tables.imageColumns);
    FillColumnCrossings(targetMesh, linear, tables, tables.targetColumns);
    if (fast) {
        WarpRowBatches(image, linear, tables);
    } else {
        WarpRows(image, linear, tables);
    }

    FillRowCrossings(imageMesh, linear, tables, tables.imageRows);
    FillRowCrossings(targetMesh, linear, tables, tables.targetRows);
    if (fast) {
        WarpColumnTiles(output, linear, tables);
    } else {
        WarpColumns(output, linear, tables);
    }
}

void MeshWarpImage(const uint8_t* image, uint8_t* output, int32_t height, int32_t width,
                   const MeshCoords& imageMesh, const MeshCoords& targetMesh, bool linear) {
    if (width < 1 || height < 1 || !HasNodes(imageMesh)) return;
    std::optional<MeshWarper> warper;
    try {
        warper.emplace(width, height, imageMesh.Cols, imageMesh.Rows);
    } catch (const std::bad_alloc&) {
        return;  // the frame keeps what the output held
    }
    warper->Warp(image, output, imageMesh, targetMesh, linear);
}

}  // namespace kavrell

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/control_points.h"

namespace kavrell {

// Neighbouring nodes closer than this along a mesh row (in x) or a mesh
// column (in y) count as a fold: the warp needs their order strictly
// increasing, and Catmull-Rom curves need a pixel of room before the border.
inline constexpr int32_t MinNodeGap = 2;

// Where a node grid folds: node [column][row] and the next node along its
// mesh row (alongRow) or its mesh column.
struct MeshFold {
    bool alongRow;
    int32_t column;
    int32_t row;
};

// The first fold of a grid of cols x rows interior nodes, border included,
// in NodeIndex order, or none: every mesh row must run left to right and
// every mesh column top to bottom, neighbours at least MinNodeGap apart.
std::optional<MeshFold> FindFold(const std::vector<Point32>& nodes, int32_t cols, int32_t rows);

}  // namespace kavrell

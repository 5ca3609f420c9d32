// Meshes from the landmarks of the two shipped portraits, and the fold check.

#include "faces/face_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "faces/face_error.h"
#include "faces/mesh_folds.h"
#include "morph/mesh_lattice.h"
#include "portraits.h"

namespace kavrell::test {
namespace {

// The source node nearest to a point.
size_t NearestNode(const FaceMesh& mesh, ImagePoint point) {
    size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < mesh.src.size(); ++k) {
        const double distance = std::hypot(mesh.src[k].x - point.x, mesh.src[k].y - point.y);
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

// Both ways between the portraits: the source grid is the editor's lattice,
// the border stays, nothing folds, and the nodes at the eyes and the mouth
// move as those features do from one face to the other.
TEST(FaceMeshTest, NodesAtTheFeaturesFollowThemWithoutFolds) {
    const FaceLandmarks* faces[] = {&AstronautFace(), &HopperFace()};
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE(from == 0 ? "astronaut to hopper" : "hopper to astronaut");
        const FaceLandmarks& src = *faces[from];
        const FaceLandmarks& dst = *faces[1 - from];
        const FaceMesh mesh = FaceMeshFor(src, dst, kPortraitWidth, kPortraitHeight);
        EXPECT_EQ(mesh.strength, 1.0);
        EXPECT_EQ(mesh.src, MeshLattice(kPortraitWidth, kPortraitHeight, mesh.cols, mesh.rows));
        ASSERT_EQ(mesh.dst.size(), mesh.src.size());
        for (int32_t i = 0; i <= mesh.cols + 1; ++i) {
            for (int32_t j = 0; j <= mesh.rows + 1; ++j) {
                if (IsBorderNode(i, j, mesh.cols, mesh.rows)) {
                    EXPECT_EQ(mesh.dst[NodeIndex(i, j, mesh.rows)], mesh.src[NodeIndex(i, j, mesh.rows)]);
                }
            }
        }
        EXPECT_FALSE(FindFold(mesh.dst, mesh.cols, mesh.rows));

        // A node near a feature lands beside the feature's partner as it
        // lay beside the feature, the offset scaled as the faces differ in
        // size (measured between the eyes); within a fifth of the lattice
        // step, where the features move several steps between these faces.
        const double scale = Distance(FeatureCentre(dst, RightEye), FeatureCentre(dst, LeftEye)) /
                             Distance(FeatureCentre(src, RightEye), FeatureCentre(src, LeftEye));
        const double step = static_cast<double>(kPortraitWidth) / (mesh.cols + 1);
        for (const FaceFeature& feature : {RightEye, LeftEye, OuterLips}) {
            const ImagePoint before = FeatureCentre(src, feature);
            const ImagePoint after = FeatureCentre(dst, feature);
            const size_t node = NearestNode(mesh, before);
            EXPECT_NEAR(mesh.dst[node].x, after.x + scale * (mesh.src[node].x - before.x), step / 5)
                << "feature " << feature.first;
            EXPECT_NEAR(mesh.dst[node].y, after.y + scale * (mesh.src[node].y - before.y), step / 5)
                << "feature " << feature.first;
        }
    }
}

// A face turned upside down would fold a mesh that followed it fully: the
// mesh follows it only as far as it stays unfolded.
TEST(FaceMeshTest, FollowsAFaceThatWouldFoldItOnlyPartWay) {
    const FaceLandmarks& src = AstronautFace();
    FaceLandmarks turned = src;
    const ImagePoint centre = FeatureCentre(src, {0, LandmarkCount, false});
    for (Point32& point : turned.points) {
        point = {static_cast<int32_t>(std::lround(2 * centre.x - point.x)),
                 static_cast<int32_t>(std::lround(2 * centre.y - point.y))};
    }
    const FaceMesh mesh = FaceMeshFor(src, turned, kPortraitWidth, kPortraitHeight);
    EXPECT_GT(mesh.strength, 0.0);
    EXPECT_LT(mesh.strength, 0.5);
    EXPECT_FALSE(FindFold(mesh.dst, mesh.cols, mesh.rows));
    EXPECT_NE(mesh.dst, mesh.src);
}

TEST(FaceMeshTest, RefusesAnImageTooSmallForALattice) {
    try {
        FaceMeshFor(AstronautFace(), HopperFace(), 4, 4);
        FAIL() << "no error";
    } catch (const FaceError& error) {
        EXPECT_EQ(error.kind(), FaceError::Kind::Unmatched);
    }
}

// One node of a 2 x 2 lattice over 30 x 30 (nodes at 0, 10, 20, 29) moved.
TEST(FindFoldTest, FindsNeighboursOutOfOrderAlongRowsAndColumns) {
    const struct {
        Point32 node11;  // new position of node [1][1], at (10, 10) in the lattice
        std::optional<MeshFold> fold;
    } cases[] = {
        {{10, 10}, std::nullopt},          {{18, 12}, std::nullopt},  // 2 pixels before node [2][1]
        {{19, 10}, MeshFold{true, 1, 1}},                             // 1 pixel before node [2][1]
        {{25, 10}, MeshFold{true, 1, 1}},                             // past it
        {{1, 10}, MeshFold{true, 0, 1}},                              // onto the left border
        {{10, 19}, MeshFold{false, 1, 1}},                            // onto node [1][2]
        {{10, -4}, MeshFold{false, 1, 0}},                            // above the top border
    };
    for (const auto& c : cases) {
        std::vector<Point32> nodes = MeshLattice(30, 30, 2, 2);
        nodes[NodeIndex(1, 1, 2)] = c.node11;
        const std::optional<MeshFold> fold = FindFold(nodes, 2, 2);
        SCOPED_TRACE(testing::Message() << "node [1][1] at " << c.node11.x << ", " << c.node11.y);
        ASSERT_EQ(fold.has_value(), c.fold.has_value());
        if (!fold) continue;
        EXPECT_EQ(fold->alongRow, c.fold->alongRow);
        EXPECT_EQ(fold->column, c.fold->column);
        EXPECT_EQ(fold->row, c.fold->row);
    }
}

}  // namespace
}  // namespace kavrell::test

// Field lines from the landmarks of the two shipped portraits.

#include "faces/face_field_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "morph/warp_state.h"
#include "portraits.h"

namespace kavrell::test {
namespace {

using Polyline = std::vector<Point32>;

// The polylines of a slot list, checking that breaks only separate them.
std::vector<Polyline> Polylines(const std::vector<Point32>& slots) {
    std::vector<Polyline> polylines(1);
    for (const Point32& slot : slots) {
        if (HoldsPoint(slot)) {
            polylines.back().push_back(slot);
        } else {
            EXPECT_FALSE(polylines.back().empty()) << "a break that separates nothing";
            polylines.emplace_back();
        }
    }
    return polylines;
}

bool IsLandmarkOf(const FaceLandmarks& face, const FaceFeature& feature, const Point32& point) {
    const auto first = face.points.begin() + feature.first;
    return std::find(first, first + feature.count, point) != first + feature.count;
}

TEST(FaceFieldLinesTest, OnePolylinePerFeatureInBothImagesThenTheBorder) {
    const FaceLandmarks& src = AstronautFace();
    const FaceLandmarks& dst = HopperFace();
    const FaceFieldLines lines = FaceFieldLinesFor(src, dst, kPortraitWidth, kPortraitHeight);
    ASSERT_EQ(lines.src.size(), lines.dst.size());
    EXPECT_LE(lines.src.size(), static_cast<size_t>(MaxFieldPoints));
    for (size_t k = 0; k < lines.src.size(); ++k) {
        EXPECT_EQ(HoldsPoint(lines.src[k]), HoldsPoint(lines.dst[k])) << "slot " << k;
    }
    const std::vector<Polyline> srcLines = Polylines(lines.src);
    const std::vector<Polyline> dstLines = Polylines(lines.dst);
    ASSERT_EQ(srcLines.size(), FaceFeatures.size() + 1);

    for (size_t n = 0; n < FaceFeatures.size(); ++n) {
        const FaceFeature& feature = FaceFeatures[n];
        SCOPED_TRACE("feature from landmark " + std::to_string(feature.first));
        const Polyline& s = srcLines[n];
        const Polyline& d = dstLines[n];
        // Nothing of these portraits' features lies close enough to drop.
        ASSERT_EQ(s.size(), static_cast<size_t>(feature.count + (feature.closed ? 1 : 0)));
        for (size_t k = 0; k < s.size(); ++k) {
            EXPECT_TRUE(IsLandmarkOf(src, feature, s[k])) << "point " << k;
            EXPECT_TRUE(IsLandmarkOf(dst, feature, d[k])) << "point " << k;
        }
        if (feature.closed) {
            EXPECT_EQ(s.front(), s.back());
            EXPECT_EQ(d.front(), d.back());
        }
    }

    const Polyline& border = srcLines.back();
    EXPECT_EQ(border, dstLines.back()) << "the border stays put";
    EXPECT_EQ(border.front(), (Point32{0, 0}));
    EXPECT_EQ(border.back(), (Point32{0, 0}));
    for (const Point32 corner :
         {Point32{kPortraitWidth - 1, 0}, Point32{kPortraitWidth - 1, kPortraitHeight - 1},
          Point32{0, kPortraitHeight - 1}}) {
        EXPECT_NE(std::find(border.begin(), border.end(), corner), border.end());
    }
    for (const Point32& point : border) {
        EXPECT_TRUE(point.x == 0 || point.x == kPortraitWidth - 1 || point.y == 0 ||
                    point.y == kPortraitHeight - 1);
    }
    EXPECT_EQ(border.size(), static_cast<size_t>(4 * BorderLinesPerSide + 1));
}

// A line of less than MinLineLength in either image could shrink to a
// point while it is interpolated: its end is left out of both images.
TEST(FaceFieldLinesTest, LeavesOutAPointTooCloseToThePreviousInEitherImage) {
    const FaceLandmarks& src = AstronautFace();
    FaceLandmarks dst = HopperFace();
    dst.points[1] = {dst.points[0].x + 1, dst.points[0].y - 1};
    const FaceFieldLines lines = FaceFieldLinesFor(src, dst, kPortraitWidth, kPortraitHeight);
    const Polyline srcJaw = Polylines(lines.src)[0];
    const Polyline dstJaw = Polylines(lines.dst)[0];
    ASSERT_EQ(srcJaw.size(), static_cast<size_t>(Jaw.count - 1));
    ASSERT_EQ(dstJaw.size(), srcJaw.size());
    EXPECT_EQ(srcJaw[1], src.points[2]);
    EXPECT_EQ(dstJaw[1], dst.points[2]);
    for (const std::vector<Point32>* slots : {&lines.src, &lines.dst}) {
        for (const Polyline& polyline : Polylines(*slots)) {
            for (size_t k = 1; k < polyline.size(); ++k) {
                EXPECT_GE(std::max(std::abs(polyline[k].x - polyline[k - 1].x),
                                   std::abs(polyline[k].y - polyline[k - 1].y)),
                          MinLineLength);
            }
        }
    }
}

}  // namespace
}  // namespace kavrell::test

#pragma once

#include <array>
#include <cstdint>

#include "engine/control_points.h"

namespace kavrell {

// The 68 points of the iBUG 300-W markup that dlib's model places, in image
// pixels (x from the left, y from the top).
inline constexpr int32_t LandmarkCount = 68;

// Where the detector saw the face, in image pixels; right and bottom are
// inclusive.
struct FaceBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    int64_t Area() const { return int64_t{Width()} * int64_t{Height()}; }
};

struct FaceLandmarks {
    FaceBox box;
    std::array<Point32, LandmarkCount> points;
};

// A feature of the markup: a run of consecutive landmarks, closed when its
// last point joins its first. Right and left are the person's own, so the
// right eye is the one on the image's left.
struct FaceFeature {
    int32_t first;
    int32_t count;
    bool closed;
};

inline constexpr FaceFeature Jaw{0, 17, false};
inline constexpr FaceFeature RightBrow{17, 5, false};
inline constexpr FaceFeature LeftBrow{22, 5, false};
inline constexpr FaceFeature NoseBridge{27, 4, false};
inline constexpr FaceFeature NoseBase{31, 5, false};
inline constexpr FaceFeature RightEye{36, 6, true};
inline constexpr FaceFeature LeftEye{42, 6, true};
inline constexpr FaceFeature OuterLips{48, 12, true};
inline constexpr FaceFeature InnerLips{60, 8, true};

// Every feature once, together all 68 landmarks.
inline constexpr std::array<FaceFeature, 9> FaceFeatures{Jaw,      RightBrow, LeftBrow,  NoseBridge, NoseBase,
                                                         RightEye, LeftEye,   OuterLips, InnerLips};

// A position with a fraction, such as the centre of a feature.
struct ImagePoint {
    double x;
    double y;
};

// The mean of a feature's landmarks: for an eye, its centre.
ImagePoint FeatureCentre(const FaceLandmarks& face, const FaceFeature& feature);

}  // namespace kavrell

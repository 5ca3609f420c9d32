#pragma once

#include <cstdint>
#include <string>

#include "faces/face_detector.h"
#include "faces/face_landmarks.h"
#include "platform/bitmap.h"

namespace kavrell::test {

// The size of both shipped portraits.
inline constexpr int32_t kPortraitWidth = 360;
inline constexpr int32_t kPortraitHeight = 400;

// A PNG file below examples/, such as "faces/astronaut.png".
Bitmap ReadExample(const std::string& name);

// left and right side by side on a white ground as tall as the taller one,
// both from the top.
Bitmap SideBySide(const Bitmap& left, const Bitmap& right);

// One detector with Debian's model for the whole test program: the model
// takes about a second to load.
FaceDetector& SharedDetector();

// The one face of a shipped portrait.
const FaceLandmarks& AstronautFace();
const FaceLandmarks& HopperFace();

// How far apart two points are, in pixels.
double Distance(ImagePoint a, ImagePoint b);

}  // namespace kavrell::test

#include "portraits.h"

#include <dlib/image_io.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "faces/face_model_path.h"

namespace kavrell::test {
namespace {

FaceLandmarks OnlyFace(const std::string& name) {
    const std::vector<FaceLandmarks> faces = SharedDetector().FindFaces(ReadExample(name));
    if (faces.size() != 1) throw std::runtime_error(name + ": not exactly one face found");
    return faces[0];
}

}  // namespace

Bitmap ReadExample(const std::string& name) {
    dlib::array2d<dlib::rgb_pixel> image;
    dlib::load_png(image, std::string(KAVRELL_EXAMPLES_DIR) + "/" + name);
    Bitmap bitmap(static_cast<int32_t>(image.nc()), static_cast<int32_t>(image.nr()));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const dlib::rgb_pixel& pixel = image[y][x];
            uint8_t* to = bitmap.Pixel(x, y);
            to[0] = pixel.red;
            to[1] = pixel.green;
            to[2] = pixel.blue;
        }
    }
    return bitmap;
}

Bitmap SideBySide(const Bitmap& left, const Bitmap& right) {
    Bitmap both(left.Width() + right.Width(), std::max(left.Height(), right.Height()));
    for (int32_t y = 0; y < both.Height(); ++y) {
        for (int32_t x = 0; x < both.Width(); ++x) {
            const Bitmap& from = x < left.Width() ? left : right;
            const int32_t fromX = x < left.Width() ? x : x - left.Width();
            uint8_t* to = both.Pixel(x, y);
            if (y >= from.Height()) {
                std::fill(to, to + 3, uint8_t{255});
            } else {
                std::copy(from.Pixel(fromX, y), from.Pixel(fromX, y) + 3, to);
            }
        }
    }
    return both;
}

FaceDetector& SharedDetector() {
    static FaceDetector detector(DebianFaceModel);
    return detector;
}

const FaceLandmarks& AstronautFace() {
    static const FaceLandmarks face = OnlyFace("faces/astronaut.png");
    return face;
}

const FaceLandmarks& HopperFace() {
    static const FaceLandmarks face = OnlyFace("faces/hopper.png");
    return face;
}

double Distance(ImagePoint a, ImagePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace kavrell::test

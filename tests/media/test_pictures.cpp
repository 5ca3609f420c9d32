#include "test_pictures.h"

#include <webp/decode.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace kavrell::test {

Bitmap LoadPhoto(const std::string& name) {
    const std::string path = std::string(KAVRELL_MEDIA_FIXTURES) + "/" + name + ".webp";
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int width = 0, height = 0;
    uint8_t* pixels = WebPDecodeRGB(bytes.data(), bytes.size(), &width, &height);
    if (!pixels) throw std::runtime_error("cannot decode " + path);
    Bitmap photo(width, height);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(photo.ScanLine(y), pixels + static_cast<size_t>(3 * width) * y,
                    3 * static_cast<size_t>(width));
    }
    WebPFree(pixels);
    return photo;
}

Bitmap Blend(const Bitmap& a, const Bitmap& b, double t) {
    Bitmap blend(a.Width(), a.Height());
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < 3 * a.Width(); ++x) {
            blend.ScanLine(y)[x] =
                static_cast<uint8_t>(std::lround((1 - t) * a.ScanLine(y)[x] + t * b.ScanLine(y)[x]));
        }
    }
    return blend;
}

std::vector<Bitmap> MorphFrames(const Bitmap& a, const Bitmap& b, size_t count) {
    std::vector<Bitmap> frames;
    for (size_t i = 0; i < count; ++i) frames.push_back(Blend(a, b, static_cast<double>(i) / (count - 1)));
    return frames;
}

std::vector<Bitmap> PhotoMorph(size_t count) {
    return MorphFrames(LoadPhoto("chelsea"), LoadPhoto("coffee"), count);
}

Bitmap Crop(const Bitmap& picture, int32_t width, int32_t height) {
    Bitmap part(width, height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(part.ScanLine(y), picture.ScanLine(y), 3 * size_t(width));
    return part;
}

double Psnr(const Bitmap& truth, const Bitmap& decoded) {
    double squares = 0;
    for (int32_t y = 0; y < truth.Height(); ++y) {
        for (int32_t x = 0; x < 3 * truth.Width(); ++x) {
            const double difference = double(truth.ScanLine(y)[x]) - decoded.ScanLine(y)[x];
            squares += difference * difference;
        }
    }
    if (squares == 0) return 99;
    const double mean = squares / (3.0 * truth.Width() * truth.Height());
    return 10 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace kavrell::test

#include "cli/destination_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "cli/cli_error.h"
#include "platform/image_processor.h"

namespace kavrell::cli {
namespace {

// a x b / c rounded to the nearest whole pixel, at least one.
int32_t ScaledSide(int32_t a, int32_t b, int32_t c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int32_t>(std::max<int64_t>(1, (product + c / 2) / c));
}

// True when image is wider, for its height, than other.
bool IsWider(const Bitmap& image, const Bitmap& other) {
    return static_cast<int64_t>(image.Width()) * other.Height() >
           static_cast<int64_t>(other.Width()) * image.Height();
}

struct BoxSize {
    int32_t width;
    int32_t height;
};

// The largest box of shape's aspect ratio inside outer, in whole pixels: it
// spans outer's width when shape is the wider, else outer's height.
BoxSize LargestBoxInside(const Bitmap& outer, const Bitmap& shape) {
    if (IsWider(shape, outer))
        return {outer.Width(), ScaledSide(outer.Width(), shape.Height(), shape.Width())};
    return {ScaledSide(outer.Height(), shape.Width(), shape.Height()), outer.Height()};
}

// Copies the area of from at (fromX, fromY) of width x height to into at
// (intoX, intoY).
void CopyArea(const Bitmap& from, int32_t fromX, int32_t fromY, Bitmap& into, int32_t intoX, int32_t intoY,
              int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(into.Pixel(intoX, intoY + y), from.Pixel(fromX, fromY + y),
                    3 * static_cast<size_t>(width));
    }
}

// The destination scaled to fit inside the source's size and centred on
// black: resampled once, here, so that padding never makes it larger than
// the source.
Bitmap Padded(const Bitmap& destination, const Bitmap& source) {
    const auto [width, height] = LargestBoxInside(source, destination);
    Bitmap scaled;
    ResampleTo(destination, scaled, width, height);
    Bitmap padded(source.Width(), source.Height());  // black
    CopyArea(scaled, 0, 0, padded, (source.Width() - width) / 2, (source.Height() - height) / 2, width,
             height);
    return padded;
}

// The largest centred area of the destination with the source's aspect ratio.
Bitmap Cropped(const Bitmap& destination, const Bitmap& source) {
    const auto [width, height] = LargestBoxInside(destination, source);
    Bitmap cropped(width, height);
    CopyArea(destination, (destination.Width() - width) / 2, (destination.Height() - height) / 2, cropped, 0,
             0, width, height);
    return cropped;
}

std::string SizeText(const Bitmap& image) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

// True when an image of width x height has the aspect ratio of one of
// sourceWidth x sourceHeight within one pixel: scaled to the source's width,
// its height differs from the source's by at most one pixel, or scaled to
// the source's height, its width does.
bool SameAspectRatio(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height) {
    // Scaled to the source's width, the height is height x sourceWidth /
    // width; it may differ from sourceHeight by one pixel (and likewise
    // across), without the division.
    const int64_t difference =
        std::llabs(static_cast<int64_t>(height) * sourceWidth - static_cast<int64_t>(sourceHeight) * width);
    return difference <= std::max(width, height);
}

}  // namespace

Bitmap FitDestination(const Bitmap& source, Bitmap destination, std::optional<DestinationFit> fit,
                      const std::string& path) {
    if (SameAspectRatio(source.Width(), source.Height(), destination.Width(), destination.Height()))
        return destination;
    if (!fit) {
        throw CliError(kExitBadInput, path, "DESTINATION",
                       "is " + SizeText(destination) + " pixels and SOURCE is " + SizeText(source) +
                           ": their aspect ratios differ; say how to fit it with --fit stretch (distorted), "
                           "--fit pad (black bars) or --fit crop (edges cut off)");
    }
    switch (*fit) {
    case DestinationFit::Stretch:
        return destination;
    case DestinationFit::Pad:
        return Padded(destination, source);
    case DestinationFit::Crop:
        return Cropped(destination, source);
    }
    return destination;
}

ImagePair ReadFittedPair(const std::string& sourcePath, const std::optional<std::string>& destinationPath,
                         std::optional<DestinationFit> fit) {
    ImagePair pair = ReadImagePair(sourcePath, destinationPath);
    if (pair.destination)
        pair.destination = FitDestination(pair.source, std::move(*pair.destination), fit, *destinationPath);
    return pair;
}

}  // namespace kavrell::cli

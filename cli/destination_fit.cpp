#include "cli/destination_fit.h"

#include <algorithm>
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

// True when the destination is wider, for its height, than the source.
bool IsWider(const Bitmap& destination, const Bitmap& source) {
    return static_cast<int64_t>(destination.Width()) * source.Height() >
           static_cast<int64_t>(source.Width()) * destination.Height();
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
    const bool wider = IsWider(destination, source);
    const int32_t width =
        wider ? source.Width() : ScaledSide(source.Height(), destination.Width(), destination.Height());
    const int32_t height =
        wider ? ScaledSide(source.Width(), destination.Height(), destination.Width()) : source.Height();
    Bitmap scaled;
    ResampleTo(destination, scaled, width, height);
    Bitmap padded(source.Width(), source.Height());  // black
    CopyArea(scaled, 0, 0, padded, (source.Width() - width) / 2, (source.Height() - height) / 2, width,
             height);
    return padded;
}

// The largest centred area of the destination with the source's aspect ratio.
Bitmap Cropped(const Bitmap& destination, const Bitmap& source) {
    const bool wider = IsWider(destination, source);
    const int32_t width =
        wider ? ScaledSide(destination.Height(), source.Width(), source.Height()) : destination.Width();
    const int32_t height =
        wider ? destination.Height() : ScaledSide(destination.Width(), source.Height(), source.Width());
    Bitmap cropped(width, height);
    CopyArea(destination, (destination.Width() - width) / 2, (destination.Height() - height) / 2, cropped, 0,
             0, width, height);
    return cropped;
}

std::string SizeText(const Bitmap& image) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

}  // namespace

bool SameAspectRatio(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height) {
    // Scaled to the source's width, the height is height x sourceWidth /
    // width; it may differ from sourceHeight by one pixel (and likewise
    // across), without the division.
    const int64_t difference =
        std::llabs(static_cast<int64_t>(height) * sourceWidth - static_cast<int64_t>(sourceHeight) * width);
    return difference <= std::max(width, height);
}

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

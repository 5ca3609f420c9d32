#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/image_pair.h"
#include "platform/bitmap.h"

namespace kavrell::cli {

// How a destination whose aspect ratio is not the source's is fitted to the
// source's size.
enum class DestinationFit {
    Stretch,  // resampled to the source's size as it is, distorted
    Pad,      // scaled to fit inside the source's size, centred on black bars
    Crop,     // its centre cut to the source's aspect ratio, then resampled
};

// True when an image of width x height has the aspect ratio of one of
// sourceWidth x sourceHeight within one pixel: scaled to the source's width,
// its height differs from the source's by at most one pixel, or scaled to
// the source's height, its width does.
bool SameAspectRatio(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height);

// The destination as the editor is to receive it (the editor resamples it to
// the source's size): unchanged when its aspect ratio is the source's or fit
// is Stretch; padded or cropped to the source's aspect ratio otherwise.
// Without a fit, a destination of another aspect ratio is refused with a
// CliError (status 2) on path that names both sizes and --fit.
Bitmap FitDestination(const Bitmap& source, Bitmap destination, std::optional<DestinationFit> fit,
                      const std::string& path);

// SOURCE and DESTINATION read as ReadImagePair does, the destination then
// fitted by FitDestination.
ImagePair ReadFittedPair(const std::string& sourcePath, const std::optional<std::string>& destinationPath,
                         std::optional<DestinationFit> fit);

}  // namespace kavrell::cli

#pragma once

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

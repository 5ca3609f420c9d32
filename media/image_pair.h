#pragma once

#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace kavrell {

// The two input images of a run: SOURCE and, when one is given, DESTINATION.
struct ImagePair {
    Bitmap source;
    std::optional<Bitmap> destination;
};

// Reads SOURCE and DESTINATION as ReadImage (image_io.h) does, both at once
// on two threads, as decoding is most of a short run's start. When both
// cannot be read, SOURCE's MediaError is thrown, as one read after the other
// would report.
ImagePair ReadImagePair(const std::string& sourcePath, const std::optional<std::string>& destinationPath);

}  // namespace kavrell

#include "media/image_pair.h"

#include <future>

#include "media/image_io.h"

namespace kavrell {

ImagePair ReadImagePair(const std::string& sourcePath, const std::optional<std::string>& destinationPath) {
    if (!destinationPath) return {ReadImage(sourcePath, "SOURCE"), std::nullopt};
    // The future waits for its thread however this scope is left, so a
    // failing SOURCE is thrown only once DESTINATION's reader has finished.
    std::future<Bitmap> destination = std::async(
        std::launch::async, [&destinationPath] { return ReadImage(*destinationPath, "DESTINATION"); });
    Bitmap source = ReadImage(sourcePath, "SOURCE");
    return {std::move(source), destination.get()};
}

}  // namespace kavrell

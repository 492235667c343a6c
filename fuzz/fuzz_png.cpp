// The PNG loader on arbitrary bytes: an image or a message, never a crash; a decoded image
// has exactly the pixels its size says, fits its box and encodes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pk::ImageLimits limits;
    limits.max_width = limits.max_height = 1024;
    // Every third input is reduced into a small box as well, so the row-by-row reduction runs.
    if (size > 0 && size % 3 == 0) limits.fit_width = limits.fit_height = 1 + data[size - 1] % 64;
    const int most_wide = limits.fit_width ? limits.fit_width : limits.max_width;
    const int most_high = limits.fit_height ? limits.fit_height : limits.max_height;
    pk::DecodeResult r = pk::decode_png(data, size, limits);
    if (const auto* image = std::get_if<pk::Bitmap>(&r)) {
        if (image->width <= 0 || image->height <= 0 || image->width > most_wide || image->height > most_high ||
            image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)
            std::abort();
        if (image->width * image->height <= 64 * 64 && pk::encode_png(*image).empty()) std::abort();
    }
    return 0;
}

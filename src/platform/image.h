#pragma once
// RGBA images and PNG encode/decode with size limits. Decoding never trusts the file: a
// malformed or oversized PNG yields an error text, never a crash.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace pk {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, straight (not premultiplied) alpha
};

struct ImageLimits {
    int max_width = 4096;
    int max_height = 4096;
    size_t max_bytes = 32u << 20;  // encoded size
    // A picture larger than this box is reduced by a whole factor until it fits (0: any size).
    int fit_width = 0;
    int fit_height = 0;
};

// Either the image or a message saying why it could not be decoded.
using DecodeResult = std::variant<Bitmap, std::string>;

DecodeResult decode_png(const uint8_t* data, size_t size, const ImageLimits& limits = {});
std::vector<uint8_t> encode_png(const Bitmap& image);

// PNG decodes run on the calling thread so far: pictures belong off the frame thread, and tests
// check that they stay there. Counted here, once for both decoders (native and browser).
namespace detail {
inline thread_local uint64_t png_decodes = 0;
}  // namespace detail
inline uint64_t png_decodes_on_this_thread() { return detail::png_decodes; }

}  // namespace pk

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
};

// Either the image or a message saying why it could not be decoded.
using DecodeResult = std::variant<Bitmap, std::string>;

DecodeResult decode_png(const uint8_t* data, size_t size, const ImageLimits& limits = {});
std::vector<uint8_t> encode_png(const Bitmap& image);

}  // namespace pk

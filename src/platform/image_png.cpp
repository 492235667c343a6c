// PNG through libpng.
// - libpng reports errors by longjmp. Every C++ object that lives across a libpng call is
//   owned by the caller's frame (Decoder / Encoder below), never by the function that calls
//   setjmp, so a jump skips no destructor and leaves no local in an indeterminate state.
// - The size limits are checked on the header before any pixel memory is allocated; libpng is
//   given the same limits so it refuses oversized headers and chunks on its own as well.
// - Every colour type and bit depth is expanded to 8-bit RGBA (palette, grey, 16-bit, tRNS).
// - A picture over the limits' fit box is reduced row by row as it is read (image_fit.h).
// - Every chunk's declared length is checked against the bytes left before libpng sees the
//   file: libpng allocates and clears a text chunk's buffer from the length alone.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>

#include "platform/image.h"
#include "platform/image_fit.h"

namespace pk {

namespace {

// Ancillary chunks (text, profiles) beyond this are refused instead of buffered.
constexpr png_alloc_size_t k_max_chunk_bytes = 8u << 20;

// libpng's error and warning texts; the last warning often says why a header was refused.
struct Messages {
    std::string error;
    std::string last_warning;

    std::string describe() const {
        std::string text = "invalid PNG: " + error;
        if (!last_warning.empty() && last_warning != error) text += " (" + last_warning + ")";
        return text;
    }
};

struct Decoder {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    Messages messages;
    Bitmap image;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> row;            // one row at a time, for a picture being reduced
    std::optional<RowReducer> reducer;
};

void on_error(png_structp png, png_const_charp message) {
    auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
    if (messages) messages->error = message ? message : "unknown error";
    png_longjmp(png, 1);
}

// Benign issues: decoding goes on, the text is kept in case an error follows.
void on_warning(png_structp png, png_const_charp message) {
    auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
    if (messages && message) messages->last_warning = message;
}

void read_bytes(png_structp png, png_bytep out, size_t count) {
    auto* decoder = static_cast<Decoder*>(png_get_io_ptr(png));
    if (count > decoder->size - decoder->offset) png_error(png, "truncated file");
    std::memcpy(out, decoder->data + decoder->offset, count);
    decoder->offset += count;
}

uint32_t big_endian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The chunk that declares more bytes than the file still holds, if any. A file cut short
// between chunks is left to libpng, which reports the truncation without allocating.
std::string overlong_chunk(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (size - at >= 8) {
        const uint32_t length = big_endian(data + at);
        std::string type;
        for (size_t i = 4; i < 8; ++i) {
            const uint8_t c = data[at + i];
            type += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? static_cast<char>(c) : '?';
        }
        const size_t left = size - at - 8;  // after the length and the type, with the CRC
        if (left < 4 || length > left - 4) {
            return "invalid PNG: chunk " + type + " declares " + std::to_string(length) + " bytes, the file holds " +
                   std::to_string(left < 4 ? 0 : left - 4) + " more";
        }
        at += 12 + static_cast<size_t>(length);
        if (type == "IEND") break;
    }
    return {};
}

// Returns false after an error; the message is in decoder.error.
bool decode_into(png_structp png, png_infop info, Decoder& decoder, const ImageLimits& limits) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, &decoder, read_bytes);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bit_depth = 0;
    int color_type = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(limits.max_width) ||
        height > static_cast<png_uint_32>(limits.max_height)) {
        png_error(png, "image size out of limits");
    }

    if (bit_depth == 16) png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (has_trns) png_set_tRNS_to_alpha(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !has_trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unsupported pixel format");

    const int factor = reduction_for(static_cast<int>(width), static_cast<int>(height), limits);
    if (factor > 1 && passes == 1) {
        // Reduced as the rows come: the full-size pixels are never held.
        decoder.row.resize(static_cast<size_t>(width) * 4);
        decoder.reducer.emplace(static_cast<int>(width), static_cast<int>(height), factor);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, decoder.row.data(), nullptr);
            decoder.reducer->add_row(decoder.row.data());
        }
        decoder.image = decoder.reducer->take();
    } else {
        decoder.image.width = static_cast<int>(width);
        decoder.image.height = static_cast<int>(height);
        decoder.image.rgba.resize(static_cast<size_t>(width) * height * 4);
        decoder.rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) decoder.rows[y] = decoder.image.rgba.data() + static_cast<size_t>(y) * width * 4;
        png_read_image(png, decoder.rows.data());
        // An interlaced picture comes in passes over the whole of it: reduced once it is whole.
        if (factor > 1) decoder.image = reduce(decoder.image, factor);
    }
    // Reading to the end chunk also catches a file cut off after the pixels.
    png_read_end(png, nullptr);
    return true;
}

struct Encoder {
    std::vector<uint8_t> bytes;
    std::vector<png_bytep> rows;
    Messages messages;
};

void write_bytes(png_structp png, png_bytep data, size_t count) {
    auto* encoder = static_cast<Encoder*>(png_get_io_ptr(png));
    // An exception must not unwind through libpng's C frames: turn it into a libpng error,
    // raised after the handler has finished.
    bool grown = false;
    try {
        encoder->bytes.insert(encoder->bytes.end(), data, data + count);
        grown = true;
    } catch (...) {
    }
    if (!grown) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

bool encode_into(png_structp png, png_infop info, Encoder& encoder, const Bitmap& image) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_write_fn(png, &encoder, write_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng only reads the rows; its API just is not const-correct.
    auto* pixels = const_cast<uint8_t*>(image.rgba.data());
    encoder.rows.resize(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) encoder.rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(y) * image.width * 4;
    png_write_image(png, encoder.rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

DecodeResult decode_png(const uint8_t* data, size_t size, const ImageLimits& limits) {
    ++detail::png_decodes;
    if (!data || size == 0) return std::string("empty PNG data");
    if (size > limits.max_bytes) return std::string("PNG data larger than the limit");
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::string("not a PNG file");
    if (limits.max_width <= 0 || limits.max_height <= 0) return std::string("image size out of limits");
    if (std::string overlong = overlong_chunk(data, size); !overlong.empty()) return overlong;

    Decoder decoder;
    decoder.data = data;
    decoder.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoder.messages, on_error, on_warning);
    if (!png) return std::string("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::string("out of memory");
    }
    png_set_user_limits(png, static_cast<png_uint_32>(limits.max_width), static_cast<png_uint_32>(limits.max_height));
    png_set_chunk_malloc_max(png, k_max_chunk_bytes);

    const bool ok = decode_into(png, info, decoder, limits);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return decoder.messages.describe();
    return std::move(decoder.image);
}

std::vector<uint8_t> encode_png(const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return {};
    }
    Encoder encoder;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder.messages, on_error, on_warning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    const bool ok = encode_into(png, info, encoder, image);
    png_destroy_write_struct(&png, &info);
    if (!ok) return {};
    return std::move(encoder.bytes);
}

}  // namespace pk

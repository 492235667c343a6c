// PNG for the browser build without libpng or zlib: pictures from the network and the publisher's
// picture cache (the server's own files) are decoded by the browser (https_fetch.cpp); what the
// game writes itself (screenshots, the demo screens' pictures) is PNG with stored (uncompressed)
// deflate blocks, which any PNG reader takes. Reading here accepts such files only.
// Like the native codec, it never trusts the file: lengths, checksums and limits are checked.
#include <array>
#include <cstring>

#include "platform/image.h"
#include "platform/image_fit.h"

namespace pk {

namespace {

constexpr uint8_t k_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Built once, on the first call, and shared by all later ones. Each entry is the CRC-32 remainder
// of one byte value, worked out bit by bit with the reflected polynomial, so crc() can take a
// whole byte per step.
const std::array<uint32_t, 256>& crc_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Returns the running value without the closing inversion that PNG asks for, so both callers XOR
// the result with 0xFFFFFFFF before they store or compare it.
uint32_t crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) c = crc_table()[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

// The checksum that ends a zlib stream. Reducing after each byte keeps both sums below 65521, so
// they cannot overflow. No data gives 1; the single byte 5 gives a = 6 and b = 6, so 0x00060006.
uint32_t adler(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) { a = (a + v) % 65521; b = (b + a) % 65521; }
    return (b << 16) | a;
}

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2. The length
// fields inside a stored deflate block run the other way and are written by hand in encode_png.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The length counts the data alone, while the checksum covers the type and the data. That is why
// start is taken after the length has been written.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// PNG's Paeth predictor: picks whichever of left, above and upper left is nearest to a + b - c.
// Ties must go to a, then b, or the decoded bytes differ from the encoder's. With a = 10, b = 20,
// c = 15 the estimate is 15, so c wins.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

std::vector<uint8_t> encode_png(const Bitmap& image) {
    const size_t row = size_t(image.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), image.rgba.begin() + std::ptrdiff_t(size_t(y) * row), image.rgba.begin() + std::ptrdiff_t(size_t(y + 1) * row));
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, so longer data is split. A 200 by 100 picture has
    // 100 rows of 801 bytes, 80100 in all: a block of 65535 with flag 0, then one of 14565 with
    // flag 1, which marks the last. The test for at == 0 still writes one empty final block when
    // there are no rows.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(uint8_t(n)); z.push_back(uint8_t(n >> 8));
        // The complement of the length follows it, low byte first; decode_png compares the two.
        z.push_back(uint8_t(~n)); z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        if (raw.empty()) break;
    }
    put32(z, adler(raw));
    std::vector<uint8_t> out(k_signature, k_signature + 8);
    std::vector<uint8_t> header;
    put32(header, uint32_t(image.width));
    put32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

DecodeResult decode_png(const uint8_t* data, size_t size, const ImageLimits& limits) {
    // Counted before any check, so refused files count too.
    ++detail::png_decodes;
    if (size > limits.max_bytes) return std::string("PNG larger than its limit");
    if (size < 8 || std::memcmp(data, k_signature, 8) != 0) return std::string("not a PNG");
    size_t at = 8;
    int w = 0, h = 0;
    std::vector<uint8_t> z;
    bool ended = false;
    while (!ended) {
        // Twelve bytes are the length, type and checksum around an empty chunk. This test comes
        // first so that the subtraction in the next check cannot wrap below zero; together they
        // keep at from passing size.
        if (size - at < 12) return std::string("PNG cut short");
        const uint32_t length = get32(data + at);
        if (length > size - at - 12) return std::string("PNG cut short");
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        if ((crc(type, length + 4) ^ 0xFFFFFFFFu) != get32(body + length)) return std::string("PNG damaged (checksum)");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13) return std::string("PNG header damaged");
            w = int(get32(body));
            h = int(get32(body + 4));
            // The row arithmetic and the filters below assume four bytes per pixel and rows in
            // plain order, so other depths, colour types and interlacing are turned away here.
            if (body[8] != 8 || body[9] != 6 || body[12] != 0) return std::string("PNG kind not read here (8-bit RGBA only)");
            if (w <= 0 || h <= 0 || w > limits.max_width || h > limits.max_height) return std::string("PNG larger than its limit");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be spread over several IDAT chunks, so their bodies are joined
            // before it is read.
            z.insert(z.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += size_t(length) + 12;
    }
    // An accepted header has a width above zero, so zero means that none was seen.
    if (w == 0) return std::string("PNG without a header");
    const size_t row = size_t(w) * 4, expected = (row + 1) * size_t(h);
    // The zlib stream: stored blocks only.
    if (z.size() < 6 || (z[0] & 0x0F) != 8) return std::string("PNG data damaged");
    std::vector<uint8_t> raw;
    raw.reserve(expected);
    size_t p = 2;
    for (bool last = false; !last;) {
        // Every block needs its flag byte and two 16-bit lengths. p never passes the end of z,
        // because the check below makes sure the whole block is there before p moves on.
        if (z.size() - p < 5) return std::string("PNG data damaged");
        const uint8_t head = z[p];
        last = head & 1;
        if ((head >> 1) != 0) return std::string("compressed PNG: only the browser decodes those here");
        const size_t n = size_t(z[p + 1]) | size_t(z[p + 2]) << 8, check = size_t(z[p + 3]) | size_t(z[p + 4]) << 8;
        // For n = 3 the check field must be 0xFFFC. Comparing with expected before the insert
        // stops a file from growing raw beyond what its header announced.
        if ((n ^ 0xFFFF) != check || z.size() - p - 5 < n || raw.size() + n > expected) return std::string("PNG data damaged");
        raw.insert(raw.end(), z.begin() + std::ptrdiff_t(p + 5), z.begin() + std::ptrdiff_t(p + 5 + n));
        p += 5 + n;
    }
    if (raw.size() != expected || z.size() - p < 4 || get32(z.data() + p) != adler(raw)) return std::string("PNG data damaged");
    Bitmap image;
    image.width = w;
    image.height = h;
    image.rgba.resize(row * size_t(h));
    for (size_t y = 0; y < size_t(h); ++y) {
        const uint8_t filter = raw[y * (row + 1)];
        const uint8_t* in = &raw[y * (row + 1) + 1];
        uint8_t* out = &image.rgba[y * row];
        const uint8_t* up = y ? &image.rgba[(y - 1) * row] : nullptr;
        for (size_t x = 0; x < row; ++x) {
            // Neighbours come from bytes already restored in out, not from the filtered input, so
            // rows must go top down and bytes left to right. Left means the same channel one pixel
            // back, four bytes away; neighbours outside the picture count as 0.
            const int a = x >= 4 ? out[x - 4] : 0, b = up ? up[x] : 0, c = up && x >= 4 ? up[x - 4] : 0;
            uint8_t v = in[x];
            switch (filter) {
                case 0: break;
                case 1: v = uint8_t(v + a); break;
                case 2: v = uint8_t(v + b); break;
                // The sum is taken as int, so it does not wrap at 256: 200 and 100 average to 150.
                case 3: v = uint8_t(v + (a + b) / 2); break;
                case 4: v = uint8_t(v + paeth(a, b, c)); break;
                default: return std::string("PNG data damaged (filter)");
            }
            out[x] = v;
        }
    }
    const int factor = reduction_for(w, h, limits);
    return factor > 1 ? reduce(image, factor) : image;
}

}  // namespace pk

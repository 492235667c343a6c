/*
 * Checks pk::decode_png and pk::encode_png: pixel formats, reduction to a fit box, round trips,
 * refusals and memory use. The helpers build on each other: ihdr() and idat() make chunks,
 * png_file() frames them with lengths and checksums, and simple_png() joins the usual three. Good
 * files go through decoded(), which turns an error text into a test failure, while the refusal
 * tests call decode_png directly and expect that text. Damaged files come from cutting or flipping
 * an encoded picture, from chunks that contradict each other, or from overlong().
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

#include "platform/image.h"
#include "platform/random.h"

namespace {

using Bytes = std::vector<uint8_t>;

// PNG files are assembled by hand here (stored deflate blocks, no compression) so that every
// colour type and every kind of damage can be produced exactly, independent of the encoder
// under test.
struct Chunk {
    std::string type;
    Bytes data;
};

// Bitwise CRC-32, low bit first. The mask 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is applied without a branch. The final inversion is left to
// the caller: png_file() writes ~crc32(...).
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Most significant byte first, as PNG stores its numbers: 0x01020304 becomes 1, 2, 3, 4.
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

Bytes png_file(const std::vector<Chunk>& chunks) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        put32(out, static_cast<uint32_t>(c.data.size()));
        // The checksum covers the type and the data but not the length, so those two are joined
        // before it is taken.
        Bytes typed(c.type.begin(), c.type.end());
        typed.insert(typed.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        put32(out, ~crc32(typed.data(), typed.size()));
    }
    return out;
}

// Nothing is checked here, so that impossible sizes and depths can be written too. The two zeros
// are the compression and filter methods, and the data comes to 13 bytes.
Chunk ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t color, uint8_t interlace = 0) {
    Bytes d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {depth, color, 0, 0, interlace});
    return {"IHDR", d};
}

// Each scanline gets filter type 0; the zlib stream uses one stored block.
Chunk idat(const std::vector<Bytes>& rows) {
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // The Adler-32 checksum that closes a zlib stream, taken over the raw bytes with their filter
    // bytes. For a row holding the single value 10 the raw bytes are 0 and 10: a goes 1, 1, 11 and
    // b goes 0, 1, 12, which is stored as 0x000C000B.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds its length in 16 bits, so the rows and their filter bytes must stay
    // within 65535 bytes together. The length goes low byte first and is followed by its
    // complement: 2 is written as 02 00 FD FF.
    const auto len = static_cast<uint16_t>(raw.size());
    Bytes z{0x78, 0x01, 0x01, static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8),
            static_cast<uint8_t>(~len), static_cast<uint8_t>(~len >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    put32(z, (b << 16) | a);
    return {"IDAT", z};
}

const Chunk k_iend{"IEND", {}};

Bytes simple_png(uint32_t w, uint32_t h, uint8_t depth, uint8_t color, const std::vector<Bytes>& rows) {
    return png_file({ihdr(w, h, depth, color), idat(rows), k_iend});
}

// A failed decode is recorded as a test failure and gives an empty bitmap. The caller's
// comparisons then fail too, where std::get on the wrong alternative would throw.
pk::Bitmap decoded(const Bytes& file, const pk::ImageLimits& limits = {}) {
    auto result = pk::decode_png(file.data(), file.size(), limits);
    if (auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << "decode failed: " << *error;
        return {};
    }
    return std::get<pk::Bitmap>(std::move(result));
}

struct FormatCase {
    // Also becomes the end of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    Bytes file;
    int width, height;
    Bytes rgba;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of FormatCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PngFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(PngFormats, DecodesToStraightRgba8) {
    const FormatCase& c = GetParam();
    const pk::Bitmap image = decoded(c.file);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.rgba, c.rgba);
}

// Samples are widened to 8 bits or cut down to them. Gray1 reads 1010 as 255, 0, 255, 0, and
// Rgba16 turns 0x1234 into 0x12. In Palette2WithAlpha the bits 00 01 10 pick entries 0, 1 and 2
// and the last two bits are padding; tRNS lists alphas 0 and 128, so the third entry is opaque. A
// pixel matching a tRNS colour gets alpha 0 but keeps its colour.
INSTANTIATE_TEST_SUITE_P(
    Png, PngFormats,
    testing::Values(
        FormatCase{"Gray1", simple_png(4, 1, 1, 0, {{0b1010'0000}}), 4, 1,
                   {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
        FormatCase{"Gray8Transparent", png_file({ihdr(2, 1, 8, 0), {"tRNS", {0x00, 0x20}}, idat({{0x20, 0x80}}), k_iend}),
                   2, 1, {0x20, 0x20, 0x20, 0, 0x80, 0x80, 0x80, 255}},
        FormatCase{"Gray16", simple_png(2, 1, 16, 0, {{0xFF, 0xFF, 0x80, 0x80}}), 2, 1,
                   {255, 255, 255, 255, 128, 128, 128, 255}},
        FormatCase{"GrayAlpha8", simple_png(1, 1, 8, 4, {{10, 200}}), 1, 1, {10, 10, 10, 200}},
        FormatCase{"Palette2WithAlpha",
                   png_file({ihdr(3, 1, 2, 3), {"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {0, 128}},
                             idat({{0b00'01'10'00}}), k_iend}),
                   3, 1, {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        FormatCase{"Rgb8", simple_png(1, 2, 8, 2, {{1, 2, 3}, {4, 5, 6}}), 1, 2, {1, 2, 3, 255, 4, 5, 6, 255}},
        FormatCase{"Rgb8ColourKey", png_file({ihdr(2, 1, 8, 2), {"tRNS", {0, 1, 0, 2, 0, 3}}, idat({{1, 2, 3, 4, 5, 6}}), k_iend}),
                   2, 1, {1, 2, 3, 0, 4, 5, 6, 255}},
        FormatCase{"Rgba16", simple_png(1, 1, 16, 6, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF}}), 1, 1,
                   {0x12, 0x56, 0x9A, 0xFF}},
        // Adam7 on 2x2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 holds the second row.
        FormatCase{"Gray8Interlaced", png_file({ihdr(2, 2, 8, 0, 1), idat({{10}, {20}, {30, 40}}), k_iend}), 2, 2,
                   {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}}),
    [](const testing::TestParamInfo<FormatCase>& param_info) { return param_info.param.name; });

pk::Bitmap noise_image(int w, int h) {
    // The fixed seed gives the same picture on every call, which lets cases call valid_png() twice
    // and count on equal files.
    pk::SeededRandom random(17);
    pk::Bitmap image{w, h, {}};
    for (int i = 0; i < w * h * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(random.range(0, 256)));
    return image;
}

TEST(Png, EncodeDecodeRoundTripKeepsEveryByte) {
    // Colour under zero alpha must survive too: the images are straight, not premultiplied.
    const pk::Bitmap small{3, 1, {255, 0, 0, 0, 0, 255, 0, 128, 1, 2, 3, 255}};
    for (const pk::Bitmap& image : {small, noise_image(64, 48)}) {
        const Bytes file = pk::encode_png(image);
        ASSERT_FALSE(file.empty());
        const pk::Bitmap back = decoded(file);
        EXPECT_EQ(back.width, image.width);
        EXPECT_EQ(back.height, image.height);
        EXPECT_EQ(back.rgba, image.rgba);
    }
}

// A picture over the fit box comes out smaller by a whole factor, read row by row (or whole, when
// interlaced): each pixel the mean of its block, its colour weighted by alpha.
TEST(Png, PicturesOverTheFitBoxAreReducedByAWholeFactor) {
    // A zero leaves that side unlimited, as the edge block case uses it for the height.
    const auto fit = [](int w, int h) {
        pk::ImageLimits limits;
        limits.fit_width = w;
        limits.fit_height = h;
        return limits;
    };
    const Bytes gray = simple_png(2, 2, 8, 0, {{10, 20}, {30, 40}});
    // The alpha-weighted left block has three opaque pixels and a clear one: each colour channel
    // is 255 * 255 / 765 = 85 and alpha is 765 / 4, rounded to 191. On the right alpha is 510 / 4
    // = 127.5, rounded to 128. The edge block needs factor 2 to bring 5 pixels within 3, so the
    // blocks are 0 and 100, 50 and 150, and 200 alone, which is averaged over the one pixel it
    // has.
    struct Case {
        const char* name;
        Bytes file;
        pk::ImageLimits limits;
        int width, height;
        Bytes rgba;
    } cases[] = {
        {"rows", gray, fit(1, 1), 1, 1, {25, 25, 25, 255}},
        {"interlaced", png_file({ihdr(2, 2, 8, 0, 1), idat({{10}, {20}, {30, 40}}), k_iend}), fit(1, 1), 1, 1, {25, 25, 25, 255}},
        // Left block: red, blue, green and a transparent white; right: one colour over two
        // transparent whites. Transparent pixels lend no colour.
        {"alpha-weighted",
         simple_png(4, 2, 8, 6,
                    {{255, 0, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 10, 20, 30, 255},
                     {0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0}}),
         fit(2, 2), 2, 1, {85, 85, 85, 191, 10, 20, 30, 128}},
        {"edge block", simple_png(5, 1, 8, 0, {{0, 100, 50, 150, 200}}), fit(3, 0), 3, 1,
         {50, 50, 50, 255, 100, 100, 100, 255, 200, 200, 200, 255}},
        {"within the box", gray, fit(2, 2), 2, 2, {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pk::Bitmap image = decoded(c.file, c.limits);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.rgba, c.rgba);
    }
}

// Refusal is an empty result. The second bitmap is one byte short of the 2 * 2 * 4 = 16 its size
// calls for.
TEST(Png, EncodeRefusesInconsistentImages) {
    EXPECT_TRUE(pk::encode_png(pk::Bitmap{}).empty());
    EXPECT_TRUE(pk::encode_png(pk::Bitmap{2, 2, Bytes(15)}).empty());
    EXPECT_TRUE(pk::encode_png(pk::Bitmap{-1, 4, {}}).empty());
}

struct BadCase {
    const char* name;
    Bytes file;
    pk::ImageLimits limits;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

Bytes valid_png() { return pk::encode_png(noise_image(8, 8)); }

// Keeps the first bytes of the file; keep must not exceed its size, or resize would pad with zeros
// instead of cutting.
Bytes cut(Bytes file, size_t keep) {
    file.resize(keep);
    return file;
}

// Changes one bit and leaves the checksums as they were. The position must lie inside the file; 17
// falls in the width, which follows 8 bytes of signature, 4 of length and 4 of type.
Bytes flipped(Bytes file, size_t at) {
    file[at] ^= 0x40;
    return file;
}

class PngRejects : public testing::TestWithParam<BadCase> {};

// Only a non-empty text is asked for, not its wording, so a case does not prove which check
// refused the file.
TEST_P(PngRejects, WithAnErrorText) {
    const BadCase& c = GetParam();
    const auto result = pk::decode_png(c.file.data(), c.file.size(), c.limits);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_FALSE(std::get<std::string>(result).empty());
}

// CutBeforeEnd drops 12 bytes, exactly the IEND chunk: length, type and checksum with no data.
// MissingRows declares four rows of 16 bytes and supplies one. OverCallerLimits is a sound 8x8
// picture that only the caller's 4x4 limit rules out.
INSTANTIATE_TEST_SUITE_P(
    Png, PngRejects,
    testing::Values(
        BadCase{"Empty", {}, {}},
        BadCase{"NotAPng", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, {}},
        BadCase{"SignatureOnly", cut(valid_png(), 8), {}},
        BadCase{"CutInHeader", cut(valid_png(), 20), {}},
        BadCase{"CutInPixels", cut(valid_png(), valid_png().size() / 2), {}},
        BadCase{"CutBeforeEnd", cut(valid_png(), valid_png().size() - 12), {}},
        BadCase{"HeaderCrcWrong", flipped(valid_png(), 17), {}},
        BadCase{"TooWide", simple_png(5000, 1, 8, 0, {Bytes(100)}), {}},
        BadCase{"HugeBothWays", simple_png(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, {}), {}},
        BadCase{"ZeroWidth", simple_png(0, 1, 8, 0, {{}}), {}},
        BadCase{"OverCallerLimits", valid_png(), pk::ImageLimits{4, 4}},
        BadCase{"OverByteLimit", valid_png(), pk::ImageLimits{4096, 4096, 64}},
        BadCase{"BadDepthForColour", simple_png(1, 1, 3, 2, {{0}}), {}},
        BadCase{"MissingRows", simple_png(4, 4, 8, 6, {Bytes(16)}), {}},
        BadCase{"GarbageCompressedData", png_file({ihdr(2, 2, 8, 0), {"IDAT", {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3}}, k_iend}), {}},
        BadCase{"PaletteMissing", simple_png(1, 1, 8, 3, {{0}}), {}}),
    [](const testing::TestParamInfo<BadCase>& param_info) { return param_info.param.name; });

// A chunk whose declared length runs past the end of the file. libpng sized its buffer from
// the declared length and cleared it before finding the file cut short: 154 bytes took 1.9 GB.
Bytes overlong(const std::string& type, uint32_t declared, Bytes head) {
    // The header and palette are well formed, so a reader gets as far as the overlong chunk before
    // it meets anything wrong.
    Bytes file = png_file({ihdr(1, 2, 1, 3), {"PLTE", {0, 0, 0}}});
    put32(file, declared);
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), head.begin(), head.end());
    const Bytes end = png_file({k_iend});
    // Skips the 8 signature bytes that png_file() puts in front. The overlong chunk gets no
    // checksum of its own, and by its declared length the IEND bytes would count as its data.
    file.insert(file.end(), end.begin() + 8, end.end());
    return file;
}

Bytes from_base64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t v = alphabet.find(c);
        if (v == std::string::npos) break;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        // Each letter adds 6 bits, and a byte is taken from the top once 8 are waiting. Over four
        // letters count reaches 6, 12, 10 and 8, leaving 6, 4, 2 and 0, so three bytes come out.
        // Older bits left in the word are dropped by the cast.
        if ((count += 6) >= 8) out.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
    }
    return out;
}

// A high-water mark for the whole process: it does not fall when memory is freed, so even a buffer
// released before decode_png returns shows up.
long peak_resident_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Png, ChunksDeclaringMoreThanTheFileHoldsAreRefusedWithoutTheirMemory) {
    const Bytes text{'d', 'a', 't', 'e', 0, '2', '0', '2', '7'};
    const std::vector<std::pair<const char*, Bytes>> files{
        // The one the fuzzer found first, as it found it.
        {"fuzzer tEXt",
         from_base64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAACAQMAAACjTyRkAAAABGdBTUEAALGPC/xhBQAAACBjSFJNAAB6JgAAgIQAAPoAAACA6AAAdTAAAOoAAAQ"
                     "AASc0JwoAAAANdEVYdHRFWHRkYXRlOm1vZGlmeQAyMDI3LTAxLTAzVDIAAACA6AAAdTAAAOoAAAQAAQAAAABJRU5ErkJggg==")},
        {"tEXt", overlong("tEXt", 1950701684u, text)},
        {"sPLT", overlong("sPLT", 0x7FFFFFF0u, {'p', 0, 8, 1, 2, 3, 4, 0, 1})},
        {"zTXt", overlong("zTXt", 0x70000000u, {'k', 0, 0, 0x78, 0x01})},
        {"iTXt", overlong("iTXt", 0x7FFFFFFFu, {'k', 0, 0, 0, 'e', 'n', 0, 0, 'x'})},
    };
    // Read after the files are built, so that their own memory is not charged to the decoder.
    const long before = peak_resident_kb();
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        // The signature takes 8 bytes and the IHDR chunk 25, so each file must hold something
        // beyond its header. This also catches a base64 text that broke off early.
        ASSERT_GT(file.size(), 33u);
        const auto result = pk::decode_png(file.data(), file.size());
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        // The wording matters here: it tells a refusal over the declared length from any other
        // decoding error.
        EXPECT_NE(std::get<std::string>(result).find("declares"), std::string::npos) << std::get<std::string>(result);
    }
    EXPECT_LT(peak_resident_kb() - before, 64 * 1024) << "peak resident memory grew by " << (peak_resident_kb() - before) << " kB";
    // A chunk that fits is still read.
    const Bytes fine = png_file({ihdr(1, 1, 8, 0), {"tEXt", text}, idat({{7}}), k_iend});
    EXPECT_EQ(decoded(fine).rgba, (Bytes{7, 7, 7, 255}));
}

}  // namespace

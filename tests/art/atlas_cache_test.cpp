// The atlas files: a round trip gives the same atlas; another build's file, a damaged or cut
// file and a foreign file are all refused, and the loader falls through to the next source.
// The shipped file comes first and is the build's own painting.
#include <gtest/gtest.h>

#include <filesystem>

#include "art/atlas_cache.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// Builds a 4 by 2 RGBA picture of 32 bytes whose values run from 0 to 31 * 7 = 217, so none wraps
// and a moved byte shows in a comparison. The names stand out of alphabetical order, which makes
// by_name {1, 0}: it holds indices into names in sorted order, a_sprite at 1 first, then b_sprite
// at 0.
pk::art::Atlas small_atlas() {
    pk::art::Atlas a;
    a.width = 4;
    a.height = 2;
    a.rgba.assign(4 * 2 * 4, 0);
    for (size_t i = 0; i < a.rgba.size(); ++i) a.rgba[i] = uint8_t(i * 7);
    a.names = {"b_sprite", "a_sprite"};
    a.rects = {{0, 0, 2, 2, 0, 0, 0, 0}, {2, 0, 2, 2, 1, 1, 0, 0}};
    a.by_name = {1, 0};
    return a;
}

void expect_same(const pk::art::Atlas& a, const pk::art::Atlas& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.by_name, b.by_name);
    // ASSERT leaves this helper at once when the counts differ, so the loop can't index past the
    // end of b.rects. The calling test still carries on.
    ASSERT_EQ(a.rects.size(), b.rects.size());
    for (size_t i = 0; i < a.rects.size(); ++i) {
        EXPECT_EQ(a.rects[i].x, b.rects[i].x);
        EXPECT_EQ(a.rects[i].border_l, b.rects[i].border_l);
    }
}

TEST(AtlasCache, RoundTripsAndRefusesOtherBuildsDamageAndForeignBytes) {
    const pk::art::Atlas a = small_atlas();
    const std::vector<uint8_t> bytes = pk::art::encode_atlas(a, "build-1");
    auto back = pk::art::decode_atlas(bytes, "build-1");
    ASSERT_TRUE(back);
    expect_same(a, *back);
    EXPECT_EQ(back->find("a_sprite"), 1);

    EXPECT_FALSE(pk::art::decode_atlas(bytes, "build-2"));  // another build's picture
    // A single flipped bit must be enough for a refusal, wherever it falls. Each pass damages a
    // fresh copy, so the refusal is owed to that one byte.
    for (size_t at : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= 0x40;
        EXPECT_FALSE(pk::art::decode_atlas(damaged, "build-1")) << "byte " << at;
    }
    // The cuts run from an empty file to one that lacks just its last byte; the decoder must
    // return nothing for them rather than part of an atlas.
    for (size_t keep : {size_t(0), size_t(10), bytes.size() - 9, bytes.size() - 1})
        EXPECT_FALSE(pk::art::decode_atlas(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)), "build-1"));
    const std::string png = "\x89PNG\r\n\x1a\n and then some bytes of a picture";
    EXPECT_FALSE(pk::art::decode_atlas(std::vector<uint8_t>(png.begin(), png.end()), "build-1"));
}

TEST(AtlasCache, LoaderPaintsOverADamagedFileAndReadsItsOwnNextTime) {
    pk_test::TempDir dir;
    pk::Files files(dir.path());
    std::filesystem::create_directories(files.cache_dir());
    // A run of 0xAB bytes is no atlas, and the empty list of shipped paths below gives the loader
    // nothing else to read, so it has to paint.
    ASSERT_TRUE(files.write_cache("atlas.raw", std::vector<uint8_t>(1000, 0xAB)));
    const pk::art::Atlas painted = pk::art::load_or_build_atlas(&files, {});
    EXPECT_GT(painted.names.size(), 100u);
    auto cached = files.read_cache("atlas.raw", 64u << 20);
    ASSERT_TRUE(cached);
    // The cache file carries executable_build_id, while shipped files carry painter_id; the next
    // test shows that the first is not accepted in place of the second.
    auto decoded = pk::art::decode_atlas(*cached, pk::art::executable_build_id());
    ASSERT_TRUE(decoded);
    expect_same(painted, *decoded);
    expect_same(painted, pk::art::load_or_build_atlas(&files, {}));
}

TEST(AtlasCache, ShippedFileComesFirstAndADamagedOrForeignOneIsPassedOver) {
    pk_test::TempDir dir;
    pk::Files files(dir / "data");
    // Nothing is ever written to shipped in this test, so the loads have to step past a missing
    // path before they reach second.
    const std::filesystem::path shipped = dir / "atlas.raw", second = dir / "second.raw";
    ASSERT_TRUE(pk::write_file_atomic(second, pk::art::encode_atlas(small_atlas(), pk::art::painter_id())));
    expect_same(small_atlas(), pk::art::load_or_build_atlas(&files, {shipped, second}));  // the first is missing
    EXPECT_FALSE(files.has_cache("atlas.raw"));  // nothing painted, nothing to cache

    std::vector<uint8_t> damaged = pk::art::encode_atlas(small_atlas(), pk::art::painter_id());
    damaged[damaged.size() / 2] ^= 1;
    const std::vector<std::vector<uint8_t>> refused = {damaged, pk::art::encode_atlas(small_atlas(), "painter-other"),
                                                       pk::art::encode_atlas(small_atlas(), pk::art::executable_build_id())};
    for (const std::vector<uint8_t>& bytes : refused) {
        ASSERT_TRUE(pk::write_file_atomic(second, bytes));
        EXPECT_FALSE(pk::art::load_shipped_atlas({shipped, second}));
    }
}

TEST(AtlasCache, PaintedFileIsTheAtlasItself) {
    pk_test::TempDir dir;
    // The test makes no assets directory itself, so success needs paint_atlas_file to manage
    // without one prepared for it.
    ASSERT_TRUE(pk::art::paint_atlas_file(dir / "assets" / "atlas.raw"));
    const auto shipped = pk::art::load_shipped_atlas({dir / "assets" / "atlas.raw"});
    ASSERT_TRUE(shipped);
    // build_atlas paints afresh here, so equality also requires that two paintings give the same
    // bytes.
    expect_same(pk::art::build_atlas(), *shipped);
}

}  // namespace

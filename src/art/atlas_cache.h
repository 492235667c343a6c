#pragma once
// The painted atlas kept as raw bytes, so a start reads it instead of painting every sprite.
// Two files of one format:
// - atlas.raw beside the tables (`pipkeep-paint-atlas` writes it at build time, the install puts it
//   in share/pipkeep/): keyed by painter_id(), so any build of the same art sources, native
//   or web, reads it. A first launch after an install does not paint.
// - atlas.raw in the data folder's cache: keyed by the executable's build id; written after a
//   start had to paint (no shipped file, or another painter's).
// A file of another key, a damaged one (checked by length and checksum) or anything else is
// ignored, and the next source is tried. Both are written atomically.
//
// The format (integers in the painting machine's byte order: little-endian on x86-64, arm64, wasm):
//   "PKATLAS2"                          8 bytes
//   u32 H                               length of the header that follows
//   header, H bytes:
//     text key                          text = u32 length, then that many bytes (key <= 1024)
//     u32 width, u32 height             1..4096 each
//     u32 count                         sprites, <= 65536
//     count times: text name (<= 256), u32 x, y, w, h, border_l, border_r, border_t, border_b
//                  (the rect inside the picture), u32 by_name[i] (< count)
//   width * height * 4 bytes            RGBA8, straight alpha, rows top to bottom
//   u64 checksum                        checksum() below, over the magic + H + header, and the pixels
// The file is exactly that long.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/atlas.h"

namespace pk {
class Files;
}

namespace pk::art {

// Identifies the running executable: its linker build id, or its size and time stamp.
std::string executable_build_id();
// Identifies the painter: a digest of the art sources, the same in every build of them.
std::string painter_id();

// The file's checksum: FNV-1a over 8-byte words in four interleaved lanes, then the tail bytes,
// each part's lanes folded with its length; the two parts' digests xor-ed, times the FNV prime.
uint64_t atlas_checksum(const std::vector<uint8_t>& head, const std::vector<uint8_t>& pixels);

std::vector<uint8_t> encode_atlas(const Atlas& atlas, std::string_view build_id);
// Nothing unless the bytes are a whole, undamaged atlas of that build.
std::optional<Atlas> decode_atlas(const std::vector<uint8_t>& bytes, std::string_view build_id);

// The cached atlas of this build, read in one pass straight into the atlas; nothing when there
// is none (or it is another build's, damaged, or not a regular file).
std::optional<Atlas> load_cached_atlas(const Files& files);
// Writes an encoded atlas as the cache (atomically; a failure is logged, the game goes on).
void store_atlas_cache(Files& files, const std::vector<uint8_t>& encoded);

// The atlas file shipped beside the tables: asset_dir()/atlas.raw, else the one the build
// painted (PIPKEEP_ATLAS_FILE, when a packager put it elsewhere).
std::vector<std::filesystem::path> shipped_atlas_paths();
// The first atlas of this painter among `paths`; nothing when there is none (or only damaged ones).
std::optional<Atlas> load_shipped_atlas(const std::vector<std::filesystem::path>& paths = shipped_atlas_paths());
// Paints the atlas and writes it as a shipped file keyed by painter_id() (atomically).
bool paint_atlas_file(const std::filesystem::path& path);

// The shipped atlas, else the cached atlas of this build, else a freshly painted one (then
// cached). Without a files service nothing is cached.
Atlas load_or_build_atlas(Files* files, const std::vector<std::filesystem::path>& shipped = shipped_atlas_paths());

}  // namespace pk::art

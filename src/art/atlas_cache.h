#pragma once
// The painted atlas kept as raw bytes in the cache folder, so a later start of the same build
// reads it instead of painting every sprite again.
// - The file names the build it came from; another build's file, a damaged one (checked by
//   length and checksum) or anything else is ignored and painted over.
// - Written atomically, so a start killed mid-write leaves the old file or none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/atlas.h"

namespace pk {
class Files;
}

namespace pk::art {

// The build id of an atlas painted at build time (the browser build's), which no executable has.
inline constexpr std::string_view k_baked_atlas_id = "baked";

// Identifies the running executable: its linker build id, or its size and time stamp.
std::string executable_build_id();

std::vector<uint8_t> encode_atlas(const Atlas& atlas, std::string_view build_id);
// Nothing unless the bytes are a whole, undamaged atlas of that build.
std::optional<Atlas> decode_atlas(const std::vector<uint8_t>& bytes, std::string_view build_id);

// The cached atlas of this build, read in one pass straight into the atlas; nothing when there
// is none (or it is another build's, damaged, or not a regular file).
std::optional<Atlas> load_cached_atlas(const Files& files);
// Writes an encoded atlas as the cache (atomically; a failure is logged, the game goes on).
void store_atlas_cache(Files& files, const std::vector<uint8_t>& encoded);

// The cached atlas of this build, or a freshly painted one (then cached). Without a files
// service it just paints.
Atlas load_or_build_atlas(Files* files);

}  // namespace pk::art

#pragma once
// Sprites are named; game code holds small integer ids, the renderer maps them to its atlas.
#include <string>
#include <string_view>

namespace pk {

// Stable id for a sprite name (interned on first use). -1 for an empty name.
int sprite_id(std::string_view name);
const std::string& sprite_name(int id);
int sprite_count();

}  // namespace pk

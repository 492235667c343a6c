#pragma once
// The sprite atlas: every picture of the game, painted on the CPU at start-up and packed into the
// platform's texture atlas. Sprites are looked up by name once (find) and then referred to by index.
#include "platform/texture_atlas.h"

namespace pk::art {

using SpriteRect = pk::AtlasRect;
using Atlas = pk::TextureAtlas;

// Deterministic: the same bytes on every call. Sprites are painted on worker threads.
Atlas build_atlas();

}  // namespace pk::art

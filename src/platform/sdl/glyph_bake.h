#pragma once
// Paints the glyph atlas with the native font renderer, the same fonts and settings the window
// draws text with (for the browser build, which has no font renderer).
#include <optional>
#include <string>

#include "platform/glyph_atlas.h"

namespace pk::sdl {

// Nothing (with a message) when the fonts or the renderer are missing.
std::optional<GlyphAtlas> bake_glyphs(std::string& error);

}  // namespace pk::sdl

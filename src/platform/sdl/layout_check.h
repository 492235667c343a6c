#pragma once
// The layout check: reads one frame's texts where the drawer puts them, at one viewport, and
// names each that a player would find clipped, crushed or covered.
//
// - A text fails when a line is squeezed below k_min_shrink of its size to fit its box's width,
//   when its lines stand taller than its box, when a line leaves the screen (or what is left of
//   it after its mask), or when it overlaps another text that nothing opaque drawn between the
//   two hides.
// - Texts marked free_layout (numbers flying over the field) and nearly transparent ones (fading
//   in or out) are left alone; a text its mask hides wholly is not drawn, so not checked.
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/sdl/text_layout.h"

namespace pk::sdl {

constexpr float k_min_shrink = 0.8f;

// One line a fault: "Parent/Name \"text\": what is wrong". Empty when every text fits. Needs
// the DejaVu fonts; without them it reports that instead.
std::vector<std::string> check_layout(const std::vector<DrawItem>& items, Viewport vp);

}  // namespace pk::sdl

#pragma once
// Small builders for the widgets every screen uses, so all screens share one look.
#include <functional>
#include <string>

#include "platform/runtime.h"
#include "platform/ui.h"

namespace scenes {

// A 9-slice button with a centred label; primary (blue) or secondary (slate).
pk::Object& make_button(pk::Runtime& rt, pk::Object& parent, std::string name, std::string label, pk::Vec2 at,
                        pk::Vec2 size, bool primary, std::function<void()> on_click);
pk::Object& make_text(pk::Runtime& rt, pk::Object& parent, std::string name, std::string text, pk::Vec2 at,
                      float font_size, pk::Vec2 size = {900, 80}, pk::Color color = {1, 1, 1, 1});
pk::Object& make_image(pk::Runtime& rt, pk::Object& parent, std::string name, std::string sprite, pk::Vec2 at,
                       pk::Vec2 size, pk::Color color = {1, 1, 1, 1});

}  // namespace scenes

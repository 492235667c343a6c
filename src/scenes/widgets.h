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

// A modal pop-up in the game's look (see platform/modal.h): an inactive root named `name` (the
// dim backdrop that blocks the pointer) and its panel, named "Panel", with the title on it.
// animated: the panel has "Pop_On" / "Pop_Off" on unscaled time and the shell's Pop_Up; the end
// of "Pop_Off" sends closing_event to the panel. Without it the builder adds its own animator.
struct PopupLayout {
    std::string name;
    std::string title;  // empty: none
    pk::Vec2 size{760, 620};
    std::function<void()> on_back;  // the back key while it is the top pop-up; empty: nothing
    std::string time_hold;          // game time held while open, with this reason; empty: runs
    bool animated = true;
    std::string closing_event = "Active_Off";
};
struct Popup {
    pk::Object& root;   // show / hide this
    pk::Object& panel;  // the content goes here
};
Popup make_popup(pk::Runtime& rt, pk::Object& canvas, PopupLayout layout);

// A click-through notice (a toast) at `at`: show it with its Toast's show(); it plays "noadd"
// (unscaled) and hides itself at the end.
pk::Object& make_toast(pk::Runtime& rt, pk::Object& canvas, std::string name, std::string text, pk::Vec2 at = {0, 0});

}  // namespace scenes

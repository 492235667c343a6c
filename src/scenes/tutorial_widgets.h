#pragma once
// The pieces every tutorial overlay is made of, in the game's look: a card with a short text, a
// ring that highlights what to press, a pointing hand that bobs at it, and the skip button.
// Nothing here takes the pointer except the skip button: the overlays are hints, so the
// player's tap reaches what they point at.
#include <functional>
#include <string>

#include "platform/runtime.h"

namespace scenes {

// An inactive overlay root under `parent`, pointing at `target` (its Tutorial_Hint).
pk::Object& make_tutorial_overlay(pk::Runtime& rt, pk::Object& parent, const std::string& name, const std::string& target);
// A panel with a title line ("step" in gold) and the text under it.
pk::Object& make_tutorial_card(pk::Runtime& rt, pk::Object& overlay, const std::string& step, const std::string& text,
                               pk::Vec2 at, pk::Vec2 size);
// A pulsing gold ring of `size` around `at`.
pk::Object& make_tutorial_ring(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 at, pk::Vec2 size);
// The hand, its fingertip at `tip`, pointing along `degrees` (0 = up, 180 = down).
pk::Object& make_tutorial_pointer(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 tip, float degrees);
// "Skip tutorial", named Tutorial_Skip.
pk::Object& make_tutorial_skip(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 at, std::function<void()> skip);

}  // namespace scenes

#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace scenes {

// Staged moments of the rune page on the main screen ("runes", "runes-info", "runes-page2",
// "runes-detail", "runes-select", "runes-combine", "runes-change"): returns the screen to boot,
// or -1 for another name.
int prepare_rune_demo(pk::Runtime& rt, std::string_view name);
std::vector<std::string_view> rune_demo_names();

}  // namespace scenes

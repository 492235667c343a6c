#pragma once
#include "platform/runtime.h"

namespace scenes {

// Registers every screen of the game on the runtime, by index.
void register_screens(pk::Runtime& rt);

constexpr int k_startup_screen = 0;
constexpr int k_main_screen = 1;

}  // namespace scenes

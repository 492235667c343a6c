#pragma once
#include "data/screen_index.h"
#include "platform/runtime.h"
#include "scenes/main_screen.h"

namespace scenes {

// Registers every screen of the game on the runtime, by index.
void register_screens(pk::Runtime& rt, MainScreenOptions main = {});

using ::k_main_screen;
using ::k_startup_screen;

}  // namespace scenes

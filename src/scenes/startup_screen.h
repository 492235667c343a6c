#pragma once
#include "data/screen_index.h"
#include "platform/runtime.h"
#include "scenes/main_screen.h"

namespace scenes {

// What the command line hands to the screen builders.
struct ScreenOptions {
    bool debug = false;  // --debug: the main screen's debug hooks are on
};

// Registers every screen of the game on the runtime, by index.
void register_screens(pk::Runtime& rt, const ScreenOptions& options = {});

using ::k_main_screen;
using ::k_startup_screen;

}  // namespace scenes

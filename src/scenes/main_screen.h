#pragma once
// The main screen (index 1): the hub, the five pages side by side, the bottom bar, and every
// pop-up and toast the hub opens. main_pages.h says how another builder fills a page.
#include "platform/runtime.h"

namespace scenes {

struct MainScreenOptions {
    bool debug = false;  // --debug: the hub's debug hooks, as buttons on the settings page
};

void register_main_screen(pk::Runtime& rt, MainScreenOptions options = {});

}  // namespace scenes

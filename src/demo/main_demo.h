#pragma once
// Named main-screen set-ups for headless runs and screenshots ("--screen main-shop",
// "main-map", "main-rate" ...): the main screen from a fresh store, and a small driver that
// stages the moment to look at once the loading cover has lifted.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace scenes {

// Prepares the named set-up and returns the screen to boot, or -1 for an unknown name.
int prepare_main_demo(pk::Runtime& rt, std::string_view name);
// Every name prepare_main_demo knows.
std::vector<std::string> main_demo_names();

}  // namespace scenes

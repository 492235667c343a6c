#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace scenes {

// Screens showing the publisher windows with local pictures, for looking at them.
// Names: publisher-image, publisher-slide, publisher-badge, privacy, privacy-wait, privacy-instructions.
// Returns the screen index to boot, or -1 for another name.
int prepare_publisher_demo(pk::Runtime& rt, std::string_view name);
std::vector<std::string_view> publisher_demo_names();

}  // namespace scenes

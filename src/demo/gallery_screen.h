#pragma once
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace scenes {

constexpr int k_gallery_screen = 100;

// A tool screen showing every sprite of the atlas with its name, grouped by family.
void register_gallery(pk::Runtime& rt, std::vector<std::string> sprite_names);

}  // namespace scenes

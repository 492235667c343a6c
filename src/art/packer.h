#pragma once
// Skyline packer (bottom-left): tall sprites first, each placed where its top edge ends lowest.
#include <vector>

namespace pk::art {

struct PackItem {
    int w = 0, h = 0;
};
struct PackResult {
    std::vector<int> x, y;  // top-left of each item's content (padding excluded)
    int height = 0;         // rows used, padding included
};

// Every item is padded by `padding` on all sides. Items wider than the atlas are a caller error:
// the sprite list keeps every sprite far smaller.
PackResult pack_skyline(const std::vector<PackItem>& items, int width, int padding);

}  // namespace pk::art

#include "art/packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace pk::art {

namespace {

struct Segment {
    int x, y, w;  // the skyline is at height y over [x, x + w)
};

// Lowest y at which a box of width w starting at segment i clears the skyline; INT_MAX if it
// would stick out on the right.
int fit_at(const std::vector<Segment>& sky, size_t i, int w, int width) {
    const int x = sky[i].x;
    if (x + w > width) return INT_MAX;
    int y = 0;
    for (size_t j = i; j < sky.size() && sky[j].x < x + w; j++) y = std::max(y, sky[j].y);
    return y;
}

void place(std::vector<Segment>& sky, int x, int top, int w) {
    std::vector<Segment> next;
    for (const Segment& s : sky) {
        const int s_end = s.x + s.w;
        if (s_end <= x || s.x >= x + w) {
            next.push_back(s);
            continue;
        }
        if (s.x < x) next.push_back({s.x, s.y, x - s.x});
        if (s.x <= x) next.push_back({x, top, w});
        if (s_end > x + w) next.push_back({x + w, s.y, s_end - (x + w)});
    }
    // Merge neighbours at the same height so later searches stay short.
    sky.clear();
    for (const Segment& s : next) {
        if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().w == s.x) {
            sky.back().w += s.w;
        } else {
            sky.push_back(s);
        }
    }
}

}  // namespace

PackResult pack_skyline(const std::vector<PackItem>& items, int width, int padding) {
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Input index breaks ties so the layout never depends on the sort's implementation.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (items[a].h != items[b].h) return items[a].h > items[b].h;
        if (items[a].w != items[b].w) return items[a].w > items[b].w;
        return a < b;
    });
    PackResult out;
    out.x.assign(items.size(), 0);
    out.y.assign(items.size(), 0);
    std::vector<Segment> sky{{0, 0, width}};
    for (int i : order) {
        const int w = items[i].w + 2 * padding, h = items[i].h + 2 * padding;
        size_t best = 0;
        int best_y = INT_MAX;
        for (size_t s = 0; s < sky.size(); s++) {
            const int y = fit_at(sky, s, w, width);
            if (y < best_y) best_y = y, best = s;
        }
        const int x = sky[best].x;
        place(sky, x, best_y + h, w);
        out.x[i] = x + padding;
        out.y[i] = best_y + padding;
        out.height = std::max(out.height, best_y + h);
    }
    return out;
}

}  // namespace pk::art

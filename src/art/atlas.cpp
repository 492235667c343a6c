#include "art/atlas.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "art/packer.h"
#include "art/sprites.h"
#include "platform/startup_trace.h"
#include "platform/threads.h"

namespace pk::art {

namespace {

constexpr int k_atlas_width = 2048;
constexpr int k_max_height = 2048;
constexpr int k_padding = 1;  // holds the edge extrusion: neighbours never meet under bilinear sampling

SpriteList all_sprites() {
    SpriteList list;
    add_dice(list);
    add_monsters(list);
    add_wizard(list);
    add_effects(list);
    add_icons(list);
    add_runes(list);
    add_ui(list);
    add_backgrounds(list);
    add_menu(list);
    return list;
}

// Each sprite paints into its own canvas, so workers share nothing but the job counter and the
// result is the same whatever the thread count.
std::vector<std::vector<uint8_t>> paint_all(const SpriteList& jobs) {
    std::vector<std::vector<uint8_t>> pixels(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Canvas canvas(jobs[i].width, jobs[i].height);
            jobs[i].paint(canvas);
            pixels[i] = canvas.to_rgba8();
        }
    };
    const unsigned count = k_worker_threads ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) : 1u;
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < count; t++) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the calling thread paints what is left
        }
    }
    worker();
    for (std::thread& t : threads) t.join();
    return pixels;
}

// Copies a sprite and repeats its edge pixels one pixel outwards, so that stretched opaque
// sprites (panels, backgrounds, plain squares) keep clean edges under filtering.
void blit(Atlas& atlas, const SpriteRect& r, const std::vector<uint8_t>& src) {
    for (int y = -1; y <= r.h; y++) {
        const int sy = std::clamp(y, 0, r.h - 1);
        for (int x = -1; x <= r.w; x++) {
            const int sx = std::clamp(x, 0, r.w - 1);
            const size_t s = (static_cast<size_t>(sy) * r.w + sx) * 4;
            const size_t d = (static_cast<size_t>(r.y + y) * atlas.width + (r.x + x)) * 4;
            std::copy_n(&src[s], 4, &atlas.rgba[d]);
        }
    }
}

}  // namespace

Atlas build_atlas() {
    const SpriteList jobs = all_sprites();
    const std::vector<std::vector<uint8_t>> pixels = paint_all(jobs);

    std::vector<PackItem> items;
    for (const SpriteJob& j : jobs) items.push_back({j.width, j.height});
    const PackResult packed = pack_skyline(items, k_atlas_width, k_padding);
    if (packed.height > k_max_height) throw std::logic_error("sprite atlas overflows 2048x2048");

    Atlas atlas;
    atlas.width = k_atlas_width;
    atlas.height = (packed.height + 3) / 4 * 4;
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (size_t i = 0; i < jobs.size(); i++) {
        const SpriteJob& j = jobs[i];
        SpriteRect r{packed.x[i], packed.y[i], j.width, j.height, j.border_l, j.border_r, j.border_t, j.border_b};
        blit(atlas, r, pixels[i]);
        atlas.names.push_back(j.name);
        atlas.rects.push_back(r);
    }
    atlas.index_names();
    startup_mark("atlas-painted");
    return atlas;
}

}  // namespace pk::art

// The window's drawer keeps work from frame to frame (stretched sprites, the unchanging
// backdrop); every frame it draws must match, pixel for pixel, one drawn from scratch. Checked on
// the busiest battle and on screens with scrolling, clipped lists, in a window's pixel format
// and in a screenshot's, at a size where every sprite is stretched and at a letterboxed one.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "art/atlas.h"
#include "demo/battle_demo.h"
#include "demo/main_demo.h"
#include "demo/rune_demo.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_drawer.h"
#include "scenes/startup_screen.h"

namespace {

const pk::art::Atlas& atlas() {
    static const pk::art::Atlas a = pk::art::build_atlas();
    return a;
}

// One software target and its drawer.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<pk::sdl::Drawer> drawer;
    Target(int w, int h, uint32_t format, bool keep)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)), renderer(SDL_CreateSoftwareRenderer(surface)),
          drawer(std::make_unique<pk::sdl::Drawer>(renderer, atlas(), format)) {
        drawer->keep_work(keep);
    }
    ~Target() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(const std::vector<pk::DrawItem>& items) {
        drawer->draw(items, pk::fit_portrait(surface->w, surface->h));
        SDL_RenderPresent(renderer);
    }
    bool same_pixels(const Target& o) const {
        for (int y = 0; y < surface->h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                            static_cast<const uint8_t*>(o.surface->pixels) + y * o.surface->pitch, size_t(surface->w) * 4) != 0)
                return false;
        return true;
    }
};

// Runs `screen` to `warm` seconds, then draws `frames` frames both ways; returns the first frame
// that differs (-1: none) and how much the kept drawer reused.
struct Outcome {
    int first_mismatch = -1;
    size_t stretches = 0, backdrop_items = 0;
};
Outcome compare(const char* screen, float warm, int frames, int w, int h, uint32_t format) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(1);
    pk::Runtime rt(std::move(services));
    scenes::register_screens(rt);
    int demo = scenes::prepare_battle_demo(rt, screen);
    if (demo < 0) demo = scenes::prepare_main_demo(rt, screen);
    if (demo < 0) demo = scenes::prepare_rune_demo(rt, screen);
    rt.boot(demo);
    rt.step(1.f / 60.f, int(warm * 60));
    Target kept(w, h, format, true), scratch(w, h, format, false);
    std::vector<pk::DrawItem> items;
    Outcome out;
    for (int f = 0; f < frames; ++f) {
        rt.tick(1.f / 60.f);
        pk::collect_draw_items(rt.roots(), items);
        kept.draw(items);
        scratch.draw(items);
        if (out.first_mismatch < 0 && !kept.same_pixels(scratch)) out.first_mismatch = f;
    }
    out.stretches = kept.drawer->kept_stretches();
    out.backdrop_items = kept.drawer->kept_backdrop_items();
    return out;
}

}  // namespace

TEST(KeptDrawing, EveryFrameMatchesOneDrawnFromScratch) {
    struct Case {
        const char* screen;
        float warm;
        int w, h;
        uint32_t format;
    };
    const Case cases[] = {
        {"battle-busy", 14, 540, 960, SDL_PIXELFORMAT_RGB888},      // a window's surface
        {"battle-busy", 14, 540, 960, SDL_PIXELFORMAT_ABGR8888},    // a screenshot's
        {"battle-iceage", 12.8f, 600, 960, SDL_PIXELFORMAT_RGB888},  // letterboxed: clipped to the view
        {"battle-hit", 5.9f, 1080, 1920, SDL_PIXELFORMAT_RGB888},
        {"main", 3.5f, 540, 960, SDL_PIXELFORMAT_RGB888},
        {"main-shop", 4, 540, 960, SDL_PIXELFORMAT_RGB888},          // a scrolled list under a mask
        {"runes", 4, 540, 960, SDL_PIXELFORMAT_ARGB8888},
    };
    for (const Case& c : cases) {
        const Outcome o = compare(c.screen, c.warm, 20, c.w, c.h, c.format);
        EXPECT_EQ(o.first_mismatch, -1) << c.screen << " at " << c.w << "x" << c.h << " in " << SDL_GetPixelFormatName(c.format);
        EXPECT_GT(o.stretches, 0u) << c.screen << ": no stretched sprite was kept";
        EXPECT_GT(o.backdrop_items, 0u) << c.screen << ": no backdrop was kept";
    }
}

// Drawing backend throughput: frames per second for a battle-sized scene (700 sprites, 40 texts)
// at 540 x 960 and 1080 x 1920, then for the real battle screen at its busiest moments (a wave-20
// crowd over land mines, Ice Age on a crowd, a hit on the wizard), each frame a full game tick
// plus drawing. With a display it draws into a real window (run it under Xvfb
// with SDL_FRAMEBUFFER_ACCELERATION=0 for the software path); without one, into an offscreen
// surface through the same drawer.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "art/atlas.h"
#include "art/atlas_cache.h"
#include "demo/battle_demo.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/ui.h"
#include "scenes/startup_screen.h"

namespace {

constexpr int k_sprites = 700, k_texts = 40, k_frames = 300;

struct Scene {
    pk::Runtime rt;
    std::vector<pk::Object*> moving;
    std::vector<pk::Text*> texts;
    Scene() {
        const char* sprites[] = {"mon_forest_normal_walk0", "die_fire_3", "shot_lightning_2", "fx_spark", "mon_snow_boss_walk1", "die_poison_6"};
        pk::SeededRandom r(5);
        pk::Object& bg = rt.create("bg");
        bg.add<pk::Image>([](pk::Image& i) { i.set_sprite("bg_forest"); i.size = {11.25f, 20}; });
        for (int i = 0; i < k_sprites; ++i) {
            pk::Object& o = rt.create("s");
            o.local_position = {r.range(-5.5f, 5.5f), r.range(-9.5f, 9.5f), 0};
            o.add<pk::Image>([&](pk::Image& img) { img.set_sprite(sprites[i % 6]); img.size = {0.9f, 0.9f}; });
            moving.push_back(&o);
        }
        pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
        for (int i = 0; i < k_texts; ++i) {
            pk::Object& o = rt.create("t", &canvas);
            o.local_position = {r.range(-400.f, 400.f), r.range(-900.f, 900.f), 0};
            texts.push_back(&o.add<pk::Text>([](pk::Text& t) { t.font_size = 40; t.size = {300, 60}; }));
        }
        rt.wake_pending();
    }
    void step(int frame) {
        for (size_t i = 0; i < moving.size(); ++i) {
            auto& p = moving[i]->local_position;
            p.y -= 0.02f;
            if (p.y < -10) p.y = 10;
        }
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->text = std::to_string((frame / 6) % 40 + int(i) * 10);  // damage-number churn
    }
};

double measure(SDL_Renderer* renderer, const pk::art::Atlas& atlas, int w, int h, bool present) {
    Scene scene;
    pk::sdl::Drawer drawer(renderer, atlas);
    std::vector<pk::DrawItem> items;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < k_frames; ++f) {
        scene.step(f);
        pk::collect_draw_items(scene.rt.roots(), items);
        drawer.draw(items, pk::sdl::fit_portrait(w, h));
        if (present) SDL_RenderPresent(renderer);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return k_frames / s;
}

// A battle demo screen run to its moment (`warm` seconds), then `k_frames` frames of tick and draw.
double measure_battle(SDL_Renderer* renderer, const pk::art::Atlas& atlas, int w, int h, bool present, const char* demo,
                      float warm) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(1);
    pk::Runtime rt(std::move(services));
    scenes::register_screens(rt);
    rt.boot(scenes::prepare_battle_demo(rt, demo));
    for (float t = 0; t < warm; t += 1.f / 60.f) rt.tick(1.f / 60.f);
    pk::sdl::Drawer drawer(renderer, atlas);
    std::vector<pk::DrawItem> items;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < k_frames; ++f) {
        rt.tick(1.f / 60.f);
        pk::collect_draw_items(rt.roots(), items);
        drawer.draw(items, pk::sdl::fit_portrait(w, h));
        if (present) SDL_RenderPresent(renderer);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return k_frames / s;
}

struct BattleMoment {
    const char* demo;
    float warm;
};
constexpr BattleMoment k_moments[] = {{"battle-busy", 14}, {"battle-iceage", 12.8f}, {"battle-hit", 5.9f}};

}  // namespace

int main() {
    pk::art::Atlas atlas = pk::art::load_or_build_atlas(nullptr);
    bool windowed = SDL_Init(SDL_INIT_VIDEO) == 0;
    std::printf("drawing %d sprites + %d texts, %d frames each (%s)\n", k_sprites, k_texts, k_frames,
                windowed ? "window" : "offscreen software surface");
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        double fps;
        if (windowed) {
            SDL_Window* win = SDL_CreateWindow("bench", 0, 0, w, h, 0);
            SDL_Renderer* r = SDL_CreateRenderer(win, -1, 0);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r, &info);
            fps = measure(r, atlas, w, h, true);
            std::printf("  %4d x %4d: %6.1f fps  (renderer: %s)\n", w, h, fps, info.name);
            SDL_DestroyRenderer(r);
            SDL_DestroyWindow(win);
        } else {
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
            fps = measure(r, atlas, w, h, false);
            std::printf("  %4d x %4d: %6.1f fps\n", w, h, fps);
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surf);
        }
        std::printf("figure draw.sprites_%dx%d.fps %.1f fps info\n", w, h, fps);
    }
    std::printf("the battle screen, %d frames of tick and draw each (%s)\n", k_frames, windowed ? "window" : "offscreen software surface");
    for (const BattleMoment& moment : k_moments)
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        if (w > 540 && std::string_view(moment.demo) != "battle-busy") continue;  // the full size for the busiest only
        double fps;
        if (windowed) {
            SDL_Window* win = SDL_CreateWindow("bench", 0, 0, w, h, 0);
            SDL_Renderer* r = SDL_CreateRenderer(win, -1, 0);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r, &info);
            fps = measure_battle(r, atlas, w, h, true, moment.demo, moment.warm);
            std::printf("  %-14s %4d x %4d: %6.1f fps  (renderer: %s)\n", moment.demo, w, h, fps, info.name);
            SDL_DestroyRenderer(r);
            SDL_DestroyWindow(win);
        } else {
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
            fps = measure_battle(r, atlas, w, h, false, moment.demo, moment.warm);
            std::printf("  %-14s %4d x %4d: %6.1f fps\n", moment.demo, w, h, fps);
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surf);
        }
        std::printf("figure draw.%s_%dx%d.fps %.1f fps info\n", moment.demo, w, h, fps);
    }
    SDL_Quit();
    return 0;
}

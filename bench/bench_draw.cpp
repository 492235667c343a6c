// Drawing backend throughput: frames per second for a battle-sized scene (700 sprites, 40 texts)
// at 540 x 960 and 1080 x 1920, then for the real battle screen at its busiest moments (a wave-20
// crowd over land mines, Ice Age on a crowd, a hit on the wizard), each frame a full game tick
// plus drawing, with the allocations a frame (SDL's own too). The busiest is also drawn from
// scratch, nothing kept from frame to frame, as the drawer did before it kept work. With a
// display it draws into a real window (run it under Xvfb with SDL_FRAMEBUFFER_ACCELERATION=0 for
// the software path, or with SDL's dummy driver as bench/run does); without one, into an
// offscreen surface through the same drawer.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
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

// k_frames is both the length of every timed loop and the numerator of every rate: 300 frames in
// 2.5 s give 120 fps.
constexpr int k_sprites = 700, k_texts = 40, k_frames = 300;

// A synthetic scene that is moved by hand and never ticked, so its timing covers collecting and
// drawing rather than game logic. The pointers in moving and texts refer to objects created
// through rt and are usable only while it lives.
struct Scene {
    pk::Runtime rt;
    std::vector<pk::Object*> moving;
    std::vector<pk::Text*> texts;
    Scene() {
        const char* sprites[] = {"mon_forest_normal_walk0", "die_fire_3", "shot_lightning_2", "fx_spark", "mon_snow_boss_walk1", "die_poison_6"};
        // The fixed seed gives each new Scene the same layout, so the two window sizes draw the
        // same content.
        pk::SeededRandom r(5);
        pk::Object& bg = rt.create("bg");
        // 11.25 by 20 has the same 0.5625 ratio as 540 x 960 and 1080 x 1920.
        bg.add<pk::Image>([](pk::Image& i) { i.set_sprite("bg_forest"); i.size = {11.25f, 20}; });
        for (int i = 0; i < k_sprites; ++i) {
            pk::Object& o = rt.create("s");
            o.local_position = {r.range(-5.5f, 5.5f), r.range(-9.5f, 9.5f), 0};
            // The 6 must match the number of names in sprites. Neighbouring objects take different
            // sprites, so the drawing order keeps switching between images.
            o.add<pk::Image>([&](pk::Image& img) { img.set_sprite(sprites[i % 6]); img.size = {0.9f, 0.9f}; });
            moving.push_back(&o);
        }
        pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
        for (int i = 0; i < k_texts; ++i) {
            pk::Object& o = rt.create("t", &canvas);
            o.local_position = {r.range(-400.f, 400.f), r.range(-900.f, 900.f), 0};
            texts.push_back(&o.add<pk::Text>([](pk::Text& t) { t.font_size = 40; t.size = {300, 60}; }));
        }
        // Needed here because measure() never ticks this runtime.
        rt.wake_pending();
    }
    // Takes the frame number so that the texts follow from it alone; the sprite positions build up
    // from call to call.
    void step(int frame) {
        for (size_t i = 0; i < moving.size(); ++i) {
            auto& p = moving[i]->local_position;
            p.y -= 0.02f;
            // Wrapping keeps the sprite count on the field steady. Over 300 frames a sprite falls
            // 6 units, so those starting below about -4 jump to the top once.
            if (p.y < -10) p.y = 10;
        }
        // The number changes every sixth frame: text 3 shows 30 at frame 0, 31 at frame 6 and 40
        // at frame 60. The remainder starts over at frame 240.
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->text = std::to_string((frame / 6) % 40 + int(i) * 10);  // damage-number churn
    }
};

// Where the frames go: a window (with a display, or SDL's dummy driver) or an offscreen surface.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string name;
    Target(bool windowed, int w, int h) {
        if (windowed) {
            window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
            renderer = SDL_CreateRenderer(window, -1, 0);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            name = std::string("  (renderer: ") + info.name + ")";
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    std::unique_ptr<pk::sdl::Drawer> drawer(const pk::art::Atlas& atlas) const {
        return std::make_unique<pk::sdl::Drawer>(renderer, atlas, surface ? SDL_PIXELFORMAT_RGB888 : 0);
    }
    void present() const {
        if (window) SDL_RenderPresent(renderer);
        else SDL_RenderFlush(renderer);
    }
};

struct Result {
    double fps = 0;
    double allocations_per_frame = 0;
    double kept_mb = 0;  // what the drawer holds from frame to frame at the end
};

template <class Step>
Result run_frames(const Target& target, pk::sdl::Drawer& drawer, int w, int h, const std::vector<pk::Object*>& roots, Step step) {
    std::vector<pk::DrawItem> items;
    items.reserve(4096);
    const unsigned long long allocations = bench::allocations();
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < k_frames; ++f) {
        step(f);
        pk::collect_draw_items(roots, items);
        drawer.draw(items, pk::fit_portrait(w, h));
        target.present();
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {k_frames / s, double(bench::allocations() - allocations) / k_frames, double(drawer.kept_bytes()) / (1 << 20)};
}

Result measure(const Target& target, const pk::art::Atlas& atlas, int w, int h) {
    Scene scene;
    auto drawer = target.drawer(atlas);
    return run_frames(target, *drawer, w, h, scene.rt.roots(), [&](int f) { scene.step(f); });
}

// A battle demo screen run to its moment (`warm` seconds), then `k_frames` frames of tick and
// draw; `keep` false draws every frame from scratch.
Result measure_battle(const Target& target, const pk::art::Atlas& atlas, int w, int h, const char* demo, float warm, bool keep) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(1);
    pk::Runtime rt(std::move(services));
    scenes::register_screens(rt);
    rt.boot(scenes::prepare_battle_demo(rt, demo));
    for (float t = 0; t < warm; t += 1.f / 60.f) rt.tick(1.f / 60.f);
    auto drawer = target.drawer(atlas);
    drawer->keep_work(keep);
    return run_frames(target, *drawer, w, h, rt.roots(), [&](int) { rt.tick(1.f / 60.f); });
}

// A demo name for prepare_battle_demo and the game seconds to play before timing starts.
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
        const Target target(windowed, w, h);
        const Result r = measure(target, atlas, w, h);
        std::printf("  %4d x %4d: %6.1f fps%s\n", w, h, r.fps, target.name.c_str());
        std::printf("figure draw.sprites_%dx%d.fps %.1f fps info\n", w, h, r.fps);
    }
    std::printf("the battle screen, %d frames of tick and draw each (%s); from scratch: nothing kept from frame to frame\n",
                k_frames, windowed ? "window" : "offscreen software surface");
    for (const BattleMoment& moment : k_moments)
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const bool busiest = std::string_view(moment.demo) == "battle-busy";
        if (w > 540 && !busiest) continue;  // the full size for the busiest only
        const Target target(windowed, w, h);
        const Result kept = measure_battle(target, atlas, w, h, moment.demo, moment.warm, true);
        std::printf("  %-14s %4d x %4d: %6.1f fps, %.2f allocations a frame, %.1f MB kept%s\n", moment.demo, w, h, kept.fps,
                    kept.allocations_per_frame, kept.kept_mb, target.name.c_str());
        // The full-size busy battle with twice the frame rate the window needs: headroom for a loaded machine.
        std::printf("figure draw.%s_%dx%d.fps %.1f fps %s\n", moment.demo, w, h, kept.fps, busiest && w == 1080 ? ">=120" : "info");
        std::printf("figure draw.%s_%dx%d.allocations_per_frame %.2f allocations info\n", moment.demo, w, h, kept.allocations_per_frame);
        std::printf("figure draw.%s_%dx%d.kept_memory %.1f MB info\n", moment.demo, w, h, kept.kept_mb);
        if (!busiest) continue;
        const Result scratch = measure_battle(target, atlas, w, h, moment.demo, moment.warm, false);
        std::printf("  %-14s %4d x %4d: %6.1f fps from scratch, %.2f allocations a frame\n", moment.demo, w, h, scratch.fps,
                    scratch.allocations_per_frame);
        std::printf("figure draw.%s_%dx%d.scratch_fps %.1f fps info\n", moment.demo, w, h, scratch.fps);
    }
    SDL_Quit();
    return 0;
}

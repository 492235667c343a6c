// pipkeep: the game, its headless runner, its scripted player and its tools.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/startup.h"
#include "art/atlas.h"
#include "art/atlas_cache.h"
#include "data/data_manager.h"
#include "data/prefs_dump.h"
#include "data/table_check.h"
#include "demo/battle_demo.h"
#include "demo/gallery_screen.h"
#include "demo/main_demo.h"
#include "demo/publisher_demo.h"
#include "demo/rune_demo.h"
#include "platform/ad_network_sim.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/https.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/script_recorder.h"
#include "platform/sdl/layout_check.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/startup_trace.h"
#include "platform/ui.h"
#include "publisher/config.h"
#include "scenes/startup_screen.h"
#include "sim/career.h"
#include "sim/sim.h"

namespace {

using app::PlayOptions;

std::filesystem::path data_dir(const std::string& dir) {
    return dir.empty() ? pk::default_data_dir() : std::filesystem::path(dir);
}

struct Game {
    pk::art::Atlas atlas;
    std::unique_ptr<pk::Runtime> rt;
    pk::sdl::SdlAudio* sound = nullptr;  // the window's, owned by the runtime
};

// Builds the runtime with its services and every screen registered.
Game make_game(const PlayOptions& opt, uint64_t seed, bool windowed, bool with_atlas) {
    Game g;
    if (with_atlas) g.atlas = pk::art::load_or_build_atlas(nullptr);
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(seed);
    if (!opt.data_dir.empty() || windowed) {
        // The opener logs what went wrong itself; the game goes on with what it returns.
        services.prefs = pk::open_sqlite_prefs(data_dir(opt.data_dir) / "prefs.sqlite3").prefs;
        services.files = std::make_unique<pk::Files>(data_dir(opt.data_dir));
    }
    if (windowed) {
        auto sound = std::make_unique<pk::sdl::SdlAudio>();
        g.sound = sound.get();
        services.audio = std::move(sound);
    }
    // Players see ads from the simulated network; the bots and sim never do (they build their own runtime).
    services.ads = std::make_unique<pk::SimulatedAdNetwork>(opt.ads);
    g.rt = std::make_unique<pk::Runtime>(std::move(services));
    // The publisher's settings: host and game id for the services, the CA for the network layer.
    publisher::QuendalHttpConfig::HOST = opt.publisher;
    publisher::Config::GAME_ID = opt.game_id;
    if (!opt.ca_file.empty()) {
        pk::HttpsSettings https = g.rt->https().settings();
        https.ca_file = opt.ca_file;
        g.rt->https().set_settings(https);
    }
    if (!opt.region.empty()) g.rt->device().region = opt.region;
    g.rt->device().install_referrer = opt.referrer;
    scenes::register_screens(*g.rt, {.debug = opt.debug});
    scenes::register_gallery(*g.rt, g.atlas.names);
    pk::startup_mark("game-made");
    if (std::getenv("PIPKEEP_TRACE_CLICKS")) {
        pk::Button::on_any_click = [](pk::Button& b) { pk::log_line("clicked " + b.object().name); };
        g.rt->on_screen_built = [](int index) { pk::log_line("screen " + std::to_string(index) + " loaded"); };
    }
    return g;
}

// F12's file: the desktop's pictures folder, else the data folder's screenshots/; named by the
// local time, never over an older one.
std::string next_screenshot_path(const std::filesystem::path& data) {
    const std::filesystem::path folder = pk::pictures_dir().value_or(data / "screenshots");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const auto path = folder / ("pipkeep_" + std::string(stamp) + (n > 1 ? "_" + std::to_string(n) : "") + ".png");
        if (!std::filesystem::exists(path, ec)) return path.string();
    }
}

uint64_t clock_seed() { return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()); }

// Where a session begins: a named screen, or a battle of a world.
struct Start {
    std::string screen;
    int battle = 0;
    bool hard = false;
};

// Straight into a battle: the main screen creates the record with the stored progress, then the
// play control's battle screen is loaded for the asked world and mode.
void start_battle(pk::Runtime& rt, int world, bool hard) {
    rt.boot(scenes::k_main_screen);
    rt.tick(1.f / 60.f);  // the record's first frame: its late loads
    if (Data_Manager* d = Data_Manager::_Inst) {
        d->SelectWorld = world;
        d->HardMode = hard;
        d->Tutorial_Use = true;  // this session only: nothing is stored
    }
    rt.load_screen(world_screen(world));
}

// Boots the asked start; false (with a message) for a screen no builder knows.
bool boot_first_screen(pk::Runtime& rt, const Start& start) {
    if (start.battle > 0) {
        start_battle(rt, start.battle, start.hard);
        return true;
    }
    int screen = -1;
    if (start.screen.empty() || start.screen == "startup") screen = scenes::k_startup_screen;
    else if (start.screen == "gallery") screen = scenes::k_gallery_screen;
    else if ((screen = scenes::prepare_publisher_demo(rt, start.screen)) >= 0) {}
    else screen = scenes::prepare_battle_demo(rt, start.screen);
    if (screen < 0) screen = scenes::prepare_main_demo(rt, start.screen);  // "main", "main-shop" ...
    if (screen < 0) screen = scenes::prepare_rune_demo(rt, start.screen);  // runes, runes-info, runes-combine ...
    if (screen < 0) {
        std::cerr << "pipkeep: unknown screen " << start.screen << "\n";
        return false;
    }
    rt.boot(screen);
    return true;
}

Start start_of(const PlayOptions& opt) { return {opt.screen, opt.battle_world, opt.hard}; }

bool screenshot(Game& g, const PlayOptions& opt, const std::string& path, std::string& error) {
    return pk::sdl::save_screenshot(*g.rt, g.atlas, opt.width, opt.height, path, error);
}

int final_screenshot(Game& g, const PlayOptions& opt) {
    if (opt.screenshot.empty()) return 0;
    std::string error;
    if (!screenshot(g, opt, opt.screenshot, error)) {
        std::cerr << "pipkeep: screenshot failed: " << error << "\n";
        return 1;
    }
    std::printf("screenshot: %s (%dx%d)\n", opt.screenshot.c_str(), opt.width, opt.height);
    return 0;
}

// Every text of the frame that does not fit, at --size or at both portrait sizes; exit 5 on any.
int layout_check(pk::Runtime& rt, const PlayOptions& opt) {
    if (!opt.lengthen.empty()) {
        pk::Object* o = rt.find(opt.lengthen);
        pk::Text* text = o ? o->get<pk::Text>() : nullptr;
        if (!text) {
            std::cerr << "pipkeep: no text object " << opt.lengthen << " on this screen\n";
            return 2;
        }
        text->text = text->text + " " + text->text + " " + text->text;
    }
    std::vector<std::pair<int, int>> sizes = {{540, 960}, {1080, 1920}};
    if (opt.size_given) sizes = {{opt.width, opt.height}};
    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(rt.roots(), items);
    size_t faults = 0;
    for (auto [w, h] : sizes)
        for (const std::string& f : pk::sdl::check_layout(items, pk::sdl::fit_portrait(w, h))) {
            std::printf("layout %s %dx%d: %s\n", opt.screen.c_str(), w, h, f.c_str());
            ++faults;
        }
    std::printf("layout check: %zu fault%s\n", faults, faults == 1 ? "" : "s");
    return faults ? 5 : 0;
}

int run_headless(const PlayOptions& opt) {
    uint64_t seed = opt.seed_given ? opt.seed : clock_seed();
    Game g = make_game(opt, seed, false, !opt.screenshot.empty() || opt.screen == "gallery");
    pk::Runtime& rt = *g.rt;
    if (!boot_first_screen(rt, start_of(opt))) return 2;
    // With a publisher server the frames keep real time, so its answers arrive within the run.
    const bool paced = !opt.publisher.empty();
    auto next = std::chrono::steady_clock::now();
    app::FrameTrace trace;
    for (int i = 0; i < opt.frames; ++i) {
        rt.tick(1.f / 60.f);
        trace.frame_shown(rt);
        if (!paced) continue;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    std::printf("pipkeep headless: frames=%d seed=%llu screen=%d objects=%zu game_time=%.2f\n", opt.frames,
                static_cast<unsigned long long>(seed), rt.current_screen(), rt.object_count(), rt.time().time);
    const int layout = opt.layout_check ? layout_check(rt, opt) : 0;
    const int shot = final_screenshot(g, opt);  // drawn either way: the faults are then seen
    return layout ? layout : shot;
}

// The state a session ends in, printed after a played or recorded session so the two compare.
std::string ending(const pk::Runtime& rt) {
    char line[160];
    std::snprintf(line, sizeof line, "screen=%d frames=%llu objects=%zu game_time=%.6f", rt.current_screen(),
                  static_cast<unsigned long long>(rt.time().frame), rt.object_count(), rt.time().time);
    return line;
}

bool read_script(const std::string& path, pk::Script& script, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!pk::parse_script(text.str(), script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int run_play(const PlayOptions& opt) {
    pk::Script script;
    std::string error;
    if (!read_script(opt.play, script, error)) {
        std::cerr << "pipkeep: " << error << "\n";
        return 2;
    }
    // The command line wins over the script's own start and seed.
    Start start = opt.screen.empty() && opt.battle_world == 0 ? Start{script.screen, script.battle, script.hard} : start_of(opt);
    uint64_t seed = opt.seed_given ? opt.seed : script.seed ? *script.seed : clock_seed();
    PlayOptions with_ads = opt;
    if (opt.ads_text.empty() && !script.ads.empty()) pk::parse_ad_settings(script.ads, with_ads.ads);
    // The atlas always: a replay draws and resolves sprites exactly as the window did.
    Game g = make_game(with_ads, seed, false, true);
    pk::Runtime& rt = *g.rt;
    pk::ScriptPlayer player(rt, script, {[&](const std::string& path, std::string& e) { return screenshot(g, opt, path, e); }});
    player.prepare();
    if (!boot_first_screen(rt, start)) return 2;
    int code = player.run(std::cout, error);
    if (code != pk::k_play_ok) {
        std::cerr << "pipkeep: " << opt.play << ": " << error << "\n";
        return code;
    }
    const std::string quit = player.quit_line() ? " quit at line " + std::to_string(player.quit_line()) : "";
    std::printf("pipkeep play: steps=%zu seed=%llu%s %s\n", script.steps.size(), static_cast<unsigned long long>(seed),
                quit.c_str(), ending(rt).c_str());
    return final_screenshot(g, opt);
}

int run_windowed(const PlayOptions& opt) {
    pk::startup_mark("main");
    // Before anything else starts: without a display the player is told at once, not left
    // with a window nobody sees.
    if (!pk::sdl::start_video()) {
        pk::log_line(pk::sdl::k_no_display);
        return 1;
    }
    uint64_t seed = opt.seed_given ? opt.seed : clock_seed();
    app::StartupJobs jobs(data_dir(opt.data_dir));  // atlas and tables start now, the window opens meanwhile
    Game g = make_game(opt, seed, true, false);
    auto take_atlas = [&] {
        if (!g.atlas.names.empty()) return;
        g.atlas = jobs.take_atlas();
        scenes::register_gallery(*g.rt, g.atlas.names);
    };
    if (opt.screen == "gallery") take_atlas();  // the gallery lists the sprites as it builds
    app::FrameTrace trace;
    pk::sdl::WindowOptions w;
    w.before_first_frame = take_atlas;
    w.frame_shown = [&] {
        trace.frame_shown(*g.rt);
        jobs.frame_shown(*g.rt, g.sound);
    };
    if (opt.size_given) { w.width = opt.width; w.height = opt.height; }
    w.remember_geometry = !opt.size_given;
    w.next_screenshot_path = [dir = data_dir(opt.data_dir)] { return next_screenshot_path(dir); };
    w.quit_after_seconds = float(opt.quit_after);
    w.screenshot = opt.screenshot;
    pk::ScriptRecorder recorder;
    if (!opt.record.empty()) {
        std::string error;
        if (!recorder.open(opt.record, error)) {
            std::cerr << "pipkeep: " << error << "\n";
            return 1;
        }
        pk::Script header;
        header.seed = seed;
        header.screen = opt.screen;
        header.battle = opt.battle_world;
        header.hard = opt.hard;
        header.ads = opt.ads_text;
        recorder.begin(*g.rt, header);
        w.on_input = [&](const pk::InputEvent& e) { recorder.input(*g.rt, e); };
        w.on_frame = [&](float dt) { recorder.frame(*g.rt, dt); };
    }
    if (!boot_first_screen(*g.rt, start_of(opt))) return 2;
    int code = pk::sdl::run_window(*g.rt, g.atlas, w);
    if (opt.record.empty()) return code;
    if (std::string error; !recorder.close(error)) {
        std::cerr << "pipkeep: " << error << "\n";
        return code ? code : 1;
    }
    std::printf("pipkeep window: seed=%llu %s\n", static_cast<unsigned long long>(seed), ending(*g.rt).c_str());
    return code;
}

int run(const app::CommandLine& cl) {
    switch (cl.command) {
        case app::Command::check_tables:
            return pk::run_check_tables(cl.tables_dir.empty() ? pk::asset_dir() / "tables" : std::filesystem::path(cl.tables_dir),
                                        std::cout);
        case app::Command::save_dump: return pk::run_save_dump(data_dir(cl.play.data_dir) / "prefs.sqlite3", std::cout, std::cerr);
        case app::Command::sim: return scenes::run_sim(cl.sim, std::cout, std::cerr);
        case app::Command::career: return scenes::run_career(cl.career, std::cout, std::cerr);
        case app::Command::play: break;
    }
    if (!cl.play.play.empty()) return run_play(cl.play);
    if (cl.play.headless) return run_headless(cl.play);
    return run_windowed(cl.play);
}

}  // namespace

// Whatever escapes a command or the game ends the program with a message, not an abort.
int main(int argc, char** argv) {
    try {
        app::CommandLine cl;
        if (int done = app::parse_command_line(argc, argv, cl, std::cout, std::cerr); done >= 0) return done;
        pk::log_verbose(cl.verbose);
        return run(cl);
    } catch (const std::exception& e) {
        std::cerr << "pipkeep: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "pipkeep: stopped by an unexpected error\n";
    }
    return 70;
}

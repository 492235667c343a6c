// pipkeep: the game, its headless runner and its tools.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "art/atlas.h"
#include "data/data_manager.h"
#include "data/prefs_dump.h"
#include "data/table_check.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/ui.h"
#include "scenes/battle_demo.h"
#include "scenes/gallery_screen.h"
#include "scenes/sim.h"
#include "scenes/startup_screen.h"

namespace {

const char* k_usage = R"(Usage: pipkeep [options]
       pipkeep <command> [args]

Play:
  pipkeep                         open the game window (540 x 960, resizable)
  --seed S                        seed of the game's random source (default: from the clock)
  --data-dir DIR                  where progress is stored (default: ~/.local/share/pipkeep)
  --battle W [--hard]             start a battle of world W (1 to 4) with the stored progress
  --screen NAME                   start on a named screen: startup, gallery, battle, battle-boss,
                                  battle-pause, battle-continue, battle-win, battle-lose,
                                  battle-bonus, battle-bonus-result, battle-tutorial
  --size WxH                      window size, or screenshot size (default 1080x1920)

Headless:
  --headless --frames N           run N frames of 1/60 s without a window, print a summary
  --screenshot FILE.png           draw the last frame into FILE.png (headless or when the window closes)
  --quit-after SECONDS            close the window by itself (tests)

Commands:
  check-tables [DIR]              check the 24 data tables (default: the shipped ones)
  save --dump                     print every stored key and value as one JSON object
  --help                          this text
)";

int screen_index(const std::string& name) {
    if (name.empty() || name == "startup") return scenes::k_startup_screen;
    if (name == "gallery") return scenes::k_gallery_screen;
    return -1;
}

std::filesystem::path data_dir(const app::Options& opt) {
    return opt.data_dir.empty() ? pk::default_data_dir() : std::filesystem::path(opt.data_dir);
}

struct Game {
    pk::art::Atlas atlas;
    std::unique_ptr<pk::Runtime> rt;
};

// Builds the runtime with its services and every screen registered.
Game make_game(const app::Options& opt, bool windowed, bool with_atlas) {
    Game g;
    if (with_atlas) g.atlas = pk::art::build_atlas();
    pk::Services services;
    uint64_t seed = opt.seed_given ? opt.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    services.random = std::make_unique<pk::SeededRandom>(seed);
    if (!opt.data_dir.empty() || windowed) {
        auto opened = pk::open_sqlite_prefs(data_dir(opt) / "prefs.sqlite3");
        if (!opened.message.empty()) pk::log_line(opened.message);
        services.prefs = std::move(opened.prefs);
        services.files = std::make_unique<pk::Files>(data_dir(opt));
    }
    if (windowed) services.audio = std::make_unique<pk::sdl::SdlAudio>();
    g.rt = std::make_unique<pk::Runtime>(std::move(services));
    scenes::register_screens(*g.rt);
    scenes::register_gallery(*g.rt, g.atlas.names);
    if (std::getenv("PIPKEEP_TRACE_CLICKS")) {
        pk::Button::on_any_click = [](pk::Button& b) { pk::log_line("clicked " + b.object().name); };
        g.rt->on_screen_built = [](int index) { pk::log_line("screen " + std::to_string(index) + " loaded"); };
    }
    return g;
}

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

// Boots what the command line asks for; false (with a message) for an unknown screen.
bool boot_first_screen(pk::Runtime& rt, const app::Options& opt) {
    if (opt.battle_world > 0) {
        start_battle(rt, opt.battle_world, opt.hard);
        return true;
    }
    int screen = screen_index(opt.screen);
    if (screen < 0) screen = scenes::prepare_battle_demo(rt, opt.screen);
    if (screen < 0) {
        std::cerr << "pipkeep: unknown screen " << opt.screen << "\n";
        return false;
    }
    rt.boot(screen);
    return true;
}

int run_headless(const app::Options& opt) {
    Game g = make_game(opt, false, !opt.screenshot.empty() || opt.screen == "gallery");
    pk::Runtime& rt = *g.rt;
    if (!boot_first_screen(rt, opt)) return 2;
    for (int i = 0; i < opt.frames; ++i) rt.tick(1.f / 60.f);
    std::printf("pipkeep headless: frames=%d seed=%llu screen=%d objects=%zu game_time=%.2f\n", opt.frames,
                static_cast<unsigned long long>(opt.seed), rt.current_screen(), rt.object_count(), rt.time().time);
    if (!opt.screenshot.empty()) {
        std::string error;
        if (!pk::sdl::save_screenshot(rt, g.atlas, opt.width, opt.height, opt.screenshot, error)) {
            std::cerr << "pipkeep: screenshot failed: " << error << "\n";
            return 1;
        }
        std::printf("screenshot: %s (%dx%d)\n", opt.screenshot.c_str(), opt.width, opt.height);
    }
    return 0;
}

int run_windowed(const app::Options& opt) {
    Game g = make_game(opt, true, true);
    if (!boot_first_screen(*g.rt, opt)) return 2;
    pk::sdl::WindowOptions w;
    if (opt.size_given) { w.width = opt.width; w.height = opt.height; }
    w.quit_after_seconds = opt.quit_after;
    w.screenshot = opt.screenshot;
    return pk::sdl::run_window(*g.rt, g.atlas, w);
}

int run_command(const app::Options& opt) {
    if (opt.command == "check-tables") {
        std::filesystem::path dir = opt.args.empty() ? pk::asset_dir() / "tables" : std::filesystem::path(opt.args[0]);
        return pk::run_check_tables(dir, std::cout);
    }
    if (opt.command == "save") {
        bool dump = false;
        for (const auto& a : opt.args) dump |= a == "--dump";
        if (!dump) { std::cerr << "pipkeep save: nothing to do (try --dump)\n"; return 2; }
        return pk::run_save_dump(data_dir(opt) / "prefs.sqlite3", std::cout, std::cerr);
    }
    if (opt.command == "sim") {
        scenes::SimOptions sim;
        sim.seed = opt.seed;
        sim.data_dir = opt.data_dir;
        std::string error;
        if (!scenes::parse_sim_args(opt.args, sim, error)) { std::cerr << "pipkeep sim: " << error << "\n"; return 2; }
        return scenes::run_sim(sim, std::cout, std::cerr);
    }
    std::cerr << "pipkeep: unknown command " << opt.command << "\n" << k_usage;
    return 2;
}

int run_main(int argc, char** argv) {
    app::Options opt;
    std::string error;
    if (!app::parse_options(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::cerr << "pipkeep: " << error << "\n" << k_usage;
        return 2;
    }
    if (opt.help) {
        std::cout << k_usage;
        return 0;
    }
    if (!opt.command.empty()) return run_command(opt);
    if (opt.headless) return run_headless(opt);
    return run_windowed(opt);
}

}  // namespace

// Whatever escapes a command or the game ends the program with a message, not an abort.
int main(int argc, char** argv) {
    try {
        return run_main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pipkeep: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "pipkeep: stopped by an unexpected error\n";
    }
    return 70;
}

// pipkeep: the game, its headless runner and its tools.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/runtime.h"
#include "scenes/startup_screen.h"

namespace {

const char* k_usage = R"(Usage: pipkeep [options]
       pipkeep <command> [args]

Play:
  pipkeep                         open the game window
  --seed S                        seed of the game's random source (default: from the clock)
  --data-dir DIR                  where progress is stored (default: ~/.local/share/pipkeep)

Headless:
  --headless --frames N           run N frames of 1/60 s without a window, print a summary
  --screen NAME                   start on a named screen (startup, gallery)
  --screenshot FILE.png           with --headless: draw the last frame into FILE.png
  --size WxH                      screenshot size (default 1080x1920)

  --help                          this text
)";

int run_headless(const app::Options& opt) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(opt.seed);
    pk::Runtime rt(std::move(services));
    scenes::register_screens(rt);
    rt.boot(scenes::k_startup_screen);
    for (int i = 0; i < opt.frames; ++i) rt.tick(1.f / 60.f);
    std::printf("pipkeep headless: frames=%d seed=%llu screen=%d objects=%zu game_time=%.2f\n", opt.frames,
                static_cast<unsigned long long>(opt.seed), rt.current_screen(), rt.object_count(), rt.time().time);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (opt.headless) return run_headless(opt);
    std::cerr << "pipkeep: the window is not available in this build yet; try --headless\n";
    return 1;
}

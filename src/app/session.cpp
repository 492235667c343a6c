#include "app/session.h"

#include <cstdio>
#include <iostream>

#include "data/data_manager.h"
#include "data/screen_index.h"
#include "demo/battle_demo.h"
#include "demo/gallery_screen.h"
#include "demo/main_demo.h"
#include "demo/publisher_demo.h"
#include "demo/rune_demo.h"
#include "platform/runtime.h"
#include "scenes/startup_screen.h"

namespace app {

namespace {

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

}  // namespace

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

std::string ending(const pk::Runtime& rt) {
    char line[160];
    std::snprintf(line, sizeof line, "screen=%d frames=%llu objects=%zu game_time=%.6f", rt.current_screen(),
                  static_cast<unsigned long long>(rt.time().frame), rt.object_count(), rt.time().time);
    return line;
}

}  // namespace app

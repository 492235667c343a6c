#pragma once
// Pieces of the main screen builder shared by its files (main_screen.cpp assembles them).
//
// Layout, canvas units (1080 x 1920, y up): top bar at y 800 … 920 (gold left, diamonds right),
// pages between the bars (frames 1000 x 1440 centred at y 0), bottom bar y −960 … −760 with
// five tiles 200 wide; the row of pages moves in steps of the canvas width.
#include <array>

#include "platform/runtime.h"
#include "platform/ui.h"

class Game_Manager;
class MainLayer;
class ScrollRectSnap;

namespace scenes::main_screen {

constexpr float k_page_width = pk::k_canvas_width;
constexpr float k_page_y = 0;                    // centre of the pages and their frames
constexpr pk::Vec2 k_frame_size{1000, 1440};
constexpr float k_bar_y = -868;                  // bottom bar tiles' centre
constexpr int k_main_order = 100, k_hub_order = 300, k_cover_order = 30000;

struct Screen {
    pk::Runtime& rt;
    pk::Object& canvas;      // the main screen's canvas (pages, bar, pop-ups, toasts)
    pk::Object& hub_object;  // the persistent hub's canvas (quit pop-up, wave banner)
    Game_Manager& hub;
    pk::Object& ui;          // UI_MainUI
    MainLayer& layer;
    ScrollRectSnap& snap;
    std::array<pk::Object*, 5> pages{};  // by Layer_State
    bool debug = false;
};

// A page's frame: panel, title ribbon and the named content container, returned.
pk::Object& make_page_frame(Screen& s, pk::Object& page, const char* title, const char* content_name);

void build_title_page(Screen& s, pk::Object& page);
void build_world_map(Screen& s);
void build_settings_page(Screen& s, pk::Object& page);
void build_bottom_bar(Screen& s);
void build_hub_popups(Screen& s);
void build_toasts(Screen& s);
void build_tutorials(Screen& s);
void build_quit_pop(Screen& s);

}  // namespace scenes::main_screen

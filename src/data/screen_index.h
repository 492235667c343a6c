#pragma once
// The game's screens by index: the one numbering the battle, the hub and the builders share.

constexpr int k_startup_screen = 0;
constexpr int k_main_screen = 1;
constexpr int k_world_screen_first = 2;  // world w is screen w + 1
constexpr int k_bonus_screen = 6;
constexpr int k_tutorial_screen = 7;

constexpr int world_screen(int world) { return k_world_screen_first + world - 1; }

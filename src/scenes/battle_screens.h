#pragma once
// The battle screens: worlds 1..4 at indexes 2..5, the bonus stage at 6, the tutorial at 7.
#include "data/screen_index.h"
#include "platform/runtime.h"

namespace scenes {

using ::k_bonus_screen;
using ::k_tutorial_screen;
using ::k_world_screen_first;

// Registers screens 2..7.
void register_battle_screens(pk::Runtime& rt);

// Builds one battle screen now: world 1..4 (the look and monsters), bonus stage or tutorial.
// The game state record must already exist; the sound players are made when missing.
enum class BattleScreen { world, bonus, tutorial };
void build_battle_screen(pk::Runtime& rt, BattleScreen kind, int world);

}  // namespace scenes

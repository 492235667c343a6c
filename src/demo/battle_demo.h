#pragma once
// Named battle set-ups for headless runs and screenshots ("--screen battle", "battle-boss",
// "battle-win" ...): the record as the main screen leaves it, then a small driver that stages
// the moment to look at once the battle has run a few seconds.
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace scenes {

// Prepares the named set-up and returns the screen to boot, or -1 for an unknown name.
// Names: battle, battle-boss, battle-pause, battle-pause-banner, battle-continue, battle-win,
// battle-lose, battle-bonus, battle-bonus-result, battle-tutorial, battle-busy (wave 20 over
// land mines), battle-meteor, battle-iceage (a crowd frozen), battle-hit (the wizard just hit),
// battle-drag (a die held up over its partners), battle-locked (a tap on the locked Meteor).
int prepare_battle_demo(pk::Runtime& rt, std::string_view name);

// Every name prepare_battle_demo knows, in the order --help lists them.
std::vector<std::string_view> battle_demo_names();

}  // namespace scenes

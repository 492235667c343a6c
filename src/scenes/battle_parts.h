#pragma once
// Pieces of the battle screens, shared by their builders (battle_screen.cpp assembles them).
#include <array>
#include <string>

#include "battle/monster_ctr.h"
#include "platform/runtime.h"

class Borad_Ctr;
class Ingame_Manager;

namespace scenes::battle {

enum class Kind { world, bonus, tutorial };

// Canvas units: the top bar's lower edge (the field shows below it) and the top of the upgrade
// buttons (the field's floor for floating numbers).
inline constexpr float k_top_bar_bottom = 860;
inline constexpr float k_upgrade_row_top = -795;

// World look: sprite names use the art's world keys.
struct WorldLook {
    const char* key;      // "forest", "snow", "volcano", "fallen"
    const char* background;
    pk::Color top, bottom;  // the field's gradient ends, where no background picture exists
};
const WorldLook& world_look(int world);

// The skill events of each world's final boss: "skill_1" and "skill_2" fire these.
struct BossSkills {
    const char* skill_1;
    const char* skill_2;
};
BossSkills boss_skills(int world);

// Monster templates of a world: kinds 0..4 (normal, slow, fast, bomb, group), then the bosses.
MonsterTemplate monster_template(int world, int kind);
MonsterTemplate boss_template(int world, bool final_boss);
// The bonus-stage target and the tutorial monster, built in place.
pk::Object& build_bonus_monster(pk::Runtime& rt, pk::Object& parent);
pk::Object& build_tutorial_monster(pk::Runtime& rt, pk::Object& parent);

// The tutorial battle's overlays 0 and 1 and its skip button on the HUD canvas; its dice
// answer a press as well as a drag.
void build_tutorial(pk::Runtime& rt, pk::Object& hud, Ingame_Manager& manager);

// The pop-ups, on their own canvas, bound to the controller's operations.
void build_popups(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& manager, Kind kind);

}  // namespace scenes::battle

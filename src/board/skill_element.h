#pragma once
// Element of a die and of a shot. Also the index order of the in-battle upgrade levels and
// prices, the HUD's upgrade buttons and the die pictures; the base element has no upgrade.
enum SKILL_ELEMENT : int {
    SKILL_FIRE = 0,
    SKILL_WATER = 1,
    SKILL_WIND = 2,
    SKILL_LIGHTNING = 3,
    SKILL_LAND = 4,
    SKILL_POSION = 5,
    SKILL_BASE = 6,
};

inline constexpr int k_upgrade_elements = 6;  // fire .. poison: the elements with an upgrade

// The highest die level: shots exist for levels 1 to 6, so two dice of this level never merge.
inline constexpr int k_max_die_level = 6;

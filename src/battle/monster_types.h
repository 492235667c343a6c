/*
 * Numbers the monster kinds and states; the values matter, because the pool casts a loop counter
 * plus one to kinds 1 to 5 and stat_kind subtracts one.
 */
#pragma once
#include <cstdint>

enum MONSTER_TYPE : int32_t {
    Type_None = 0,
    TYPE_NORMAL = 1,
    TYPE_SLOW = 2,
    TYPE_FAST = 3,
    TYPE_BOMB = 4,
    TYPE_GROUP = 5,
    TYPE_MIDBOSS = 6,
    TYPE_FINALBOSS = 7,
    TYPE_BONUS = 8,  // the bonus-stage target
    TYPE_TUTORIAL = 9,
};

enum MONSTER_STATE : int32_t {
    State_None = 0,
    State_Move = 1,
    State_Att = 2,
    State_Stun = 3,
    State_Freeze = 4,
    State_Hit = 5,
    State_KnockBack = 6,
    State_Countinue_KnockBack = 7,
    State_Skill_1 = 8,
    State_Skill_2 = 9,
    State_Dead = 10,
};

// Stat table of a regular kind: 0 normal, 1 slow, 2 fast, 3 bomb, 4 group.
constexpr int stat_kind(MONSTER_TYPE t) { return int(t) - 1; }
// Relies on the five regular kinds staying contiguous.
constexpr bool is_regular(MONSTER_TYPE t) { return t >= TYPE_NORMAL && t <= TYPE_GROUP; }

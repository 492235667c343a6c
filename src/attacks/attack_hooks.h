#pragma once
// What shots, effects, skills and the battle HUD ask of the battle around them.
//
// - The monster's damage interface, target choice, damage numbers and the wizard belong to the
//   battle. The attacks reach them through these two interfaces, which the battle's Monster and
//   Ingame_Manager implement (the same shape as the record's hooks in data/record_hooks.h).
// - Operation names are the battle's own; a monster state travels as its MONSTER_STATE number.
// - No call has a default: an implementer that misses one fails to compile, and a stand-in
//   that does nothing says so where it is written. The attacks hold the battle by a checked
//   handle, set by the screen builder.
#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Object;
}

// MONSTER_STATE numbers the attacks set on a struck monster.
inline constexpr int k_state_stun = 3;  // State_Stun
inline constexpr int k_state_hit = 5;   // State_Hit

// Damage-number kinds of DamagePop_Ctr.SetDamage.
inline constexpr int k_pop_normal = 0;
inline constexpr int k_pop_critical = 1;

// One monster as the attacks see it: the battle's Monster derives from this.
class MonsterHooks : public pk::Component {
public:
    virtual void ExpectDamage(float damage) = 0;
    virtual void Damage(float damage) = 0;
    virtual void PoisonDamage(float poison) = 0;
    virtual void SetMonsterState(int state) = 0;
    virtual bool is_dead() const = 0;  // _Death
    virtual int pool_index() const = 0;  // _Index in the spawner's list
    // BodyObj: the point shots fly to and chain bolts touch (the monster itself when unset).
    virtual pk::Object* body_object() = 0;
};

// The battle controller (Ingame_Manager) with the spawner, damage numbers and wizard behind it.
class AttackHooks : public pk::Component {
public:
    // ---- forwards of the battle controller
    virtual int FindTarget(float damage) = 0;
    virtual void ChainLightning_On(int idx, float damage) = 0;
    virtual void FreezeMonsterDamage(float damage) = 0;
    virtual void StartMeteoSkill() = 0;
    virtual void StartIceAgeSkill() = 0;
    virtual void InPassive_LevelUp(int idx) = 0;
    virtual bool game_started() const = 0;  // StartGame

    // ---- the spawner
    virtual MonsterHooks* monster(int index) = 0;  // Monster_List[index]
    virtual std::optional<pk::Vec3> zone_point(int k) = 0;  // Monster_Zone[k]
    virtual MonsterHooks* tutorial_monster() = 0;  // Tutorial_Monster

    // ---- damage numbers, wizard
    virtual void SetDamage(float value, pk::Vec3 pos, int kind) = 0;  // DamagePop_Ctr
    virtual void play_wizard_state(std::string_view state) = 0;  // wizard's animation state
    virtual void End_Effect() = 0;  // wizard's skill intro ended
};

// The monster an overlapping area belongs to: the area's object or one of its ancestors.
MonsterHooks* monster_of(pk::Object& area_object);

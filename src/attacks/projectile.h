#pragma once
// The element projectiles: one pooled object per shot, launched by Skill_Ctr.
//
// - A shot readies (0.6 s move to a random point below the casting point), aims at the monster
//   nearest the wizard and books its damage there at once, homes in with the per-frame follow
//   move, and on contact with its own target deals damage with a critical roll.
// - Projectile holds what every element shares; each element class overrides only its
//   differences (roll range, state set on the target, cues, what follows the hit).
// - _Att is computed at launch, so upgrades bought while a shot flies do not change it.
#include <string_view>

#include "attacks/attack_hooks.h"
#include "board/skill_element.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Object;
class TriggerArea;
}  // namespace pk
class Effect_Ctr;

class Projectile : public pk::Component {
public:
    Projectile();

    int Level = 1;      // fixed at pool creation
    float _Att = 0;     // attack of the current shot
    bool _Use = false;  // taken from the pool
    bool _Shot = false; // in homing flight
    pk::Handle<MonsterHooks> Target;
    pk::Handle<pk::Object> TargetPos;
    // 0 from creation: a tutorial shot (which never sets it) counts its contact until the
    // first pool reset.
    int TargetIndex = 0;
    float TargetDis = 0;
    pk::Vec3 Dir, ReadyPos, Originpos;

    // Set by the dispatcher at pool creation.
    pk::Handle<AttackHooks> Battle;
    Effect_Ctr* Effects = nullptr;

    // Launch entry used by the dispatcher: SetAtt() then ShotFireBall(); pos and level unused.
    virtual void FindTarget(pk::Vec3 pos, int level);
    virtual void SetAtt();
    void ShotFireBall();
    void Readycomplete();
    void SetTarget();
    void Tutorial_Target();
    void HitTarget();
    void Initialize();

    void update() override;
    void on_trigger_enter(pk::TriggerArea& other) override;

    virtual SKILL_ELEMENT element() const = 0;

protected:
    // ---- element differences (defaults are the fire projectile's)
    virtual bool animated() const { return true; }         // "idle"/"shot" states, ready cue
    virtual bool tutorial_aim() const { return false; }    // aims at the tutorial monster
    virtual float flight_factor() const { return 0.1f; }   // follow time = TargetDis × this
    virtual std::string_view shoot_cue() const = 0;        // played when the ready move ends
    virtual bool shoot_cue_at_launch() const { return false; }
    // Contact with the target in the tutorial battle (only for tutorial_aim elements).
    virtual void tutorial_contact(MonsterHooks&) { HitTarget(); }
    // Contact with the target in a normal battle.
    virtual void contact(MonsterHooks& target);
    // Roll, state, pop-up and damage shared by the damaging elements; returns nothing, the
    // caller adds its side effect.
    void strike(MonsterHooks& target, int roll_min, int roll_max, int state);
    pk::Vec3 aim_point() const;
    static bool tutorial_battle();

private:
    // An untargeted shot flies to a spawn zone point, which is a plain position.
    pk::Vec3 m_zone_point;
    bool m_to_zone = false;
};

class FireBall final : public Projectile {
public:
    SKILL_ELEMENT element() const override { return SKILL_FIRE; }

protected:
    bool tutorial_aim() const override { return true; }
    std::string_view shoot_cue() const override { return "Sound_Shoot_Fire"; }
    void tutorial_contact(MonsterHooks& target) override;
    void contact(MonsterHooks& target) override;
};

class IceBall final : public Projectile {
public:
    SKILL_ELEMENT element() const override { return SKILL_WATER; }

protected:
    std::string_view shoot_cue() const override { return "Sound_Shoot_Ice"; }
    bool shoot_cue_at_launch() const override { return true; }
    void contact(MonsterHooks& target) override;
};

class Storm final : public Projectile {
public:
    SKILL_ELEMENT element() const override { return SKILL_WIND; }

protected:
    bool tutorial_aim() const override { return true; }
    std::string_view shoot_cue() const override { return "Sound_Shoot_Wind"; }
    void tutorial_contact(MonsterHooks& target) override;
    void contact(MonsterHooks& target) override;
};

class Lightning final : public Projectile {
public:
    SKILL_ELEMENT element() const override { return SKILL_LIGHTNING; }

protected:
    std::string_view shoot_cue() const override { return "Sound_Shoot_Lightning"; }
    void contact(MonsterHooks& target) override;
};

class Poison final : public Projectile {
public:
    SKILL_ELEMENT element() const override { return SKILL_POSION; }

protected:
    std::string_view shoot_cue() const override { return "Sound_Shoot_poison"; }
    void contact(MonsterHooks& target) override;
};

// The plain filler die's shot: fixed attack 10, never critical, no state change.
class BaseBall final : public Projectile {
public:
    static constexpr float k_attack = 10;
    BaseBall() { _Att = k_attack; }
    SKILL_ELEMENT element() const override { return SKILL_BASE; }
    void FindTarget(pk::Vec3 pos, int level) override;
    void SetAtt() override { _Att = k_attack; }

protected:
    bool animated() const override { return false; }
    float flight_factor() const override { return 0.12f; }
    std::string_view shoot_cue() const override { return "Sound_Base_Shoot"; }
    void contact(MonsterHooks& target) override;
};

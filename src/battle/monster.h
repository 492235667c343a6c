#pragma once
// One pooled monster and its three companions.
//
// - The state machine lives in SetMonsterState; every timed return (ReturnMove,
//   Monster_Stun_Complete, ReturnColor) is a named delayed call on scaled time, so pausing the
//   battle freezes them.
// - A monster is "in use" from spawn until removal; death only starts the fade, and the fade's
//   end removes it (back to the pool, maybe dropping a diamond).
// - The final boss marks its hit-point thresholds used on the hit that crosses them; a hit
//   crossing several plays only the last one's skill animation.
#include <array>
#include <cstdint>

#include "attacks/attack_hooks.h"
#include "battle/monster_types.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Animator;
class Image;
class Object;
class TriggerArea;
}  // namespace pk
class Ingame_Manager;
class WizardPlayer;

class Monster : public MonsterHooks {
public:
    MONSTER_STATE _State = State_None;
    MONSTER_TYPE _Type = Type_None;
    int _Index = 0;
    int _CreateIdx = 0;
    int _Level = 1;
    bool _Use = false;  // set only by Monster_UseStart
    bool _InScreen = false;
    bool _Arrival = false;
    bool _Death = false;
    bool _Poison = false;
    std::array<bool, 4> UseSkill{};  // final boss: the 80 %, 60 %, 40 %, 20 % skills used

    float _Speed = 1;
    float _StartSpeed = 1.5f;
    float _BaseHp = 15;
    float _AddHp = 0;
    float _TotalHP = 1;
    float _Hp = 1;
    float _ExpectHp = 1;
    float _Att = 1;
    float _PoisonDamage = 0;
    int _PoisonCnt = 5;

    // The battle controller, handed over by the spawner when it pools the monster.
    pk::Handle<Ingame_Manager> Battle;
    WizardPlayer* _Player = nullptr;  // set on start: the battle's wizard
    pk::Object* Freaze = nullptr;     // freeze overlay
    pk::Animator* FreezeAni = nullptr;
    pk::Object* Hp_Bar = nullptr;     // x scale = _Hp / _TotalHP
    pk::Object* BodyObj = nullptr;    // carries the body animator, image, relay and fade

    Monster();
    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(pk::TriggerArea& other) override;
    void on_trigger_stay(pk::TriggerArea& other) override;
    void on_trigger_exit(pk::TriggerArea& other) override;

    void SetMonsterStat(int world);
    void Monster_UseStart(pk::Vec3 pos);
    // Uses started so far by any monster: a watcher that reads only the monsters in use looks
    // at the others again when this moves.
    static uint64_t use_starts() { return s_use_starts; }
    void SetMonsterState(MONSTER_STATE state);
    void ExpectDamage(float damage) override;
    void Damage(float damage) override;
    void DamageAndStun(float damage);
    void PoisonDamage(float poison) override;

    // ---- what the attacks see
    void SetMonsterState(int state) override { SetMonsterState(MONSTER_STATE(state)); }
    bool is_dead() const override { return _Death; }
    int pool_index() const override { return _Index; }
    pk::Object* body_object() override { return BodyObj ? BodyObj : &object(); }
    void AttPlayer();
    void BombMonsterAtt();
    void InactivosMonster();
    void Initalize();
    void Monster_Stun_Complete();
    void ReturnMove();
    void ArriveSkill();
    void Win_Game();

    void Skill_ChangeAllBoard();
    void Skill_LockOneDice();
    void Skill_LockOneLine();
    void Skill_Decrease_Dice();
    void Skill_Slice_Bar();

    // The final boss's skill state for threshold i (0: 80 %, 1: 60 %, 2: 40 %, 3: 20 %).
    static MONSTER_STATE final_boss_skill(int world, int threshold);

private:
    static inline uint64_t s_use_starts = 0;
    void find_player();
    pk::Seq Poison_Tick();
    void die();
    void check_boss_skills();
    void refresh_hp_bar();
    void flash_red();
    void ReturnColor();
    void set_body_color(pk::Color c);
    void play_body(const char* state);
    void show_freeze(bool on);
    void knock(pk::Vec3 offset, float duration);

    pk::Animator* m_body = nullptr;
    pk::Image* m_body_image = nullptr;
    int m_world = 1;
};

// Relays the body animation's events to the monster on the parent object.
class MonsterAnimation : public pk::Component {
public:
    MonsterAnimation();
    void awake() override;

private:
    Monster* m_monster = nullptr;
};

// Fades the dead body to a black silhouette, then removes its monster.
class SpriteFade : public pk::Component {
public:
    float Alpha = 1;

    SpriteFade();
    void awake() override;
    void fixed_update() override;
    void StartFadeOut();
    void StopFade() { m_fading = false; }
    bool fading() const { return m_fading; }

private:
    Monster* m_monster = nullptr;
    pk::Image* m_image = nullptr;
    bool m_fading = false;
};

// Marks a boss object; no behaviour.
class BossMonster : public pk::Component {};

/*
 * Carries a pooled shot through ready move, aim, flight and hit. FindTarget() sets the damage and
 * starts the ready tween, whose end calls Readycomplete() to aim and set _Shot. update() then
 * flies the shot until on_trigger_enter() meets the target or the target is lost, and HitTarget()
 * gives the object back. _Use means taken and _Shot means flying; callbacks test them because they
 * may arrive after the shot was returned. The element classes further down replace the contact
 * step and keep this flow.
 */
#include "attacks/projectile.h"

#include <cmath>
#include <numbers>

#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

// Climbs from the touched area to the nearest parent with MonsterHooks, so touching a child part
// counts as touching its monster. Returns null if no parent has one.
MonsterHooks* monster_of(pk::Object& area_object) {
    for (pk::Object* o = &area_object; o; o = o->parent())
        if (auto* m = o->get<MonsterHooks>()) return m;
    return nullptr;
}

namespace {
constexpr float k_ready_time = 0.6f;
const pk::Vec3 k_popup_lift{0, 1, 0};

void play_state(pk::Object& o, std::string_view state) {
    if (auto* a = o.get<pk::Animator>()) a->play(state);
}
}  // namespace

Projectile::Projectile() {
    op("Readycomplete", [this] { Readycomplete(); });
    op("HitTarget", [this] { HitTarget(); });
}

bool Projectile::tutorial_battle() { return Data_Manager::_Inst && !Data_Manager::_Inst->Tutorial_Use; }

// A live target object comes first, then the stored zone point. With neither, the shot's own
// position is returned, which makes the distance zero.
pk::Vec3 Projectile::aim_point() const {
    if (pk::Object* p = TargetPos.get()) return p->world_position();
    return m_to_zone ? m_zone_point : object().world_position();
}

void Projectile::FindTarget(pk::Vec3, int) {
    SetAtt();
    ShotFireBall();
}

// SetAtt() is not needed here, as the constructor has already set _Att to k_attack.
void BaseBall::FindTarget(pk::Vec3, int) { ShotFireBall(); }

void Projectile::SetAtt() { _Att = shot_attack(element(), Level); }

void Projectile::ShotFireBall() {
    if (animated()) play_state(object(), "idle");
    _Use = true;
    pk::Random& random = rt().random();
    float x = random.range(-1.5f, 1.5f);
    float y = random.range(-1.5f, -0.5f);
    ReadyPos = object().world_position() + pk::Vec3{x, y, 0};
    if (animated()) play_sound_cue("Sound_Magic_Ready");
    pk::TweenId move = rt().tweens().move_to(object(), ReadyPos, k_ready_time);
    rt().tweens().on_complete(move, [this] { Readycomplete(); });
    if (shoot_cue_at_launch()) play_sound_cue(shoot_cue());
}

void Projectile::Readycomplete() {
    if (!_Use) return;  // returned to the pool while readying
    if (tutorial_aim() && tutorial_battle())
        Tutorial_Target();
    else
        SetTarget();
    _Shot = true;
    ReadyPos = {};
    if (animated()) play_state(object(), "shot");
    // "Up" of the sprite points along the flight.
    object().rotation = -std::atan2(Dir.x, Dir.y) * 180.f / std::numbers::pi_v<float>;
    if (!shoot_cue_at_launch()) play_sound_cue(shoot_cue());
}

// A negative index and a null monster both count as no target. The shot then heads for a zone
// point, and TargetIndex -1 makes on_trigger_enter() ignore monsters on the way.
void Projectile::SetTarget() {
    TargetIndex = Battle ? Battle->FindTarget(_Att) : -1;
    MonsterHooks* monster = TargetIndex >= 0 ? Battle->monster(TargetIndex) : nullptr;
    if (!monster) {
        TargetIndex = -1;
        Target.reset();
        // The upper bound is excluded, so k is 0 to 8.
        int k = rt().random().range(0, 9);
        std::optional<pk::Vec3> zone = Battle ? Battle->zone_point(k) : std::nullopt;
        TargetPos.reset();
        m_to_zone = zone.has_value();
        if (zone) m_zone_point = *zone;
    } else {
        m_to_zone = false;
        Target = monster->handle_as<MonsterHooks>();
        TargetPos = monster->body_object()->handle();
        monster->ExpectDamage(_Att);
    }
    pk::Vec3 to = aim_point() - object().world_position();
    TargetDis = to.length();
    // For an offset of (3, 4, 0) TargetDis is 5 and Dir is (0.6, 0.8, 0), which Readycomplete()
    // turns into a rotation of about -36.9 degrees. At distance zero Dir stays zero instead of
    // dividing by it.
    Dir = TargetDis > 0 ? to * (1.f / TargetDis) : pk::Vec3{};
}

void Projectile::Tutorial_Target() {
    MonsterHooks* monster = Battle ? Battle->tutorial_monster() : nullptr;
    m_to_zone = false;
    if (monster) {
        Target = monster->handle_as<MonsterHooks>();
        TargetPos = monster->object().handle();
    } else {
        Target.reset();
        TargetPos.reset();
    }
    pk::Vec3 to = aim_point() - object().world_position();
    TargetDis = to.length();
    Dir = TargetDis > 0 ? to * (1.f / TargetDis) : pk::Vec3{};
}

void Projectile::update() {
    if (!_Use || !_Shot) return;
    if (!TargetPos && !m_to_zone) {  // nothing left to fly to
        HitTarget();
        return;
    }
    // TargetDis keeps the distance measured when aiming, so the follow time is fixed for the
    // flight: 10 units give 1 at factor 0.1 and 1.2 at BaseBall's 0.12. aim_point() is read again
    // each frame, so a moving target is tracked.
    object().set_world_position(pk::follow_step(object().world_position(), aim_point(), TargetDis * flight_factor(), dt()));
    MonsterHooks* target = Target.get();
    // A target that died before contact ends the flight without dealing damage.
    if (target && target->object().tag == "Monster" && target->is_dead()) HitTarget();
}

// Clearing _Use is what lets Skill_Ctr::take() hand the shot out again. The object also moves to
// Originpos, and aim_point() may fall back on that position, so contact code reads the aim point
// before calling this.
void Projectile::HitTarget() {
    TargetDis = 0;
    _Use = false;
    _Shot = false;
    Target.reset();
    m_to_zone = false;
    rt().tweens().stop_all(object());
    object().set_world_position(Originpos);
    object().set_active(false);
}

void Projectile::Initialize() {
    rt().tweens().stop_all(object());
    _Use = false;
    _Shot = false;
    object().set_world_position({0, 0, 0});
    Target.reset();
    m_to_zone = false;
    TargetIndex = -1;
    object().set_active(false);
}

void Projectile::on_trigger_enter(pk::TriggerArea& other) {
    if (!_Use) return;
    // A shot that is untargeted or still readying passes through monsters and ends only at a
    // "NonTarget" area.
    if (TargetIndex == -1 || !_Shot) {
        if (other.object().tag == "NonTarget") HitTarget();
        return;
    }
    MonsterHooks* target = Target.get();
    if (!target) {
        HitTarget();
        return;
    }
    if (monster_of(other.object()) != target) return;  // flies through other monsters
    if (tutorial_aim() && tutorial_battle())
        tutorial_contact(*target);
    else
        contact(*target);
}

void Projectile::strike(MonsterHooks& target, int roll_min, int roll_max, int state) {
    pk::Random& random = rt().random();
    int r = random.range(roll_min, roll_max);
    // A negative state leaves the monster's state alone; IceBall passes -1 because it has already
    // set the stun.
    if (state >= 0) target.SetMonsterState(state);
    pk::Vec3 pop = target.object().world_position() + random.inside_unit_sphere() + k_popup_lift;
    float chance = Data_Manager::_Inst ? Data_Manager::_Inst->Ability_5_Critical : 1.f;
    // The hit is critical when the roll is at or below the chance. At chance 1, a roll of 1..100
    // wins on 1 alone, while IceBall's 0..99 wins on 0 and 1; at chance 5 it is 5 against 6 in
    // 100. A critical hit with _Att 20 deals 30.
    bool critical = chance >= static_cast<float>(r);
    float damage = critical ? _Att * 1.5f : _Att;
    if (Battle) Battle->SetDamage(damage, pop, critical ? k_pop_critical : k_pop_normal);
    target.Damage(damage);
}

void Projectile::contact(MonsterHooks& target) {
    strike(target, 1, 101, k_state_hit);
    HitTarget();
}

// ---- fire: the explosion splashes every other monster around the struck one

void FireBall::tutorial_contact(MonsterHooks&) {
    pk::Vec3 at = aim_point();
    HitTarget();
    // strike() is not called in the tutorial: damage goes out only through the explosion, at a
    // tenth of _Att, with null where contact() names the struck monster.
    if (Effects) Effects->FireballEffectPlay(at, nullptr, Level, _Att * 0.1f);
}

void FireBall::contact(MonsterHooks& target) {
    strike(target, 1, 101, k_state_hit);
    // The splash is based on _Att and not on the rolled damage, so _Att 20 gives 7 whether or not
    // the hit was critical.
    if (Effects) Effects->FireballEffectPlay(aim_point(), &target, Level, _Att * 0.35f);
    HitTarget();
}

// ---- ice: stuns before the roll, which runs 0..99 (twice the critical odds)

void IceBall::contact(MonsterHooks& target) {
    target.SetMonsterState(k_state_stun);
    strike(target, 0, 100, -1);
    if (Effects) Effects->IceballEffectPlay(aim_point(), Level);
    play_sound_cue("Sound_Explosion_Ice");
    HitTarget();
}

// ---- wind

void Storm::tutorial_contact(MonsterHooks&) {
    pk::Vec3 at = aim_point();
    HitTarget();
    if (Effects) Effects->StormEffectPlay(at, Level);
}

void Storm::contact(MonsterHooks& target) {
    strike(target, 1, 101, k_state_hit);
    if (Effects) Effects->StormEffectPlay(aim_point(), Level);
    play_sound_cue("Sound_Explosion_Wind");
    HitTarget();
}

// ---- lightning: the chain starts from the struck monster once the shot has ended

void Lightning::contact(MonsterHooks& target) {
    strike(target, 1, 101, k_state_hit);
    if (Effects) Effects->LightningEffectPlay(aim_point(), Level);
    play_sound_cue("Sound_Explosion_Lightning");
    // Index and chain damage are saved before HitTarget() ends the shot, so the chain needs
    // nothing more from it. _Att 20 gives a chain damage of 6.
    int struck = target.pool_index();
    float chain = _Att * 0.3f;
    HitTarget();
    if (Battle) Battle->ChainLightning_On(struck, chain);
}

// ---- poison

void Poison::contact(MonsterHooks& target) {
    strike(target, 1, 101, k_state_hit);
    if (Effects) Effects->PosionEffectPlay(aim_point(), Level);
    play_sound_cue("Sound_Explosion_Poison");
    // Comes on top of the direct hit and ignores a critical roll: _Att 100 passes 7.
    target.PoisonDamage(_Att * 0.07f);
    HitTarget();
}

// ---- base: the roll is drawn but never makes a critical hit

void BaseBall::contact(MonsterHooks& target) {
    pk::Random& random = rt().random();
    (void)random.range(1, 101);
    pk::Vec3 pop = target.object().world_position() + random.inside_unit_sphere() + k_popup_lift;
    if (Effects) Effects->BaseEffectPlay(aim_point(), 1);
    play_sound_cue("Sound_Base_Hit");
    if (Battle) Battle->SetDamage(k_attack, pop, k_pop_normal);
    // SetTarget() booked _Att, which is also k_attack, so the damage booked and the damage dealt
    // are both 10.
    target.Damage(k_attack);
    HitTarget();
}

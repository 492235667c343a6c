/*
 * Implements how a pooled effect ends itself and how explosions deal splash damage. Play or
 * StartEffect sets _Use, and update polls the particles each frame until they die, then calls
 * on_finished, where the explosions close their window and return to the origin. Monsters are
 * struck from trigger callbacks while _Splash is true, and SplashStop clears it after
 * k_splash_time. Chain bolts have no such polling, so whoever calls Begin must also schedule End.
 */
#include "attacks/effects.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"
#include "platform/ui.h"

namespace {
const pk::Vec3 k_popup_lift{0, 1, 0};

// For a monster at y 2 the number appears between y 2 and 4, and up to 1 unit to the side.
pk::Vec3 popup_at(pk::Runtime& rt, const MonsterHooks& m) {
    return m.object().world_position() + rt.random().inside_unit_sphere() + k_popup_lift;
}
}  // namespace

// ---- ParicleEffect

pk::ParticleSystem* ParicleEffect::particles() const { return object().get<pk::ParticleSystem>(); }

void ParicleEffect::Play(pk::Vec3 pos) {
    object().set_active(true);
    object().set_world_position(pos);
    _Use = true;
    if (auto* p = particles()) p->play();
}

void ParicleEffect::update() {
    if (!_Use) return;
    pk::ParticleSystem* p = particles();
    // Without a particle system the effect counts as finished on its first update.
    if (p && p->is_alive()) return;
    _Use = false;
    if (p) p->stop();
    on_finished();
    object().set_active(false);
}

// ---- FireBall_Explosion

FireBall_Explosion::FireBall_Explosion() {
    listen_for_tags({"Monster"});
    op("SplashStop", [this] { SplashStop(); });
}

void FireBall_Explosion::StartEffect(MonsterHooks* target, float damage) {
    bool rune = Data_Manager::_Inst && Data_Manager::_Inst->Special_FireRune;
    // Set on every start, because a pooled copy still has the radius of its last use.
    if (auto* area = object().get<pk::TriggerArea>()) area->radius = rune ? k_rune_radius : k_radius;
    Damage = damage;
    Target = target ? target->handle_as<MonsterHooks>() : pk::Handle<MonsterHooks>{};
    _Use = true;
    _Splash = true;
    if (auto* p = particles()) p->play();
    play_sound_cue("Sound_Explosion_Fire");
    // A stop left over from the previous use would close the new window early: restarted after 0.2
    // s, the window would shut 0.1 s later.
    cancel_invoke("SplashStop");
    invoke("SplashStop", k_splash_time);
}

void FireBall_Explosion::on_trigger_enter(pk::TriggerArea& other) {
    if (!_Splash || other.object().tag != "Monster") return;
    MonsterHooks* m = monster_of(other.object());
    // A null Target matches no monster, so in that case each one that enters is hit.
    if (!m || m == Target.get()) return;
    m->ExpectDamage(Damage);
    m->Damage(Damage);
    if (Battle) Battle->SetDamage(Damage, popup_at(rt(), *m), k_pop_normal);
}

void FireBall_Explosion::on_finished() {
    _Splash = false;
    Target.reset();
    object().set_world_position({0, 0, 0});
}

// ---- LandMine_Explosion

LandMine_Explosion::LandMine_Explosion() {
    listen_for_tags({"Monster"});
    op("SplashStop", [this] { SplashStop(); });
}

void LandMine_Explosion::StartEffect(float damage) {
    Damage = damage;
    _Use = true;
    _Splash = true;
    if (auto* p = particles()) p->play();
    cancel_invoke("SplashStop");
    invoke("SplashStop", k_splash_time);
}

void LandMine_Explosion::on_trigger_enter(pk::TriggerArea& other) {
    if (!_Splash || other.object().tag != "Monster") return;
    MonsterHooks* m = monster_of(other.object());
    if (!m) return;
    int r = rt().random().range(1, 101);
    m->SetMonsterState(k_state_hit);
    float chance = Data_Manager::_Inst ? Data_Manager::_Inst->Ability_5_Critical : 1.f;
    // Critical when the roll is at or below the chance: with chance 20 and Damage 40, a roll of 20
    // gives 60 and a roll of 21 gives 40.
    float value = chance < static_cast<float>(r) ? Damage : Damage * 1.5f;
    // A critical mine hit still shows as a normal number.
    if (Battle) Battle->SetDamage(value, popup_at(rt(), *m), k_pop_normal);
    // Both calls get the rolled value, so expected and dealt damage agree on a critical hit too.
    m->ExpectDamage(value);
    m->Damage(value);
    // Runs for each monster struck, not once per explosion.
    if (Data_Manager::_Inst && Data_Manager::_Inst->Special_LandRune) Data_Manager::_Inst->SetGameGold(k_rune_gold);
}

void LandMine_Explosion::on_finished() {
    _Splash = false;
    object().set_world_position({0, 0, 0});
}

// ---- ChainLightning

ChainLightning::ChainLightning() {
    op("End", [this] { End(); });
}

void ChainLightning::awake() {
    if (auto* line = bolt()) line->points.reserve(8);  // the struck monster and up to 4 links
}

pk::LineRenderer* ChainLightning::bolt() const { return object().get<pk::LineRenderer>(); }

void ChainLightning::Begin() {
    _Use = true;
    object().set_active(true);
    if (auto* line = bolt()) line->points.clear();
}

void ChainLightning::AddPoint(pk::Vec3 p) {
    if (auto* line = bolt()) line->points.push_back(p);
}

// Invoked by its registered name; clearing _Use is what lets Effect_Ctr pick this bolt again.
void ChainLightning::End() {
    if (auto* line = bolt()) line->points.clear();
    _Use = false;
    object().set_active(false);
}

// ---- Dia_Effect

void Dia_Effect::Play_Effect(pk::Vec3 pos) {
    object().set_active(true);
    object().set_world_position(pos);
    // The move is relative, so the position has to be set first: from y 2 the cue ends at y 3.
    rt().tweens().move_by(object(), {0, 1, 0}, 1.f);
    if (auto* a = object().get<pk::Animator>()) a->play_from_start("play");
}

// ---- Effectdireccting

Effectdireccting::Effectdireccting() {
    op("Directing_End", [this] { Directing_End(); });
}

void Effectdireccting::Directing_End() {
    if (Battle) Battle->End_Effect();
}

/*
 * Serves requests for battle effects from pools of objects that are made once and reused.
 * CreatePool fills one list per effect kind and marks each copy with its level; a play call then
 * looks for an idle copy, and Play marks it in use until the effect's own update frees it. Fire,
 * land and chain lightning requests also carry damage, which is lost with the visual when no copy
 * is idle.
 */
#include "attacks/effect_ctr.h"

#include "audio/sound_managers.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"

// Adds one hidden copy to the pool, under group or, without one, under the controller itself. An
// empty prefab or one lacking T adds nothing, so lookups must go by Level and not by position in
// the list.
template <class T>
void Effect_Ctr::fill(std::vector<T*>& pool, const Prefab& prefab, pk::Object* group, int level) {
    if (!prefab) return;
    pk::Object& o = rt().instantiate(prefab, group ? group : &object());
    T* effect = o.get<T>();
    if (!effect) return;
    effect->Level = level;
    // Compiled only for effect types that have a Battle field, here the two explosions.
    if constexpr (requires { effect->Battle; }) effect->Battle = Battle;
    o.set_world_position(object().world_position());
    o.set_active(false);
    pool.push_back(effect);
}

void Effect_Ctr::CreatePool() {
    // Reached from start and from the fire and land requests; the flag keeps a second call from
    // doubling the pools.
    if (m_pool_created) return;
    m_pool_created = true;
    Effectcnt = 18;
    // Read once, when the pools are made; a later change of the flag adds no coins.
    bool bonus = DataSaver::BonusStage;
    constexpr size_t k_pool = k_levels * k_per_level;
    for (auto* v : {&IceballEffect_List, &StormEffect_List, &PosionEffect_List, &Lightning_List, &BaseBallEffect_List,
                    &CoinEffect_List})
        v->reserve(k_pool);
    FireballEffect_List.reserve(k_pool);
    LandEffect_List.reserve(k_pool);
    for (int level = 1; level <= k_levels; ++level) {
        size_t i = size_t(level - 1);
        for (int n = 0; n < k_per_level; ++n) {
            fill(FireballEffect_List, Pre_FireEffect[i], FireTrans, level);
            fill(IceballEffect_List, Pre_IceEffect[i], IceTrans, level);
            fill(StormEffect_List, Pre_StormEffect[i], StormTrans, level);
            fill(LandEffect_List, Pre_LandEffect[i], LandTrans, level);
            fill(PosionEffect_List, Pre_PoisonEffect[i], PoisonTrans, level);
            fill(Lightning_List, Pre_LightEffect[i], LightTrans, level);
            fill(BaseBallEffect_List, Pre_BaseEffect, BaseTrans, 1);
            if (bonus) {
                fill(CoinEffect_List, Pre_CoinEffect, CoinTrans, 1);
                // Replaces the world position set by fill, so the coin sits at its group's origin.
                if (!CoinEffect_List.empty() && CoinTrans) CoinEffect_List.back()->object().local_position = {};
            }
        }
    }
}

// Returns the first idle copy of the level, or null. With all five level 2 copies busy, a sixth
// level 2 request gets null even if level 3 copies are idle.
template <class T>
T* Effect_Ctr::free_effect(const std::vector<T*>& pool, int level, bool any_level) {
    for (T* e : pool)
        if (!e->_Use && (any_level || e->Level == level)) return e;
    return nullptr;
}

void Effect_Ctr::FireballEffectPlay(pk::Vec3 pos, MonsterHooks* target, int level, float damage) {
    // Makes the pools if start has not run yet. The ice, storm, poison, lightning and base
    // requests do not, so before that they find empty lists and do nothing.
    CreatePool();
    FireBall_Explosion* e = free_effect(FireballEffect_List, level);
    if (!e) return;  // the splash damage is dropped with it
    // Play shows and places the explosion first, so that StartEffect opens the damage window at
    // pos.
    e->Play(pos);
    e->StartEffect(target, damage);
}

void Effect_Ctr::LandEffectPlay(pk::Vec3 pos, int level, float damage) {
    CreatePool();
    LandMine_Explosion* e = free_effect(LandEffect_List, level);
    if (!e) return;  // the mine's whole damage is dropped with it
    e->Play(pos);
    e->StartEffect(damage);
}

void Effect_Ctr::IceballEffectPlay(pk::Vec3 pos, int level) {
    if (auto* e = free_effect(IceballEffect_List, level)) e->Play(pos);
}
void Effect_Ctr::StormEffectPlay(pk::Vec3 pos, int level) {
    if (auto* e = free_effect(StormEffect_List, level)) e->Play(pos);
}
void Effect_Ctr::PosionEffectPlay(pk::Vec3 pos, int level) {
    if (auto* e = free_effect(PosionEffect_List, level)) e->Play(pos);
}
void Effect_Ctr::LightningEffectPlay(pk::Vec3 pos, int level) {
    if (auto* e = free_effect(Lightning_List, level)) e->Play(pos);
}
void Effect_Ctr::BaseEffectPlay(pk::Vec3 pos, int level) {
    if (auto* e = free_effect(BaseBallEffect_List, level)) e->Play(pos);
}

void Effect_Ctr::ChainLightOn(const std::vector<int>& target, float damage) {
    ChainLightning* bolt = nullptr;
    for (auto* b : Chainlightning_List)
        if (!b->_Use) { bolt = b; break; }
    if (!bolt) return;  // no bolt, no chain damage
    bolt->Begin();
    for (int idx : target) {
        // Without Battle each lookup is null and the loop skips on, so the Battle call below runs
        // only when it is set.
        MonsterHooks* m = Battle ? Battle->monster(idx) : nullptr;
        if (!m) continue;
        pk::Vec3 body = m->body_object()->world_position();
        bolt->AddPoint(body);
        m->Damage(damage);
        pk::Vec3 pop = m->object().world_position() + rt().random().inside_unit_sphere() + pk::Vec3{0, 1, 0};
        Battle->SetDamage(damage, pop, k_pop_normal);
        LightningEffectPlay(body, 1);
    }
    // Scheduled even when no index gave a monster; the bolt then stays in use, without points, for
    // 0.5 s.
    bolt->invoke("End", ChainLightning::k_show_time);
}

void Effect_Ctr::IntoxicationEffectPlay(pk::Vec3 pos) {
    if (auto* e = free_effect(Intoxication_List, 0, true)) e->Play(pos);
}

void Effect_Ctr::CoinEffectPlay() {
    ParicleEffect* e = free_effect(CoinEffect_List, 0, true);
    if (!e) return;
    // Play always moves the effect, so its own position is passed to keep it in place.
    e->Play(e->object().world_position());
    play_sound_cue("Sound_Coin_Effect");
}

void Effect_Ctr::Play_DiaEffect(pk::Vec3 pos) {
    if (_Dia_Effect) _Dia_Effect->Play_Effect(pos);
}

void Effect_Ctr::Play_Revive_Effect() {
    if (Revive_Effect) Revive_Effect->play();
}

void Effect_Ctr::Possible_Effect_Play(int idx) {
    if (idx < 0 || idx >= int(Possible_Effect.size())) return;
    // The price check runs on every change of gold: a glow already on keeps going.
    if (auto* glow = Possible_Effect[size_t(idx)]; glow && !glow->is_emitting()) glow->play();
}

void Effect_Ctr::Possible_Effect_Stop(int idx) {
    if (idx < 0 || idx >= int(Possible_Effect.size())) return;
    if (auto* glow = Possible_Effect[size_t(idx)]) glow->stop();
}

void Effect_Ctr::Possible_Effect_AllStop() {
    for (int i = 0; i < int(Possible_Effect.size()); ++i) Possible_Effect_Stop(i);
}

void Effect_Ctr::Initalize() {
    // Changes positions only: _Use is left alone, so an effect still playing ends through its own
    // update.
    auto to_origin = [this](const auto& pool) {
        for (size_t i = 0; i < pool.size() && i < size_t(Effectcnt); ++i) pool[i]->object().set_world_position({0, 0, 0});
    };
    to_origin(Lightning_List);
    to_origin(IceballEffect_List);
    to_origin(StormEffect_List);
    to_origin(LandEffect_List);
    to_origin(PosionEffect_List);
    Possible_Effect_AllStop();
}

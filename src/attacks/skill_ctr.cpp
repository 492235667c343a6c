/*
 * Keeps a pool of shots for each element and launches an idle one on request. ShotSkill() picks
 * the launcher, take() finds a shot of the right level with _Use clear, and launch() places it and
 * calls its FindTarget(). From there the shot runs by itself and becomes idle again when it clears
 * _Use. Pools are built once and not extended when they run out, so a request that finds no idle
 * shot is dropped.
 */
#include "attacks/skill_ctr.h"

#include <type_traits>

#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "audio/sound_managers.h"
#include "board/skill_element.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"

Skill_Ctr::Skill_Ctr() {
    FireBall_List.reserve(k_levels * k_per_level);
    IceBall_List.reserve(k_levels * k_per_level);
    StormBall_List.reserve(k_levels * k_per_level);
    Lightning_List.reserve(k_levels * k_per_level);
    Poison_List.reserve(k_levels * k_per_level);
    BaseBall_List.reserve(k_levels * k_per_level);
    LandBall_List.reserve(k_levels * k_land_per_level);
}

// Adds one hidden shot to the pool, under a group object created on first use. Pass either
// per_level or single: single is dereferenced whenever per_level is null. Levels count from 1,
// hence the level - 1 index. An empty prefab adds nothing, so a pool can be shorter than its
// reserve.
template <class T>
void Skill_Ctr::fill(std::vector<T*>& pool, const std::array<Prefab, k_levels>* per_level, const Prefab* single,
                     const char* group_name, int level) {
    pk::Object* group = object().find(group_name);
    if (!group) group = &rt().create(group_name, &object());
    const Prefab& prefab = per_level ? (*per_level)[size_t(level - 1)] : *single;
    if (!prefab) return;
    pk::Object& o = rt().instantiate(prefab, group);
    T* shot = o.get<T>();
    if (!shot) return;
    // Shots from a single prefab all get level 1, so the base shots made for every level are
    // interchangeable.
    shot->Level = per_level ? level : 1;
    shot->Originpos = object().world_position();
    // Battle and Effects are copied when the pool is built, so they must be set before the first
    // CreatePool(); changing them later does not reach existing shots.
    shot->Battle = Battle;
    shot->Effects = Effects;
    o.set_active(false);
    pool.push_back(shot);
}

void Skill_Ctr::CreatePool() {
    if (m_pool_created) return;
    m_pool_created = true;
    for (int level = 1; level <= k_levels; ++level) {
        for (int i = 0; i < k_per_level; ++i) {
            fill(FireBall_List, &Pre_Fire, nullptr, "Fireball", level);
            fill(IceBall_List, &Pre_Ice, nullptr, "Iceball", level);
            fill(StormBall_List, &Pre_Storm, nullptr, "Stormball", level);
            fill(Poison_List, &Pre_Poison, nullptr, "Poisonball", level);
            fill(Lightning_List, &Pre_Lightning, nullptr, "Lightning", level);
            fill(BaseBall_List, nullptr, &Pre_Base, "Baseball", level);
        }
    }
    for (int level = 1; level <= k_levels; ++level)
        for (int i = 0; i < k_land_per_level; ++i) fill(LandBall_List, &Pre_Land, nullptr, "Landball", level);
}

// The shot found is not marked as taken; launch() does that. Two calls without a launch between
// them return the same shot.
template <class T>
T* Skill_Ctr::take(std::vector<T*>& pool, int level, bool any_level) {
    CreatePool();
    for (T* shot : pool)
        if (!shot->_Use && (any_level || shot->Level == level)) return shot;
    return nullptr;
}

template <class T>
void Skill_Ctr::launch(T& shot, int level) {
    shot.object().set_active(true);
    shot._Use = true;
    pk::Vec3 at = Start_Pos ? Start_Pos->world_position() : object().world_position();
    // The position must be set before FindTarget(), because a projectile's ready move starts from
    // where the object stands. A mine picks its own spot instead.
    shot.object().set_world_position(at);
    shot.FindTarget(at, level);
    if (!launch_listener) return;
    // Land has no element(), so the choice must be made at compile time; a plain if would not
    // compile for it.
    if constexpr (std::is_same_v<T, Land>)
        launch_listener(SKILL_LAND, level);
    else
        launch_listener(shot.element(), level);
}

void Skill_Ctr::ShotSkill(int posidx, int level, int element) {
    switch (element) {
        case SKILL_FIRE: ShotFireBall(posidx, level); break;
        case SKILL_WATER: ShotIceBall(posidx, level); break;
        case SKILL_WIND: StartShotStorm(posidx, level); break;
        case SKILL_LIGHTNING: ShotLightningBall(posidx, level); break;
        case SKILL_LAND: ShotLandBall(posidx, level); break;
        case SKILL_POSION: ShotPoisonBall(posidx, level); break;
        case SKILL_BASE: ShotBaseBall(posidx); break;
        default: break;
    }
}

void Skill_Ctr::ShotFireBall(int, int level) {
    if (auto* s = take(FireBall_List, level)) launch(*s, level);
}
void Skill_Ctr::ShotIceBall(int, int level) {
    if (auto* s = take(IceBall_List, level)) launch(*s, level);
}
void Skill_Ctr::ShotLightningBall(int, int level) {
    if (auto* s = take(Lightning_List, level)) launch(*s, level);
}
void Skill_Ctr::ShotPoisonBall(int, int level) {
    if (auto* s = take(Poison_List, level)) launch(*s, level);
}
void Skill_Ctr::ShotBaseBall(int) {
    if (auto* s = take(BaseBall_List, 1, true)) launch(*s, 1);
}

void Skill_Ctr::ShotLandBall(int, int level) {
    Land* mine = take(LandBall_List, level);
    if (!mine) return;
    launch(*mine, level);
    // Animated projectiles play this cue in their own ShotFireBall(), but Land does not, so it is
    // played here, and only if a mine was laid.
    play_sound_cue("Sound_Magic_Ready");
}

void Skill_Ctr::StartShotStorm(int, int level) { start_sequence(StormBurst(level)); }

pk::Seq Skill_Ctr::StormBurst(int level) {
    // Read once per burst, so a later change of WindBall_Count affects the next burst. With 3, the
    // shots leave at about 0, 0.1 and 0.2 s.
    int count = Data_Manager::_Inst ? Data_Manager::_Inst->WindBall_Count : 3;
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_await pk::wait_seconds(0.1);
        // A step without an idle projectile fires nothing but still counts.
        if (Storm* s = take(StormBall_List, level)) launch(*s, level);
    }
}

void Skill_Ctr::SetIngamePassive(int idx) {
    if (!Data_Manager::_Inst) return;
    // A null result means that idx has no level to raise, and the call changes nothing.
    if (int* level = upgrade_level(*Data_Manager::_Inst, idx)) *level += 1;
}

// Returns every shot to idle, in flight or not, without damage or hit effects. The pools stay
// built for reuse; before the first CreatePool() the lists are empty and nothing happens.
void Skill_Ctr::Initalize() {
    for (auto* s : FireBall_List) s->Initialize();
    for (auto* s : IceBall_List) s->Initialize();
    for (auto* s : StormBall_List) s->Initialize();
    for (auto* s : Lightning_List) s->Initialize();
    for (auto* s : Poison_List) s->Initialize();
    for (auto* s : BaseBall_List) s->Initialize();
    for (auto* s : LandBall_List) s->Initialize();
}

#pragma once
// The shot dispatcher: fires one die's shot from pooled projectiles and keeps the in-battle
// upgrade levels that enter every shot's attack.
//
// - All 450 projectiles are made from the templates on the dispatcher's first frame (or the
//   first shot, whichever comes first) and recycled; a launch is a linear scan of one pool.
// - Pool order is by level: entries (L − 1) × 10 .. (L − 1) × 10 + 9 hold level L (land: × 15).
// - A shot with no idle projectile of its element and level is silently lost.
#include <array>
#include <functional>
#include <vector>

#include "attacks/attack_hooks.h"
#include "attacks/land.h"
#include "attacks/prefab.h"
#include "attacks/projectile.h"
#include "board/skill_element.h"

namespace pk {
class Object;
}
class Effect_Ctr;

class Skill_Ctr : public pk::Component {
public:
    static constexpr int k_levels = k_max_die_level;
    static constexpr int k_per_level = 10;       // fire, ice, wind, lightning, poison, base
    static constexpr int k_land_per_level = 15;

    pk::Object* Start_Pos = nullptr;  // the casting point

    std::vector<FireBall*> FireBall_List;
    std::vector<IceBall*> IceBall_List;
    std::vector<Storm*> StormBall_List;
    std::vector<Lightning*> Lightning_List;
    std::vector<Land*> LandBall_List;
    std::vector<Poison*> Poison_List;
    std::vector<BaseBall*> BaseBall_List;

    // Templates, index = level − 1; one base template for all.
    std::array<Prefab, k_levels> Pre_Fire, Pre_Ice, Pre_Storm, Pre_Lightning, Pre_Land, Pre_Poison;
    Prefab Pre_Base;

    pk::Handle<AttackHooks> Battle;
    Effect_Ctr* Effects = nullptr;

    // Told of every projectile that leaves its pool (the headless runner counts them); a shot
    // lost to an empty pool is not told. Unset in play.
    std::function<void(int element, int level)> launch_listener;

    Skill_Ctr();
    void start() override { CreatePool(); }
    void CreatePool();  // once per screen
    bool pool_created() const { return m_pool_created; }

    // posidx (the board row, or 1) is not used.
    void ShotSkill(int posidx, int level, int element);
    void ShotFireBall(int idx, int level);
    void ShotIceBall(int idx, int level);
    void ShotLightningBall(int idx, int level);
    void ShotLandBall(int idx, int level);
    void ShotPoisonBall(int idx, int level);
    void ShotBaseBall(int idx);
    void StartShotStorm(int idx, int level);
    void SetIngamePassive(int idx);
    void Initalize();

private:
    template <class T>
    void fill(std::vector<T*>& pool, const std::array<Prefab, k_levels>* per_level, const Prefab* single,
              const char* group, int level);
    template <class T>
    T* take(std::vector<T*>& pool, int level, bool any_level = false);
    template <class T>
    void launch(T& shot, int level);
    pk::Seq StormBurst(int level);

    bool m_pool_created = false;
};

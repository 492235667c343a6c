#pragma once
// The battle screen's effect controller: pools of hit effects (five per element and level,
// made on the controller's first frame), the fire and land explosions that carry splash
// damage, chain lightning, and the small cues (poison ticks, coins, diamond, revive, the six
// upgrade-possible glows). A request with no free effect of its level is dropped silently.
#include <array>
#include <vector>

#include "attacks/attack_hooks.h"
#include "attacks/effects.h"
#include "attacks/prefab.h"
#include "platform/math.h"

namespace pk {
class Object;
class ParticleSystem;
}  // namespace pk

class Effect_Ctr : public pk::Component {
public:
    static constexpr int k_levels = 6;
    static constexpr int k_per_level = 5;

    // Templates, index = level − 1.
    std::array<Prefab, k_levels> Pre_FireEffect, Pre_IceEffect, Pre_StormEffect, Pre_LandEffect, Pre_PoisonEffect,
        Pre_LightEffect;
    Prefab Pre_BaseEffect, Pre_CoinEffect;

    std::vector<FireBall_Explosion*> FireballEffect_List;
    std::vector<ParicleEffect*> IceballEffect_List, StormEffect_List, PosionEffect_List, Lightning_List,
        BaseBallEffect_List, CoinEffect_List;
    std::vector<LandMine_Explosion*> LandEffect_List;
    // Filled by the screen's scene data.
    std::vector<ParicleEffect*> Intoxication_List;
    std::vector<ChainLightning*> Chainlightning_List;

    pk::Object *FireTrans = nullptr, *IceTrans = nullptr, *StormTrans = nullptr, *LandTrans = nullptr,
               *PoisonTrans = nullptr, *LightTrans = nullptr, *BaseTrans = nullptr, *CoinTrans = nullptr;

    // The battle: monsters by pool index (the chain reads them), damage numbers, sound.
    pk::Handle<AttackHooks> Battle;
    std::array<pk::ParticleSystem*, 6> Possible_Effect{};  // upgrade-possible glows, by element
    pk::ParticleSystem* Revive_Effect = nullptr;
    Dia_Effect* _Dia_Effect = nullptr;
    int Effectcnt = 0;

    void start() override { CreatePool(); }
    void CreatePool();  // once per screen
    bool pool_created() const { return m_pool_created; }

    void FireballEffectPlay(pk::Vec3 pos, MonsterHooks* target, int level, float damage);
    void LandEffectPlay(pk::Vec3 pos, int level, float damage);
    void IceballEffectPlay(pk::Vec3 pos, int level);
    void StormEffectPlay(pk::Vec3 pos, int level);
    void PosionEffectPlay(pk::Vec3 pos, int level);
    void LightningEffectPlay(pk::Vec3 pos, int level);
    void BaseEffectPlay(pk::Vec3 pos, int level);
    // The struck monster first, then the chain's links (spawner pool indexes).
    void ChainLightOn(const std::vector<int>& target, float damage);
    void IntoxicationEffectPlay(pk::Vec3 pos);
    void CoinEffectPlay();
    void Play_DiaEffect(pk::Vec3 pos);
    void Play_Revive_Effect();
    void Possible_Effect_Play(int idx);
    void Possible_Effect_Stop(int idx);
    void Possible_Effect_AllStop();
    void Initalize();

private:
    template <class T>
    void fill(std::vector<T*>& pool, const Prefab& prefab, pk::Object* group, int level);
    template <class T>
    static T* free_effect(const std::vector<T*>& pool, int level, bool any_level = false);

    bool m_pool_created = false;
};

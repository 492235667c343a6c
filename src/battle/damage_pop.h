#pragma once
// Floating damage and heal numbers: a pool of 50 made on the first frame; a request with every
// number showing is dropped.
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Object;
class ParticleSystem;
class Runtime;
class Text;
}  // namespace pk

class DamagePop : public pk::Component {
public:
    bool _Use = false;
    int _Type = 0;  // 0 normal, 1 critical, 2 wizard damage, 3 wizard heal
    float Alpha = 1;
    pk::Text* Label = nullptr;
    pk::ParticleSystem* Heal = nullptr;

    void awake() override;
    void update() override;
    void Show(float damage, pk::Vec3 pos, int type);
    void Reset();
};

class DamagePop_Ctr : public pk::Component {
public:
    static inline DamagePop_Ctr* _Inst = nullptr;
    static constexpr int k_pool_size = 50;

    std::function<pk::Object&(pk::Runtime&, pk::Object* parent)> Pre_Damage;  // one number
    std::vector<DamagePop*> Damage_List;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void SetDamage(float damage, pk::Vec3 pos, int type);
    // From anywhere: shows a number on the live pool, if any.
    static void Show(float damage, pk::Vec3 pos, int type) {
        if (_Inst) _Inst->SetDamage(damage, pos, type);
    }
};

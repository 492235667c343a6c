#pragma once
// The land die's shot: a mine laid at a random spot of the field. It arms when its "create"
// animation ends, senses the first monster that touches it, and detonates 1 s later through a
// land explosion, which is its only damage. It waits without a time limit.
#include "attacks/attack_hooks.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class ParticleSystem;
class TriggerArea;
}  // namespace pk
class Effect_Ctr;

class Land : public pk::Component {
public:
    Land();

    int Level = 1;
    float _Att = 0;
    bool _Use = false;
    bool _Shot = false;       // armed
    bool _Ready = false;      // a monster was sensed; the fuse burns
    bool _Explotion = false;  // has detonated
    pk::ParticleSystem* ReadyEffect = nullptr;  // played while the fuse burns
    pk::Handle<MonsterHooks> Target;
    pk::Vec3 Originpos;

    // Set by the dispatcher at pool creation.
    pk::Handle<AttackHooks> Battle;
    Effect_Ctr* Effects = nullptr;

    static constexpr float k_fuse = 1;

    void FindTarget(pk::Vec3 pos, int level);  // SetAtt() then ShotFireBall()
    void SetAtt();
    void ShotFireBall();                        // lays the mine
    void CreateComplate();                      // end of "create": armed
    void ExplotionLandMine();
    void Initialize();

    void on_trigger_enter(pk::TriggerArea& other) override { sense(other); }
    void on_trigger_stay(pk::TriggerArea& other) override { sense(other); }

private:
    void sense(pk::TriggerArea& other);
};

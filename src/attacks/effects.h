#pragma once
// The pooled hit effects and the small battle cues of Effect_Ctr.
//
// - An effect is free while _Use is false. It is taken by Effect_Ctr, shown, moved and
//   started; on the first frame its particles are no longer alive it frees itself and hides.
// - The fire and land explosions carry damage: for 0.3 s after they start (the splash window)
//   every monster area that starts to overlap them is hit once.
#include <vector>

#include "attacks/attack_hooks.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class LineRenderer;
class ParticleSystem;
class TriggerArea;
}  // namespace pk

// A particle hit effect (ice, wind, poison, lightning, base), a coin or a poison tick.
class ParicleEffect : public pk::Component {
public:
    int Level = 1;
    bool _Use = false;

    void Play(pk::Vec3 pos);  // shows, moves and starts it
    void update() override;

protected:
    virtual void on_finished() {}
    pk::ParticleSystem* particles() const;
};

class FireBall_Explosion : public ParicleEffect {
public:
    static constexpr float k_splash_time = 0.3f;
    static constexpr float k_radius = 3, k_rune_radius = 4;

    bool _Splash = false;  // the damage window is open
    float Damage = 0;
    pk::Handle<MonsterHooks> Target;  // the struck monster, spared by its own explosion
    pk::Handle<AttackHooks> Battle;

    FireBall_Explosion();
    void StartEffect(MonsterHooks* target, float damage);
    void SplashStop() { _Splash = false; }
    void on_trigger_enter(pk::TriggerArea& other) override;

protected:
    void on_finished() override;
};

class LandMine_Explosion : public ParicleEffect {
public:
    static constexpr float k_splash_time = 0.3f;
    static constexpr int k_rune_gold = 10;  // permanent gold per monster hit with the land rune

    bool _Splash = false;
    float Damage = 0;
    pk::Handle<AttackHooks> Battle;

    LandMine_Explosion();
    void StartEffect(float damage);
    void SplashStop() { _Splash = false; }
    void on_trigger_enter(pk::TriggerArea& other) override;

protected:
    void on_finished() override;
};

// One chain-lightning bolt: a polyline drawn through the struck monsters for 0.5 s.
class ChainLightning : public pk::Component {
public:
    static constexpr float k_show_time = 0.5f;
    bool _Use = false;

    ChainLightning();
    void awake() override;
    void Begin();                 // in use, shown, no points
    void AddPoint(pk::Vec3 p);
    void End();                   // points cleared, free again
    pk::LineRenderer* bolt() const;
};

// The diamond-drop cue: rises one unit over 1 s while its "play" animation runs.
class Dia_Effect : public pk::Component {
public:
    void Play_Effect(pk::Vec3 pos);
};

// Animation-event receiver on the wizard's skill-intro effect.
class Effectdireccting : public pk::Component {
public:
    pk::Handle<AttackHooks> Battle;
    Effectdireccting();
    void Directing_End();
};

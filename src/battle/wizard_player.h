#pragma once
// The wizard: the player's hit points and the ultimate gauge.
//
// - Hit points are capped twice: at the wizard's maximum when healed, and at the record's
//   absolute cap (PlayerTotal_HP) after every change.
// - The gauge fills on scaled frame time while the normal bar runs; once full it waits (aura
//   on) until the player releases the ultimate, which freezes the battle until the start
//   effect's animation ends.
#include "platform/component.h"

namespace pk {
class Animator;
class Image;
class Object;
class ParticleSystem;
}  // namespace pk

class WizardPlayer : public pk::Component {
public:
    static constexpr const char* k_start_effect_hold = "start effect";

    float _Hp = 500, _TotalHp = 500;
    bool _Death = false;
    bool StartTimer = false;
    bool BarSkill = false;
    float Timer = 0;
    float BarSkill_Timer = 144;

    // ---- scene data
    pk::Image* Bar_Gage = nullptr;
    pk::Image* Hp_Gage = nullptr;
    pk::ParticleSystem* Aura = nullptr;
    pk::ParticleSystem* Knockback = nullptr;
    pk::Object* Magicsquare = nullptr;   // animator state "magicsquare_on"
    pk::Object* Effect_Start = nullptr;  // animator state "skillstart", ends with End_Effect
    pk::Object* Blind = nullptr;
    pk::Animator* Body = nullptr;        // "idle", "skill_special", "skill_meteo", "skill_iceage"

    WizardPlayer();
    void start() override;
    void update() override;

    void GetDamage(float damage);
    void GetHeal(float heal);
    void HalfHp();
    void StartBarTimer();
    void ReStartBarTimer();
    void StartUltimate();
    void End_Effect();
    void Skill_Meteo_Ani();
    void Skill_IceAge_Ani();
    void Knockback_Effect_On();
    void Initalize();
    void SetUpdate_HPGage();

private:
    void StopBarTimer();
    void set_gauge(float fill);
    void aura(bool on);
    void body(const char* state);
};

// Sits on the start effect and hands its animation's end to the wizard.
class WizardEffect : public pk::Component {
public:
    WizardPlayer* Wizard = nullptr;
    WizardEffect() {
        op("End_Effect", [this] {
            if (Wizard) Wizard->End_Effect();
        });
    }
};

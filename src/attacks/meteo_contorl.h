#pragma once
// The Meteor skill: a magic circle during which game time stands still (the controller holds
// time; the circle's animation runs unscaled and its end event releases the hold), then a rain
// of 13 meteors. Each meteor
// falls for 1 s and explodes; every monster it touches, falling or exploding, takes
// Ability_10_Meteo once per overlap.
#include <vector>

#include "attacks/attack_hooks.h"
#include "attacks/prefab.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Object;
class ParticleSystem;
class TriggerArea;
}  // namespace pk
class Meteo_Contorl;

class Meteo : public pk::Component {
public:
    static constexpr float k_fall_time = 1;
    static constexpr pk::Vec3 k_fall{15, -10, 0};

    pk::Vec3 StartPos, EndPos;
    pk::ParticleSystem* Explosion_Effect = nullptr;
    pk::Handle<AttackHooks> Battle;
    pk::Handle<pk::Object> Camera;  // receives "SmallShake"

    Meteo();
    void SetStartPos(pk::Vec3 p);
    void MoveMeteo();
    void MoveComplate();
    void EndFrame();
    void on_trigger_enter(pk::TriggerArea& other) override;
};

class Meteo_MagicCircle : public pk::Component {
public:
    Meteo_Contorl* Meteo_Ctr = nullptr;
    Meteo_MagicCircle();
    void Play_Sound();
    void EndFrame();
};

class Meteo_Contorl : public pk::Component {
public:
    static constexpr int k_meteors = 13;
    static constexpr float k_interval = 0.15f;
    static constexpr float k_zone_radius = 5;
    static constexpr float k_angle = 50;
    static constexpr const char* k_circle_hold = "meteor circle";

    std::vector<Meteo*> Meteo_List;
    Prefab Pr_Meteo;
    pk::Object* Meteo_zone = nullptr;
    pk::Object* MagicCircle = nullptr;
    pk::Handle<AttackHooks> Battle;
    pk::Handle<pk::Object> Camera;

    void start() override;
    void StartMagicCircle();
    void ShotMeteo();
    void Initailized();

private:
    pk::Seq Rain();
    bool m_created = false;
};

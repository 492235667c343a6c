#pragma once
// Scene data of the attacks on the battle screen: the shot dispatcher with its templates, the
// effect pools, Meteor and Ice Age under the battle field, and the HUD under the battle canvas.
// The battle screen builder calls these; the controllers make their pools on the first frame.
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Object;
class Runtime;
}  // namespace pk
class AttackHooks;
class Effect_Ctr;
class IceAge;
class Meteo_Contorl;
class Skill_Ctr;
class UI_Ingame;

// Draw orders on the battle field, whose pictures otherwise draw in hierarchy order at 0: the
// background below everything, things lying on the ground (land mines) above it and below
// whatever stands or flies.
inline constexpr int k_background_sorting_order = -20;
inline constexpr int k_ground_sorting_order = -10;

struct AttackScene {
    Skill_Ctr* shots = nullptr;
    Effect_Ctr* effects = nullptr;
    Meteo_Contorl* meteor = nullptr;
    IceAge* ice_age = nullptr;
};

struct AttackSceneConfig {
    pk::Vec3 cast_point{0, -7.2f, 0};   // Start_Pos: the wizard's staff (world units)
    pk::Vec3 meteor_zone{-9, 12, 0};    // centre of the meteors' start area
    pk::Object* camera = nullptr;       // receives "SmallShake" (Camera_Effect)
};

// Builds "Skill_Ctr", "Effect_Ctr", "Meteo_Contorl" and "IceAge" under `field`.
AttackScene build_attacks(pk::Runtime& rt, pk::Object& field, pk::Handle<AttackHooks> battle, const AttackSceneConfig& config = {});

// Builds "UI_Ingame" under the battle canvas: six upgrade buttons (y −800 … −940) and the
// Meteor and Ice Age buttons (wizard row, y −620 … −780). It also gives `effects` its six
// upgrade-possible glows, placed on the buttons.
UI_Ingame& build_battle_hud(pk::Runtime& rt, pk::Object& canvas, pk::Handle<AttackHooks> battle, Effect_Ctr* effects);

#pragma once
// The Ice Age skill: a magic circle with game time standing still (held by IceAge, released by
// the circle's end event), then the screen frosts and
// every monster on screen at the moment of the freeze event is frozen for 2 × Stun_Time.
// Monsters arriving later are spared.
#include "attacks/attack_hooks.h"
#include "platform/handle.h"

namespace pk {
class Object;
}
class IceAge;

// Receiver of the Ice Age animations' events (on the circle and on the skill animation).
class IceAge_MagicCircle : public pk::Component {
public:
    IceAge* _IceAge = nullptr;
    IceAge_MagicCircle();
    void Play_Sound();
    void EndFrame();
    void FreezeMonster();
    void EndIceAge();
};

class IceAge : public pk::Component {
public:
    static constexpr const char* k_circle_hold = "ice age circle";

    pk::Object* MagicCircle = nullptr;
    pk::Object* IceAge_Frame = nullptr;  // screen-frame frost
    pk::Object* IceAge_Skill = nullptr;  // the freezing animation
    pk::Handle<AttackHooks> Battle;
    pk::Handle<pk::Object> Camera;  // receives "SmallShake"

    void start() override;
    void StartIceAge();
    void ShotIceAge();
    void FreezeMonster();
    void EndFrame();
};

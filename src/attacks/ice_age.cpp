/*
 * Runs the Ice Age skill as a chain of animation events. StartIceAge holds time and plays the
 * magic circle; the circle's EndFrame releases time and calls ShotIceAge, which shakes the camera
 * and shows the frame and skill visuals. The FreezeMonster and EndIceAge events then pass through
 * IceAge_MagicCircle to IceAge, to deal the damage and hide those visuals.
 */
#include "attacks/ice_age.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace {
void show_and_play(pk::Object* o, std::string_view state) {
    if (!o) return;
    o->set_active(true);
    if (auto* a = o->get<pk::Animator>()) a->play_from_start(state);
}
}  // namespace

// ---- IceAge_MagicCircle

IceAge_MagicCircle::IceAge_MagicCircle() {
    op("Play_Sound", [this] { Play_Sound(); });
    op("EndFrame", [this] { EndFrame(); });
    op("FreezeMonster", [this] { FreezeMonster(); });
    op("EndIceAge", [this] { EndIceAge(); });
}

void IceAge_MagicCircle::Play_Sound() {
    play_sound_cue("Sound_Skill_Mid");
}

void IceAge_MagicCircle::EndFrame() {
    if (!_IceAge) return;
    // Must release the same hold that StartIceAge took, or time stays held after the circle is
    // gone.
    _IceAge->release_time(IceAge::k_circle_hold);
    _IceAge->ShotIceAge();
    if (_IceAge->MagicCircle) _IceAge->MagicCircle->set_active(false);
}

void IceAge_MagicCircle::FreezeMonster() {
    if (_IceAge) _IceAge->FreezeMonster();
}

// Ends the whole skill through IceAge::EndFrame, whereas this class's own EndFrame only ends the
// circle and fires the shot.
void IceAge_MagicCircle::EndIceAge() {
    if (_IceAge) _IceAge->EndFrame();
}

// ---- IceAge

void IceAge::start() {
    for (pk::Object* o : {MagicCircle, IceAge_Frame, IceAge_Skill})
        if (o) o->set_active(false);
}

void IceAge::StartIceAge() {
    if (!MagicCircle) {  // no circle on this screen: nothing would end the stop, so go on at once
        ShotIceAge();
        return;
    }
    hold_time(k_circle_hold);
    show_and_play(MagicCircle, "start");
}

void IceAge::ShotIceAge() {
    if (pk::Object* cam = Camera.get()) cam->send("SmallShake");
    show_and_play(IceAge_Frame, "framestart");
    show_and_play(IceAge_Skill, "start");
    play_sound_cue("Sound_IceAge_Start");
}

void IceAge::FreezeMonster() {
    // Without a record the freeze damage value is 1.
    float value = Data_Manager::_Inst ? Data_Manager::_Inst->Ability_11_IceAge : 1.f;
    if (Battle) Battle->FreezeMonsterDamage(value);
}

void IceAge::EndFrame() {
    if (IceAge_Frame) IceAge_Frame->set_active(false);
    if (IceAge_Skill) IceAge_Skill->set_active(false);
}

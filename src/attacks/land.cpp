/*
 * Takes a mine from laying to blast through three flags: ShotFireBall() sets _Use,
 * CreateComplate() sets _Shot, and sense() sets _Ready and lights the fuse. ExplotionLandMine()
 * then plays the blast, clears all three and hides the object. Each step tests the flag set before
 * it, so an event that comes after a reset does nothing.
 */
#include "attacks/land.h"

#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "audio/sound_managers.h"
#include "board/skill_element.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

Land::Land() {
    listen_for_tags({"Monster"});
    op("CreateComplate", [this] { CreateComplate(); });
    op("ExplotionLandMine", [this] { ExplotionLandMine(); });
}

void Land::FindTarget(pk::Vec3, int) {
    SetAtt();
    ShotFireBall();
}

void Land::SetAtt() { _Att = shot_attack(SKILL_LAND, Level); }

void Land::ShotFireBall() {
    _Use = true;
    pk::Vec3 at{0, 5.5f, 1};  // the bonus stage's single target stands there
    if (!DataSaver::BonusStage) {
        float x = rt().random().range(-3.8f, 3.9f);
        float y = rt().random().range(1.f, 7.3f);
        at = {x, y, 1};
    }
    object().set_world_position(at);
    auto* anim = object().get<pk::Animator>();
    // With no states there is no "create" animation whose end could arm the mine, so the other
    // branch arms it at once.
    if (anim && !anim->states.empty())
        anim->play_from_start("create");  // from the start: a reused mine still sits on its last "create"
    else
        CreateComplate();
}

void Land::CreateComplate() {
    if (_Use) _Shot = true;
}

void Land::sense(pk::TriggerArea& other) {
    // Enter and stay both come here, so a monster already on the spot when the mine arms is caught
    // by a later stay call. _Ready lets only the first contact light the fuse.
    if (!_Use || !_Shot || _Ready) return;
    if (other.object().tag != "Monster") return;
    _Ready = true;
    if (ReadyEffect) ReadyEffect->play();
    play_sound_cue("Sound_Shoot_Land");
    invoke("ExplotionLandMine", k_fuse);
}

void Land::ExplotionLandMine() {
    if (!_Ready) return;
    if (Effects) Effects->LandEffectPlay(object().world_position(), Level, _Att);
    _Explotion = true;
    _Ready = false;
    _Use = false;
    _Shot = false;
    Target.reset();
    rt().tweens().stop_all(object());
    if (ReadyEffect) ReadyEffect->stop();
    object().set_active(false);
    play_sound_cue("Sound_Explosion_Land");
}

void Land::Initialize() {
    // A mine removed with its fuse burning must not detonate after the reset.
    cancel_invoke("ExplotionLandMine");
    rt().tweens().stop_all(object());
    _Use = false;
    _Shot = false;
    _Ready = false;
    _Explotion = false;
    if (ReadyEffect) ReadyEffect->stop();
    object().set_world_position({0, 0, 0});
    Target.reset();
    object().set_active(false);
}

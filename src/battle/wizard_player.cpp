/*
 * Keeps the wizard's hit points and the gauge that gates the ultimate. While StartTimer is on and
 * BarSkill off, update fills the gauge; when it is full the two flags swap and it waits for
 * StartUltimate, which empties it. BarSkill stays set after that, so filling needs
 * ReStartBarTimer, or Initalize followed by StartBarTimer. Damage, healing and revival all end in
 * SetUpdate_HPGage, which redraws the bar, opens the pop-up on death and applies the record's cap.
 */
#include "battle/wizard_player.h"

#include <algorithm>

#include "audio/sound_managers.h"
#include "battle/damage_pop.h"
#include "battle/ingame_manager.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

float total_hp() { return Data_Manager::_Inst ? Data_Manager::_Inst->Ability_4_TotalHp : 500.f; }
// A higher Ability_9_MpSpeed shortens the fill: the fallback of 6 gives 150 - 6 = 144 seconds.
float fill_seconds() { return 150 - (Data_Manager::_Inst ? Data_Manager::_Inst->Ability_9_MpSpeed : 6.f); }

}  // namespace

WizardPlayer::WizardPlayer() {
    op("StartUltimate", [this] { StartUltimate(); });
    op("End_Effect", [this] { End_Effect(); });
    op("Skill_Meteo_Ani", [this] { Skill_Meteo_Ani(); });
    op("Skill_IceAge_Ani", [this] { Skill_IceAge_Ani(); });
    op("Knockback_Effect_On", [this] { Knockback_Effect_On(); });
    op("Initalize", [this] { Initalize(); });
}

void WizardPlayer::start() {
    _Hp = _TotalHp = total_hp();
    BarSkill_Timer = fill_seconds();
    for (pk::Object* o : {Magicsquare, Effect_Start, Blind})
        if (o) o->set_active(false);
    SetUpdate_HPGage();
}

void WizardPlayer::update() {
    if (!StartTimer || BarSkill) return;
    // Timer is the filled fraction, not seconds, so a new BarSkill_Timer changes the speed from
    // here on and keeps the progress made.
    Timer += dt() / BarSkill_Timer;
    set_gauge(Timer);
    if (Timer >= 1) {
        Timer = 0;
        StartTimer = false;
        BarSkill = true;
        aura(true);
    } else {
        aura(false);
    }
}

void WizardPlayer::SetUpdate_HPGage() {
    if (Hp_Gage) Hp_Gage->fill_amount = _TotalHp > 0 ? std::clamp(_Hp / _TotalHp, 0.f, 1.f) : 0.f;
    // _Death makes this run once per life; without it each further hit at zero would open another
    // pop-up. HalfHp and Initalize clear it.
    if (_Hp <= 0 && !_Death) {
        _Hp = 0;
        _Death = true;
        if (Ingame_Manager* battle = Ingame_Manager::_Inst) {
            if (battle->Continue)
                battle->Lose_Pop_On();
            else
                battle->Continue_Pop_On();
        }
    }
    const float cap = Data_Manager::_Inst ? float(Data_Manager::_Inst->PlayerTotal_HP) : 1000.f;
    _Hp = std::min(_Hp, cap);
}

void WizardPlayer::GetDamage(float damage) {
    // Kept so that a negative hit cannot cut hit points already above the maximum: with a maximum
    // of 500, a hit of -100 takes 450 to 500 but leaves 520 at 520.
    const float before = _Hp;
    _Hp -= damage;
    // A negative hit heals, but like a heal it never lifts the wizard above its maximum.
    if (damage < 0) _Hp = std::min(_Hp, std::max(before, _TotalHp));
    EffectSound_2_Manager::cue(Effect2Cue::Sound_Player_Hit);
    DamagePop_Ctr::Show(damage, object().world_position() + rt().random().inside_unit_sphere(), 2);
    SetUpdate_HPGage();
}

void WizardPlayer::GetHeal(float heal) {
    _Hp += heal;
    EffectSound_2_Manager::cue(Effect2Cue::Sound_Player_Heal);
    _Hp = std::min(_Hp, total_hp());
    DamagePop_Ctr::Show(heal, object().world_position(), 3);
    SetUpdate_HPGage();
}

// Revives at half health with the ultimate ready, setting the same gauge state that update leaves
// when the bar fills.
void WizardPlayer::HalfHp() {
    _Death = false;
    _Hp = _TotalHp * 0.5f;
    set_gauge(1);
    Timer = 0;
    StartTimer = false;
    BarSkill = true;
    aura(true);
    SetUpdate_HPGage();
}

// Leaves BarSkill alone: if it is still set, update returns early and the gauge does not move.
void WizardPlayer::StartBarTimer() {
    StartTimer = true;
    BarSkill_Timer = fill_seconds();
    if (Magicsquare) {
        Magicsquare->set_active(true);
        if (auto* a = Magicsquare->get<pk::Animator>()) a->play_from_start("magicsquare_on");
    }
}

void WizardPlayer::ReStartBarTimer() {
    StartBarTimer();
    BarSkill = false;
}

void WizardPlayer::StartUltimate() {
    // The drawn gauge decides, because Timer is already back at 0 once the bar is full; without a
    // gauge image BarSkill stands in.
    const float fill = Bar_Gage ? Bar_Gage->fill_amount : (BarSkill ? 1.f : Timer);
    if (fill < 1) return;
    if (BarSkill && Ingame_Manager::_Inst) Ingame_Manager::_Inst->StartUltimate();
    EffectSound_2_Manager::cue(Effect2Cue::Sound_Player_Skill);
    body("skill_special");
    aura(false);
    if (Blind) Blind->set_active(true);
    if (Effect_Start) {  // its end event releases the hold; without it nothing would
        hold_time(k_start_effect_hold);
        Effect_Start->set_active(true);
        if (auto* a = Effect_Start->get<pk::Animator>()) a->play_from_start("skillstart");
    }
    StopBarTimer();
}

void WizardPlayer::StopBarTimer() {
    StartTimer = false;
    BarSkill = true;
    set_gauge(0);
    Timer = 0;
}

void WizardPlayer::End_Effect() {
    release_time(k_start_effect_hold);
    if (Blind) Blind->set_active(false);
    if (Effect_Start) Effect_Start->set_active(false);
}

void WizardPlayer::Skill_Meteo_Ani() { body("skill_meteo"); }
void WizardPlayer::Skill_IceAge_Ani() { body("skill_iceage"); }

void WizardPlayer::Knockback_Effect_On() {
    if (Knockback) Knockback->play();
}

void WizardPlayer::Initalize() {
    // Also releases the time hold, so a reset during the start effect does not leave the battle
    // frozen.
    End_Effect();
    aura(false);
    StartTimer = BarSkill = false;
    Timer = 0;
    set_gauge(0);
    if (Magicsquare) Magicsquare->set_active(false);
    _Hp = _TotalHp = total_hp();
    if (Hp_Gage) Hp_Gage->fill_amount = 1;
    _Death = false;
    BarSkill_Timer = fill_seconds();
}

void WizardPlayer::set_gauge(float fill) {
    if (Bar_Gage) Bar_Gage->fill_amount = std::clamp(fill, 0.f, 1.f);
}

// update calls this every frame while the bar fills, so the particles are touched only when their
// state has to change.
void WizardPlayer::aura(bool on) {
    if (!Aura) return;
    if (on && !Aura->is_emitting())
        Aura->play();
    else if (!on && Aura->is_emitting())
        Aura->stop();
}

void WizardPlayer::body(const char* state) {
    if (Body) Body->play_from_start(state);
}

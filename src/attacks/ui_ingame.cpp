/*
 * Drives the battle HUD's upgrade buttons and its two skill gauges. While a battle runs, update
 * adds frame time to the gauge of each owned skill whose flag is clear; a full gauge sets the
 * flag, which ends the filling. A press empties the gauge but leaves the flag set, and a delayed
 * call clears it 3 s later, so filling resumes only then. Purchases and skills are passed on to
 * the battle, while prices, levels and ownership are read from the data manager.
 */
#include "attacks/ui_ingame.h"

#include <string>

#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace {
constexpr pk::Color k_owned{1, 1, 1, 1};
constexpr pk::Color k_locked{0.5f, 0.5f, 0.5f, 1};

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

// Without a data manager every ability reads as locked.
bool ability_owned(int entry) {
    return Data_Manager::_Inst && Data_Manager::_Inst->Ability_Lock[size_t(entry)];
}
}  // namespace

UI_Ingame::UI_Ingame() {
    for (int i = 0; i < k_upgrade_elements; ++i)
        op("InPassive_LevelUp_" + std::to_string(i), [this, i] { InPassive_LevelUp(i); });
    op("Skill_Meteo", [this] { Skill_Meteo(); });
    op("Skill_IceAge", [this] { Skill_IceAge(); });
    op("FireSkill_Return", [this] { FireSkill_Return(); });
    op("IceSkill_Return", [this] { IceSkill_Return(); });
    op("Upgrade_On", [this] { Upgrade_On(); });
    op("Upgrade_Off", [this] { Upgrade_Off(); });
}

bool UI_Ingame::meteo_owned() { return ability_owned(k_meteo_ability); }
bool UI_Ingame::iceage_owned() { return ability_owned(k_iceage_ability); }

void UI_Ingame::start() {
    if (DataSaver::BonusStage) show(Time_Text, false);
    SetText();
    // SetSkillButton sets the fill times from the special runes. They are not reset to 30 s
    // afterwards: whether the battle start's Upgrade_On ran before or after this start, the
    // runes' 25 s must stand.
    SetSkillButton();
    FireTimer = IceTimer = 0;
    FireSkill = IceSkill = false;
}

void UI_Ingame::InPassive_LevelUp(int idx) {
    if (Battle) Battle->InPassive_LevelUp(idx);
    SetText();
}

void UI_Ingame::CheckPrice() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    for (int i = 0; i < k_upgrade_elements; ++i) {
        // Money equal to the price is enough: 100 held against a price of 100 enables the button.
        bool affordable = d->InGameMoney >= *upgrade_price(*d, i);
        if (Upgrade[size_t(i)]) Upgrade[size_t(i)]->interactable = affordable;
        if (!Effect_Ctr) continue;
        if (affordable)
            Effect_Ctr->Possible_Effect_Play(i);
        else
            Effect_Ctr->Possible_Effect_Stop(i);
    }
}

void UI_Ingame::SetText() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    for (int i = 0; i < k_upgrade_elements; ++i) {
        // The stored level is one above the shown one: a stored 1 reads "LV.0".
        if (pk::Text* t = Level_Text[size_t(i)]) t->text = "LV." + std::to_string(*upgrade_level(*d, i) - 1);
        if (pk::Text* t = Price_Text[size_t(i)]) t->text = std::to_string(*upgrade_price(*d, i));
    }
}

void UI_Ingame::SetSkillButton() {
    bool ice = iceage_owned(), meteor = meteo_owned();
    if (IceSkill_Body) IceSkill_Body->color = ice ? k_owned : k_locked;
    show(IceSkill_Lock, !ice);
    show(IceSkill_Gage, ice);
    if (FireSkill_Body) FireSkill_Body->color = meteor ? k_owned : k_locked;
    show(FireSkill_Lock, !meteor);
    show(FireSkill_Gage, meteor);
    Data_Manager* d = Data_Manager::_Inst;
    FireFillTime = d && d->Special_MeteoRune ? k_rune_fill_time : k_fill_time;
    IceFillTime = d && d->Special_IceAgeRune ? k_rune_fill_time : k_fill_time;
}

// Ignores prices. CheckPrice writes the same interactable flags, so whichever runs last decides.
void UI_Ingame::set_upgrades_enabled(bool on) {
    for (pk::Button* b : Upgrade)
        if (b) b->interactable = on;
}

void UI_Ingame::Upgrade_On() {
    SetSkillButton();
    set_upgrades_enabled(true);
}

void UI_Ingame::Upgrade_Off() {
    SetSkillButton();
    set_upgrades_enabled(false);
}

// Gauge is passed by value but holds references, so writes to timer and ready reach the HUD's own
// fields. With a fill time of 30, a timer at 15 draws half; at 30 it is clamped and the skill's
// timer test passes.
void UI_Ingame::fill_gauge(Gauge g, float frame_dt) {
    g.timer += frame_dt;
    if (g.fill) g.fill->fill_amount = g.timer / g.fill_time;
    if (g.timer >= g.fill_time) {
        g.timer = g.fill_time;
        show(g.bloom, true);
        g.ready = true;
    } else {
        show(g.bloom, false);
    }
}

void UI_Ingame::set_full(Gauge g) {
    g.timer = g.fill_time;
    if (g.fill) g.fill->fill_amount = 1;
    show(g.bloom, true);
    g.ready = true;
}

// Does not touch ready: after a skill it must stay true until the delayed return, or update would
// start refilling at once.
void UI_Ingame::set_empty(Gauge g) {
    g.timer = 0;
    if (g.fill) g.fill->fill_amount = 0;
    show(g.bloom, false);
}

void UI_Ingame::update() {
    if (!Battle || !Battle->game_started()) return;
    if (iceage_owned() && !IceSkill) fill_gauge(iceage(), dt());
    if (meteo_owned() && !FireSkill) fill_gauge(meteo(), dt());
}

void UI_Ingame::Skill_Meteo() {
    // Also turns away a locked skill, since update and FullGage_Skill leave its timer alone.
    if (FireTimer < FireFillTime) return;
    play_sound_cue("Sound_Skill_Start");
    set_empty(meteo());
    if (Battle) {
        Battle->StartMeteoSkill();
        Battle->play_wizard_state("skill_meteo");
    }
    invoke("FireSkill_Return", k_return_time);
}

void UI_Ingame::Skill_IceAge() {
    if (IceTimer < IceFillTime) return;
    play_sound_cue("Sound_Skill_Start");
    set_empty(iceage());
    if (Battle) {
        Battle->StartIceAgeSkill();
        Battle->play_wizard_state("skill_iceage");
    }
    invoke("IceSkill_Return", k_return_time);
}

// A set flag means the gauge is already full or its skill's return call is still pending; either
// way it is left as it is.
void UI_Ingame::FullGage_Skill() {
    if (meteo_owned() && !FireSkill) set_full(meteo());
    if (iceage_owned() && !IceSkill) set_full(iceage());
}

void UI_Ingame::Initalize() {
    SetText();
    set_empty(meteo());
    set_empty(iceage());
    // set_empty keeps the flags, so they are cleared here; otherwise a gauge that was full would
    // stay at 0 and not refill.
    FireSkill = IceSkill = false;
}

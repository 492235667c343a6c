/*
 * Drives one battle from its first frame to the return to the main screen, and passes requests
 * between the board, bars, monsters, wizard and skills. start_battle picks one of three openings
 * (bonus stage, normal battle, tutorial) and schedules the first steps by name with invoke. After
 * that fixed_update runs the gap between waves and the bonus countdown. StartGame is the shared
 * gate: a wave start sets it, a defeat that brings up the continue offer clears it, and a paid
 * continue sets it again half a second later. Leaving goes through Initialize, which resets the
 * parts, and a load of the main screen. Scene pointers are tested before use, so a screen without
 * one of them just does less.
 */
#include "battle/ingame_manager.h"

#include <cmath>
#include <string>

#include "attacks/bar_ctr.h"
#include "attacks/effect_ctr.h"
#include "attacks/element_values.h"
#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "attacks/vertical_bar.h"
#include "audio/sound_managers.h"
#include "battle/damage_pop.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/result_pops.h"
#include "battle/wizard_player.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// Height over width of a 16:9 portrait screen; fit_screen acts only on what a taller screen has
// beyond it.
constexpr float k_wide_ratio = 1.777778f;
constexpr float k_first_wave_delay = 3;
// Both this and k_auto_wave_at are read off the same WaveTimer, so the early-start button comes up
// 14.5 seconds before the wave starts by itself.
constexpr float k_early_button_at = 0.5f;
constexpr float k_auto_wave_at = 15;
constexpr float k_bonus_seconds = 30;

Data_Manager* data() { return Data_Manager::_Inst; }

// Null when there is no record or no live hub, so callers test the result each time instead of
// keeping it.
HubHooks* hub() { return data() ? data()->hub.get() : nullptr; }

void cue(Effect1Cue c) { EffectSound_1_Manager::cue(c); }

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

// invoke and cancel_invoke find an operation by the text given here, so a name changed in this
// list must change in those calls too, as with WaveCount_Text_Off in WaveCount_Text_On.
Ingame_Manager::Ingame_Manager() {
    op("StartWave", [this] { StartWave(); });
    op("CreateBoard", [this] { CreateBoard(); });
    op("Continue_Game", [this] { Continue_Game(); });
    op("Continue_Over", [this] { Continue_Over(); });
    op("Monster_MoveBack", [this] { Monster_MoveBack(); });
    op("Pause_Pop_On", [this] { Pause_Pop_On(); });
    op("Pause_Pop_Off", [this] { Pause_Pop_Off(); });
    op("Pause_Pop_Off_End", [this] { Pause_Pop_Off_End(); });
    op("Lose_Pop_Off", [this] { Lose_Pop_Off(); });
    op("Pause_Home_Bttn", [this] { Pause_Home_Bttn(); });
    op("Lose_Home_Bttn", [this] { Lose_Home_Bttn(); });
    op("WindNext_Bttn", [this] { WindNext_Bttn(); });
    op("Tutorial_Skip", [this] { Tutorial_Skip(); });
    op("Tutorial_Off", [this] { Tutorial_Off(); });
    op("TimeText_On", [this] { TimeText_On(); });
    op("TimeAttResult_Pop_On", [this] { TimeAttResult_Pop_On(); });
    op("FirstStartNormalBar", [this] { FirstStartNormalBar(); });
    op("WaveCount_Text_Off", [this] { WaveCount_Text_Off(); });
    op("StartUltimate", [this] { StartUltimate(); });
    op("StartNormalBar", [this] { StartNormalBar(); });
    op("StartMeteoSkill", [this] { StartMeteoSkill(); });
    op("StartIceAgeSkill", [this] { StartIceAgeSkill(); });
    op("LockUpDownLine", [this] { LockUpDownLine(); });
}

// ---- lifecycle

void Ingame_Manager::awake() {
    // The first instance keeps the slot. on_destroy clears it only for its owner, so a second
    // instance going away leaves the first one reachable.
    if (!_Inst) _Inst = this;
    fit_screen();
    rt().device().multi_touch = false;
    rt().device().never_sleep = true;
    // The record reaches the battle through this handle, for calls such as CreateDice_On and
    // Update_IngameGold.
    if (Data_Manager* d = data()) d->battle = pk::Handle<BattleHooks>(this, object().id());
}

SpawnerHooks* Ingame_Manager::spawner() { return Monster_Ctr; }

void Ingame_Manager::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

// Makes room on screens taller than 16:9; others return unchanged. For 1080 x 2400, extra is
// 2.2222 - 1.7778 = 0.4444: the game layer goes to y = -1.009, and the particles are scaled too
// since 0.4444 is at least 0.27.
void Ingame_Manager::fit_screen() {
    const pk::Device& dev = rt().device();
    // Guards the division below while the device reports no width.
    if (dev.screen_width <= 0) return;
    const float extra = float(dev.screen_height) / float(dev.screen_width) - k_wide_ratio;
    if (extra <= 0) return;
    if (GameLayer) GameLayer->local_position.y = extra * -2.27f;
    if (extra >= 0.27f && Ingame_Particle) Ingame_Particle->local_scale = {0.85f, 0.8999f, 1};
    for (pk::Object* o : TopUI_List) {
        if (!o) continue;
        pk::Vec3 p = o->world_position();
        // A fixed step, whatever the size of extra. It is relative to the current position, so
        // running fit_screen twice would lower the top interface twice, while the game layer's
        // height is set outright.
        p.y -= 1;
        o->set_world_position(p);
    }
}

void Ingame_Manager::start() { start_battle(); }

void Ingame_Manager::start_battle() {
    Data_Manager* d = data();
    if (Tx_DicePrice && d) Tx_DicePrice->text = std::to_string(d->DiceCreatePrice);
    // The bonus stage is tested first, so it wins whatever the tutorial flag says. It schedules no
    // wave: the attack bar and the countdown start together after the same three seconds.
    if (DataSaver::BonusStage) {
        if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_IngameSound();
        if (d) {
            d->Init_BonusIngameGold();
            if (d->rules) d->rules->CheckSpecialRune(*d);
            d->CheckInGameMoney();
        }
        LoadingPopOff();
        invoke("FirstStartNormalBar", k_first_wave_delay);
        invoke("TimeText_On", k_first_wave_delay);
    } else if (d && d->Tutorial_Use) {
        d->Init_IngameGold();
        if (d->rules) d->rules->CheckSpecialRune(*d);
        d->CheckInGameMoney();
        if (Monster_Ctr) {
            Monster_Ctr->Tutorial_Monster_Off();
            Monster_Ctr->CreateWorldMonster(d->SelectWorld);
        }
        LoadingPopOff();
        invoke("StartWave", k_first_wave_delay);
        if (UI_Ingame* h = hud()) h->Upgrade_On();
        if (d->Special_BaseAttRune && Board_Ctr) Board_Ctr->SetBaseAtt();
    } else {
        LoadingPopOff();
        // The lesson opens on its first page and schedules nothing: no wave and no bar start by
        // time here.
        PlayTutorial(0);
        if (UI_Ingame* h = hud()) h->Upgrade_Off();
    }
    // The wave banner stays hidden until WaveCount_Text_On shows it.
    show(WaveLevel_Text, false);
}

void Ingame_Manager::fixed_update() {
    Data_Manager* d = data();
    // The gap between two waves. NextTimer is a latch: without it NextBttnOn would be called again
    // on each step from 0.5 to 15 seconds.
    if (CheckTimer) {
        WaveTimer += dt();
        if (WaveTimer >= k_early_button_at && !NextTimer) {
            if (Monster_Ctr) Monster_Ctr->NextBttnOn();
            NextTimer = true;
        }
        if (WaveTimer >= k_auto_wave_at) {
            // All three are cleared before the wave starts, so the next gap counts from zero and
            // can show its button again. This path goes straight to the spawner and, unlike
            // StartWave, adds no early-start gold and leaves the bar alone.
            WaveTimer = 0;
            CheckTimer = false;
            NextTimer = false;
            if (Monster_Ctr && d) Monster_Ctr->StartWave(d->SelectWorld);
        }
    }
    if (DataSaver::BonusStage && StartTimeAtt) {
        TimeAtt -= dt();
        if (Tx_TimeAtt) Tx_TimeAtt->text = clock_text(TimeAtt);
        if (TimeAtt <= 0) {
            // Cleared first, so the end of the countdown is handled once and a single result
            // pop-up is scheduled, one second later.
            StartTimeAtt = false;
            if (Tx_TimeAtt) Tx_TimeAtt->text = "00 : 00";
            if (auto* bar = Vertical_Bar ? Vertical_Bar->get<::Vertical_Bar>() : nullptr) bar->Initalize();
            invoke("TimeAttResult_Pop_On", 1);
        }
    }
}

void Ingame_Manager::on_application_pause(bool paused) {
    // Only going to the background acts; on return the pop-up stays up until the player closes it.
    if (paused) Pause_Pop_On();
}

// Rounds to the nearest second and shows negative time as zero: 9.6 gives "00 : 10", 9.4 gives "00
// : 09". Seconds do not carry into minutes, so 75 would read "00 : 75"; the bonus countdown starts
// at 30 and stays clear of that.
std::string Ingame_Manager::clock_text(float seconds) {
    const long s = seconds > 0 ? std::lround(seconds) : 0;
    return std::string("00 : ") + (s < 10 ? "0" : "") + std::to_string(s);
}

// ---- the record's calls

void Ingame_Manager::CreateDice_On() {
    // A button that is already on returns here, so the cue sounds on the change from off to on and
    // not at repeated calls.
    if (!CreateDice || CreateDice->interactable) return;
    cue(Effect1Cue::Sound_DiceActive);
    CreateDice->interactable = true;
}

void Ingame_Manager::CreateDice_Off() {
    if (CreateDice) CreateDice->interactable = false;
}

void Ingame_Manager::Update_IngameGold() {
    if (Tx_IngameGold && data()) Tx_IngameGold->text = std::to_string(data()->InGameMoney);
}

void Ingame_Manager::CheckUpgradUI() {
    if (UI_Ingame* h = hud()) h->CheckPrice();
}

// Shows one less than Wave_Level, while the banner shows it as it is: at level 5 this reads "4
// wave" and the banner "WAVE 5".
void Ingame_Manager::SetWaveText() {
    if (Tx_Wave && data()) Tx_Wave->text = std::to_string(data()->Wave_Level - 1) + " wave";
}

UI_Ingame* Ingame_Manager::hud() const { return UI_InGame ? UI_InGame->get<UI_Ingame>() : nullptr; }

// ---- waves and clocks

void Ingame_Manager::StartWave() {
    Data_Manager* d = data();
    // A refused wave returns before the clocks are touched, so a gap already counting goes on.
    if (!d || !d->CheckWaveIdx()) return;
    // Stops the gap's clock; left running, it would start another wave at 15 seconds on top of
    // this one.
    WaveTimer = 0;
    CheckTimer = false;
    NextTimer = false;
    if (Monster_Ctr) {
        d->SetInGameMoney(Monster_Ctr->BonusGold);  // the early-start bonus; 0 when not showing
        Monster_Ctr->StartWave(d->SelectWorld);
        Monster_Ctr->NextBttnOff();
    }
    FirstStartNormalBar();
    // From here on a defeat can bring up the continue offer; Continue_Pop_On ignores calls while
    // this is false.
    StartGame = true;
}

void Ingame_Manager::WaveCount_Text_On() {
    if (Tx_WaveBanner && data()) Tx_WaveBanner->text = "WAVE " + std::to_string(data()->Wave_Level);
    show(WaveLevel_Text, true);
    cue(Effect1Cue::Sound_WaveStart);
    // Drops the hide still pending from an earlier banner. Without this, a banner shown one second
    // after another would vanish after half a second instead of 1.5.
    cancel_invoke("WaveCount_Text_Off");
    invoke("WaveCount_Text_Off", 1.5f);
}

void Ingame_Manager::WaveCount_Text_Off() { show(WaveLevel_Text, false); }

// Starts the bonus countdown from 30 seconds with an empty damage tally; fixed_update takes it
// from there.
void Ingame_Manager::TimeText_On() {
    cue(Effect1Cue::Sound_WaveStart);
    StartTimeAtt = true;
    TimeAtt_Damage = 0;
    TimeAtt = k_bonus_seconds;
    show(Time_Text, true);
    if (Tx_TimeAtt) Tx_TimeAtt->text = clock_text(TimeAtt);
}

// ---- purchases

void Ingame_Manager::CreateBoard() {
    Data_Manager* d = data();
    // In the tutorial a press must be accepted by the board before anything else happens. The
    // button then goes off, and the tutorial monster and the bar's sweep are started.
    if (d && !d->Tutorial_Use) {
        // Both tutorial dice placed: a further press must not start a sweep, or the
        // sweep count that drives the lesson would run ahead of it.
        if (!Board_Ctr || !Board_Ctr->Tutorial_Create()) return;
        CreateDice_Off();
        if (Monster_Ctr) Monster_Ctr->Tutorial_Monster_On();
        if (Bar_Ctr) Bar_Ctr->Tutorial_Move();
    } else if (Board_Ctr) {
        // With the rune, a roll of 0, 1 or 2 creates a second die. The tests before the roll mean
        // that no random number is drawn without the rune.
        const bool twice = d && d->Speical_MultiSpawnRune && rt().random().range(0, 100) < 3;
        Board_Ctr->RandomCreate();
        if (twice) Board_Ctr->RandomCreate();
    }
    cue(Effect1Cue::Sound_DiceCreate);
}

void Ingame_Manager::SetDicePrice() {
    Data_Manager* d = data();
    if (!d) return;
    // The record works out the new price first; the label then shows the result.
    d->SetDicePrice();
    if (Tx_DicePrice) Tx_DicePrice->text = std::to_string(d->DiceCreatePrice);
}

void Ingame_Manager::InPassive_LevelUp(int idx) {
    Data_Manager* d = data();
    if (!d) return;
    int* price = upgrade_price(*d, idx);
    // Having exactly the price is enough. A null price means idx names no upgrade, and this test
    // also guards the uses of idx as an index below.
    if (price && d->InGameMoney >= *price) {
        if (pk::ParticleSystem* p = Pt_Upgrad[size_t(idx)]) {
            // Stopped first so that quick presses restart the burst instead of leaving the old one
            // running.
            p->stop();
            p->play();
        }
        *upgrade_level(*d, idx) += 1;
        // Takes a change and not a new balance: a negative amount spends, and StartWave passes its
        // bonus as a positive one.
        d->SetInGameMoney(-*price);
        // Comes after the level has gone up, so the skills are updated with the new level in
        // place.
        SetInGameUpgrade_Att(idx);
    }
    // Prices are worked out before CheckUpgradUI reads them, and this runs even when nothing was
    // bought.
    d->SetInPassivePrice();
    CheckUpgradUI();
}

// ---- continue

void Ingame_Manager::Continue_Pop_On() {
    // Clearing StartGame below makes this the guard against a second defeat call while the offer
    // is open.
    if (!StartGame) return;
    cue(Effect1Cue::Sound_Click_On);
    // The one continue is already used, so the defeat goes straight to the lose pop-up. StartGame
    // stays set on this path; repeated calls end at the open-already test in Lose_Pop_On.
    if (Continue) {
        Continue_Pop_Off();
        return;
    }
    StartGame = false;
    show(Continue_Pop, true);  // the pop-up holds time while it is open
    if (auto* pop = Continue_Pop ? Continue_Pop->get_in_children<::Continue_Pop>() : nullptr) pop->StartCountDown();
}

void Ingame_Manager::Continue_Pop_Off() {
    show(Continue_Pop, false);
    Lose_Pop_On();
}

void Ingame_Manager::Continue_Over() { Continue_Pop_Off(); }

void Ingame_Manager::Continue_Game() {
    Data_Manager* d = data();
    // Once per battle, and only while the offer is open: a second press must not charge again.
    if (!d || Continue || !Continue_Pop || !Continue_Pop->active_self()) return;
    // Tests that the player can afford it without taking anything yet; the price is charged by
    // pay_continue.
    if (!d->CheckGameDia(k_continue_price)) return;
    EffectSound_2_Manager::cue(Effect2Cue::Sound_Continue_Game);
    Continue = true;
    show(Continue_Pop, false);  // and its time hold with it
    m_continue_unpaid = true;
    if (Effect_Ctr) Effect_Ctr->Play_Revive_Effect();
    if (WizardPlayer) WizardPlayer->HalfHp();
    if (UI_Ingame* h = hud()) h->FullGage_Skill();
    // StartGame stays false for this half second, so a defeat before the monsters are pushed back
    // brings up no new offer.
    invoke("Monster_MoveBack", 0.5f);
}

void Ingame_Manager::pay_continue() {
    if (!m_continue_unpaid) return;
    // Cleared before the charge, so a continue is charged once however many exits call this.
    m_continue_unpaid = false;
    if (Data_Manager* d = data()) d->SetGameDia(-k_continue_price);
}

void Ingame_Manager::Monster_MoveBack() {
    if (Monster_Ctr) Monster_Ctr->BigKnockBack();
    StartGame = true;
}

// ---- pop-ups
// Each pop-up is a modal whose panel carries the animator; the pause, continue, win and lose
// pop-ups hold game time for as long as they are open (their builder names the reason), so
// opening and hiding them is all the time handling these flows need.

namespace {
pk::Animator* panel_animator(pk::Object* pop) { return pop ? pop->get_in_children<pk::Animator>() : nullptr; }

// A closing pop-up is still active while its animation plays, so active_self alone cannot tell it
// from an open one.
bool closing(pk::Object* pop) {
    const pk::Animator* a = panel_animator(pop);
    return a && a->is_playing("Pop_Off");
}
}  // namespace

// Activated before its animation starts, and played from the start so that a pop-up caught while
// closing opens again in full.
void Ingame_Manager::open_pop(pk::Object* pop) {
    if (!pop) return;
    pop->set_active(true);
    if (auto* a = panel_animator(pop)) a->play_from_start("Pop_On");
}

// With an animator this only starts the closing and the object stays active until something hides
// it, as Pause_Pop_Off_End does for the pause. Without one it hides at once.
void Ingame_Manager::close_pop(pk::Object* pop) {
    if (!pop) return;
    if (auto* a = panel_animator(pop))
        a->play_from_start("Pop_Off");
    else
        pop->set_active(false);
}

void Ingame_Manager::Win_Pop_On() {
    if (Win_Pop && Win_Pop->active_self()) return;  // rewards are granted once
    cue(Effect1Cue::Sound_Win_Pop);
    open_pop(Win_Pop);
    if (auto* pop = Win_Pop ? Win_Pop->get_in_children<::Win_Pop>() : nullptr) pop->SetResult();
}

void Ingame_Manager::Lose_Pop_On() {
    if (Lose_Pop && Lose_Pop->active_self()) return;  // rewards are granted once
    cue(Effect1Cue::Sound_Lose_Pop);
    open_pop(Lose_Pop);
    if (auto* pop = Lose_Pop ? Lose_Pop->get_in_children<::Lose_Pop>() : nullptr) pop->SetResult();
}

void Ingame_Manager::TimeAttResult_Pop_On() {
    if (TimeAttResult_Pop && TimeAttResult_Pop->active_self()) return;
    cue(Effect1Cue::Sound_Lose_Pop);
    open_pop(TimeAttResult_Pop);
    if (auto* pop = TimeAttResult_Pop ? TimeAttResult_Pop->get_in_children<TimeResult_Pop>() : nullptr) pop->SetResult();
}

void Ingame_Manager::Pause_Pop_On() {
    Data_Manager* d = data();
    // No pause in the tutorial, where Tutorial_Use is still false; this also covers the app going
    // to the background.
    if (!d || !d->Tutorial_Use) return;
    // The continue offer and the results already hold the battle still, and the player answers
    // them with their own buttons; a pause over them adds nothing.
    for (pk::Object* pop : {Continue_Pop, Win_Pop, Lose_Pop, TimeAttResult_Pop})
        if (pop && pop->active_self()) return;
    // Open already: nothing, unless it is closing (the background came during its close).
    if (Pause_Pop && Pause_Pop->active_self() && !closing(Pause_Pop)) return;
    cue(Effect1Cue::Sound_Click_On);
    cue(Effect1Cue::Sound_PopOn);
    open_pop(Pause_Pop);
}

void Ingame_Manager::Pause_Pop_Off() { close_pop(Pause_Pop); }

void Ingame_Manager::Pause_Pop_Off_End() { show(Pause_Pop, false); }

void Ingame_Manager::Lose_Pop_Off() { close_pop(Lose_Pop); }

// Hides at once with no closing animation; WindNext_Bttn loads another screen right after.
void Ingame_Manager::Win_Pop_Off() { show(Win_Pop, false); }

void Ingame_Manager::All_Pop_Off() {
    for (pk::Object* pop : {Win_Pop, Lose_Pop, Pause_Pop, Continue_Pop}) show(pop, false);
}

// A lighter reset than Initialize: it clears monsters, effects and skills but leaves the board,
// the wizard, the attack bar and the upgrade interface as they are.
void Ingame_Manager::EndWave() {
    StartGame = false;
    if (Effect_Ctr) Effect_Ctr->Initalize();
    if (Skill_Ctr) Skill_Ctr->Initalize();
    if (auto* bar = Vertical_Bar ? Vertical_Bar->get<::Vertical_Bar>() : nullptr) bar->Initalize();
    if (Monster_Ctr) Monster_Ctr->Initalize();
}

// ---- leaving the battle

void Ingame_Manager::rate_us_rule() {
    Data_Manager* d = data();
    // Asks once, from wave level 10 on: level 9 still returns here. The flag is saved, so later
    // battles do not ask again.
    if (!d || d->Rate_Us_Use || d->Wave_Level <= 9) return;
    if (HubHooks* h = hub()) h->RateUs_Pop_On();
    d->Rate_Us_Use = true;
    d->SaveRateUs();
}

void Ingame_Manager::leave_to_main() {
    Initialize();
    // Leaving within the first three seconds would otherwise let the scheduled first wave start on
    // a battle already reset.
    cancel_invoke("StartWave");
    rate_us_rule();
    if (HubHooks* h = hub()) h->Show_Is();
}

// The exits need not restore time: the holds of this screen's pop-ups and skills go with the
// screen, so the next one starts with time running.

void Ingame_Manager::Pause_Home_Bttn() {
    // Settles an unpaid continue before the battle is left.
    pay_continue();
    // The flag is static and outlives this screen; left set, the next battle would open as a bonus
    // stage.
    DataSaver::BonusStage = false;
    if (HubHooks* h = hub()) h->Loading_Pop_On();
    cue(Effect1Cue::Sound_Click_On);
    leave_to_main();
    rt().load_screen(k_main_screen);
}

void Ingame_Manager::Lose_Home_Bttn() {
    // Asked for before the cleanup, the reverse of Pause_Home_Bttn. The lines after it still use
    // this object, so they count on load_screen not destroying the screen at once.
    rt().load_screen(k_main_screen);
    cue(Effect1Cue::Sound_Click_On);
    if (HubHooks* h = hub()) h->Loading_Pop_On();
    leave_to_main();
}

void Ingame_Manager::WindNext_Bttn() {
    Data_Manager* d = data();
    if (HubHooks* h = hub()) h->Loading_Pop_On();
    // Worlds 1 to 3 have a next one to open; after world 4 the selection stays.
    if (d && d->SelectWorld >= 1 && d->SelectWorld <= 3) {
        auto batch = d->save_batch();  // the opened world and the selection: one save
        bool* normal[] = {&d->WorldLock_2, &d->WorldLock_3, &d->WorldLock_4};
        bool* hard[] = {&d->Hard_WorldLock_2, &d->Hard_WorldLock_3, &d->Hard_WorldLock_4};
        // Picks the flag of the next world: with SelectWorld 2 in hard mode this is hard[1],
        // Hard_WorldLock_3. Despite the name, true means open, so it is set and saved only when
        // still false.
        bool& lock = *(d->HardMode ? hard : normal)[d->SelectWorld - 1];
        if (!lock) {
            lock = true;
            d->SaveWorldLock();
        }
        d->SelectWorld += 1;
        d->SaveSeletWorld();
    }
    Win_Pop_Off();
    rate_us_rule();
    Initialize();
    if (HubHooks* h = hub()) h->Show_Is();
    rt().load_screen(k_main_screen);
}

void Ingame_Manager::Initialize() {
    // Cleared before the resets, so none of them can bring up the continue offer.
    StartGame = false;
    if (Monster_Ctr) Monster_Ctr->Initalize();
    if (Board_Ctr) Board_Ctr->Initalize();
    if (Effect_Ctr) Effect_Ctr->Initalize();
    if (Skill_Ctr) Skill_Ctr->Initalize();
    if (auto* bar = Vertical_Bar ? Vertical_Bar->get<::Vertical_Bar>() : nullptr) bar->Initalize();
    if (WizardPlayer) WizardPlayer->Initalize();
    if (Bar_Ctr) Bar_Ctr->Initalize();
    if (UI_Ingame* h = hud()) h->Initalize();
    if (Meteo_Ctr) Meteo_Ctr->Initailized();
}

// ---- tutorial hooks

void Ingame_Manager::Tutorial_Skip() {
    // Marks the tutorial as done and saves that before the screen changes, so the next battle
    // takes the normal branch of start_battle.
    Tutorial_Off();
    if (Data_Manager* d = data()) {
        d->Tutorial_Use = true;
        d->SaveTutorial();
    }
    if (HubHooks* h = hub()) h->Loading_Pop_On();
    rt().load_screen(k_main_screen);
}

// Shows one page and leaves the others as they are; an index outside the list does nothing.
void Ingame_Manager::PlayTutorial(int idx) {
    if (idx >= 0 && idx < int(Tutorial.size())) show(Tutorial[size_t(idx)], true);
}

void Ingame_Manager::Tutorial_Off() {
    for (pk::Object* o : Tutorial) show(o, false);
}

void Ingame_Manager::LoadingPopOff() {
    if (HubHooks* h = hub()) h->Loading_Pop_Off();
}

// ---- forwarding entry points

int Ingame_Manager::FindTarget(float damage) { return Monster_Ctr ? Monster_Ctr->FindTarget(damage) : -1; }

void Ingame_Manager::ChainLightning_On(int idx, float Damage) {
    // The chain's value comes from the record, so callers give only the monster it starts from and
    // the damage.
    if (Monster_Ctr && data()) Monster_Ctr->ChainlightningTarget(idx, data()->ChainLightning_Value, Damage);
}

void Ingame_Manager::FreezeMonsterDamage(float damage) {
    if (Monster_Ctr) Monster_Ctr->AllDemageStun(damage);
}

bool Ingame_Manager::CombineCheck(int idx, int level, int element) {
    return Board_Ctr && Board_Ctr->CombineCheck(idx, level, element);
}

void Ingame_Manager::LevelUpSkill(int idx) {
    if (Board_Ctr) Board_Ctr->LevelUpSkill(idx);
}

void Ingame_Manager::CheckAvailable_Skill() {
    cue(Effect1Cue::Sound_DiceMerge);
    if (Board_Ctr) Board_Ctr->CheckAvailable_Skill();
}

void Ingame_Manager::StartUltimate() {
    if (Bar_Ctr) Bar_Ctr->StartUltimate();
}

void Ingame_Manager::StartNormalBar() {
    if (Bar_Ctr) Bar_Ctr->StartNormalBar();
    if (WizardPlayer) WizardPlayer->ReStartBarTimer();
}

// Starts the wizard's bar timer, where StartNormalBar restarts it; used at a wave start and at the
// opening of the bonus stage.
void Ingame_Manager::FirstStartNormalBar() {
    if (Bar_Ctr) Bar_Ctr->StartNormalBar();
    if (WizardPlayer) WizardPlayer->StartBarTimer();
}

void Ingame_Manager::StartMeteoSkill() {
    if (Meteo_Ctr) Meteo_Ctr->StartMagicCircle();
}

void Ingame_Manager::StartIceAgeSkill() {
    if (IceAgeSkill) IceAgeSkill->StartIceAge();
}

// Slices the bar and locks the board's line in one call; LockUpDownLine does the second part
// alone.
void Ingame_Manager::SliceBar() {
    if (Bar_Ctr) Bar_Ctr->SliceBar();
    if (Board_Ctr) Board_Ctr->LockUpDownLine();
}

void Ingame_Manager::LockUpDownLine() {
    if (Board_Ctr) Board_Ctr->LockUpDownLine();
}

void Ingame_Manager::Skill_DecreaseDice() {
    if (Board_Ctr) Board_Ctr->RandomeDecrease();
}

void Ingame_Manager::Skill_LockOneDice() {
    if (Board_Ctr) Board_Ctr->RandomLock();
}

void Ingame_Manager::Skill_LockOneLine() {
    if (Board_Ctr) Board_Ctr->LockOneLine();
}

void Ingame_Manager::ChangeAllBorad() {
    if (Board_Ctr) Board_Ctr->ChangeAllElement();
}

void Ingame_Manager::SetInGameUpgrade_Att(int idx) {
    EffectSound_1_Manager::cue(Effect1Cue::Sound_DiceUpgrade);
    if (Skill_Ctr) Skill_Ctr->SetIngamePassive(idx);
}

// ---- what the board, bars and attacks ask of the battle

void Ingame_Manager::SamllKockBack() {
    if (Monster_Ctr) Monster_Ctr->SamllKockBack();
}

void Ingame_Manager::ShotSkill(int posidx, int level, int element) {
    if (Skill_Ctr) Skill_Ctr->ShotSkill(posidx, level, element);
}


MonsterHooks* Ingame_Manager::monster(int index) { return Monster_Ctr ? Monster_Ctr->monster(index) : nullptr; }

std::optional<pk::Vec3> Ingame_Manager::zone_point(int k) {
    // The range is tested while k is still signed: cast to size_t, a negative one would become a
    // huge index.
    if (!Monster_Ctr || k < 0 || k >= int(Monster_Ctr->Monster_Zone.size())) return std::nullopt;
    return Monster_Ctr->Monster_Zone[size_t(k)];
}

MonsterHooks* Ingame_Manager::tutorial_monster() {
    if (!Monster_Ctr || !Monster_Ctr->Tutorial_Monster) return nullptr;
    return Monster_Ctr->Tutorial_Monster->get<Monster>();
}

// Goes to the live number pool and does nothing without one. Kinds are 0 normal, 1 critical, 2
// wizard damage and 3 wizard heal; others show as normal.
void Ingame_Manager::SetDamage(float value, pk::Vec3 pos, int kind) { ::DamagePop_Ctr::Show(value, pos, kind); }

void Ingame_Manager::play_wizard_state(std::string_view state) {
    if (WizardPlayer && WizardPlayer->Body) WizardPlayer->Body->play_from_start(state);
}

void Ingame_Manager::End_Effect() {
    if (WizardPlayer) WizardPlayer->End_Effect();
}

/*
 * Keeps the title page in step with the shared Data_Manager record. Each fixed step turns the time
 * since BonusStageTime into a countdown or, once it has run out, sets BonuseStage, the flag
 * Play_BonusStage requires before it loads the bonus screen. A mode change is saved first, then
 * shown through the hub and CheckMode. The coin flight closes the hub's Main_Touch gate and relies
 * on a delayed Blind_Off to open it again.
 */
#include "shell/main_title.h"

#include <cstdio>

#include "attacks/beziercurve.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "shell/game_manager.h"

namespace {
Data_Manager* data() { return Data_Manager::_Inst; }
}  // namespace

Main_Title::Main_Title() {
    op("ModeChange", [this] { ModeChange(); });
    op("Play_BonusStage", [this] { Play_BonusStage(); });
    // StartCoin_Bazier invokes this operation by name, so the two strings must stay equal.
    op("Blind_Off", [this] { Blind_Off(); });
}

Main_Title::BonusClock Main_Title::bonus_clock(std::chrono::seconds elapsed) {
    using namespace std::chrono;
    if (elapsed < seconds{0}) elapsed = seconds{0};
    const auto d = duration_cast<days>(elapsed);
    const auto h = duration_cast<hours>(elapsed - d);
    const auto m = duration_cast<minutes>(elapsed - d - h);
    // The day test matters because h holds only the hours left after whole days: at exactly 24 h
    // it is 0. After 2 h 10 min the text is "03h : 49m"; at 5 h 59 min it is "00h : 00m", and at 6
    // h the stage opens.
    if (h.count() > 5 || d.count() > 0) return {k_bonus_label, true};
    char text[32];
    std::snprintf(text, sizeof text, "%02dh : %02dm", int(5 - h.count()), int(59 - m.count()));
    return {text, false};
}

void Main_Title::awake() {
    if (Wr2_Back) Wr2_Back->set_active(false);
    if (Wr3_Back) Wr3_Back->set_active(false);
}

void Main_Title::start() {
    Data_Manager* d = data();
    if (!d) return;
    if (d->BonuseStage) {
        if (Bonus_Bttn) Bonus_Bttn->interactable = true;
        if (Tx_BonusTime) Tx_BonusTime->text = k_bonus_label;
    } else if (Bonus_Bttn) {
        Bonus_Bttn->interactable = false;
    }
    if (Mode) Mode->set_active(d->WorldLock_3);
    CheckMode();
}

void Main_Title::fixed_update() {
    Data_Manager* d = data();
    // Once the flag is set the countdown stops, so the label and the pressable button stay as they
    // are.
    if (!d || d->BonuseStage) return;
    BonusTime = std::chrono::duration_cast<std::chrono::seconds>(rt().clock().now() - d->BonusStageTime);
    BonusClock clock = bonus_clock(BonusTime);
    if (Tx_BonusTime) Tx_BonusTime->text = clock.text;
    if (!clock.open) return;
    if (Bonus_Bttn) Bonus_Bttn->interactable = true;
    d->BonuseStage = true;  // saved by the bonus-stage result, with a new start time
}

void Main_Title::Play_BonusStage() {
    Data_Manager* d = data();
    if (!d || !d->BonuseStage) return;
    DataSaver::BonusStage = true;
    if (Game_Manager* hub = Game_Manager::_Inst) hub->Loading_Pop_On();
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_IngameSound();
    rt().load_screen(k_bonus_screen);
}

void Main_Title::ModeChange() {
    Data_Manager* d = data();
    if (!d) return;
    d->HardMode = !d->HardMode;
    d->SaveHardMode();
    // World 1 is the one world open in both modes, so the selection cannot point at a world locked
    // in the new mode.
    d->SelectWorld = 1;
    d->SaveSeletWorld();
    if (Game_Manager* hub = Game_Manager::_Inst) {
        hub->Change_Select_Map_Image();
        hub->SetTitleText();
    }
    CheckMode();
}

void Main_Title::CheckMode() {
    Data_Manager* d = data();
    if (!d) return;
    if (NormalMode) NormalMode->set_active(!d->HardMode);
    if (HardMode) HardMode->set_active(d->HardMode);
    if (BackSky) BackSky->sprite = BackImage[d->HardMode ? 1 : 0];
}

void Main_Title::ChangeSelectMap(int map) {
    pk::Object* backs[] = {Wr1_Back, Wr2_Back, Wr3_Back};
    if (map < 1 || map > 3) return;
    for (int i = 0; i < 3; ++i)
        if (backs[i]) backs[i]->set_active(i + 1 == map);
    if (World_Text) World_Text->text = "world " + std::to_string(map);
}

void Main_Title::StartCoin_Bazier() {
    if (Game_Manager* hub = Game_Manager::_Inst) hub->Main_Touch = false;
    start_sequence(coin_flight());
    // The launches nominally take 0.5 s + 20 × 0.01 s = 0.7 s, which leaves about 2.3 s of the 3 s
    // block for the last coins to fly.
    invoke("Blind_Off", k_blind_seconds);
}

void Main_Title::Blind_Off() {
    if (Game_Manager* hub = Game_Manager::_Inst) hub->Main_Touch = true;
}

pk::Seq Main_Title::coin_flight() {
    co_await pk::wait_seconds(k_coin_delay);
    // An empty Pre_Coin ends the flight without a coin, since calling an empty std::function would
    // throw.
    for (int i = 0; i < k_coin_count && Pre_Coin; ++i) {
        const pk::Vec3 from = object().world_position();
        pk::Object& coin = rt().instantiate(Pre_Coin, Parents);
        coin.set_world_position(from);
        coin.local_scale = {0.8f, 0.8f, 0.8f};
        if (auto* curve = coin.get<Beziercurve>()) {
            curve->ArrivalCue = true;
            curve->SetPoint(from, EndPos);
        }
        co_await pk::wait_seconds(k_coin_interval);
    }
}

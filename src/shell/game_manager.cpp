/*
 * Runs the hub behind the main screen: it shows and hides the menu, writes the currency and stage
 * texts, opens pop-ups and starts battles. One instance persists across screens; awake claims that
 * role and registers with the record, then start sets up the screen and lifts the loading cover.
 * The record is fetched through data() at each use and may be absent. Delayed calls go by name
 * through the ops registered in the constructor, and static flags carry requests such as a due
 * rate-us from one screen to the next.
 */
#include "shell/game_manager.h"

#include "ads/ad_communicator.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/cross_promotion.h"
#include "shell/hub_pops.h"
#include "shell/links.h"
#include "shell/main_title.h"
#include "shell/number_format.h"
#include "shell/start_up.h"

namespace {

Data_Manager* data() { return Data_Manager::_Inst; }
void cue(Effect1Cue c) { EffectSound_1_Manager::cue(c); }

}  // namespace

Game_Manager::Game_Manager() {
    // invoke finds these by their string, so a renamed op must be renamed at its invoke call as
    // well: ReturnTime in SlowTime, WaveCount_Text_Off in WaveCount_Text_On and Show_Due_RateUs in
    // start.
    op("IngameLayer_On", [this] { IngameLayer_On(); });
    op("ReturnTime", [this] { ReturnTime(); });
    op("WaveCount_Text_Off", [this] { WaveCount_Text_Off(); });
    op("Show_Due_RateUs", [this] { RateUs_Pop_On(); });
}

// ---- life cycle

void Game_Manager::awake() {
    if (_Inst && _Inst != this) _Inst->object().destroy();  // the newest hub wins
    _Inst = this;
    object().persistent = true;
    // The record gets a handle tied to this object's id rather than a bare pointer, since a newer
    // hub may replace this one.
    if (Data_Manager* d = data()) d->hub = pk::Handle<HubHooks>(this, object().id());
    adjust_screen();
    // Read once here, so `debug` has to be set before the hub wakes for the debug ops to exist.
    if (debug) register_debug_ops();
    Main_Touch = true;
}

void Game_Manager::adjust_screen() {
    pk::Device& device = rt().device();
    // The casts keep the fraction: 2400 by 1080 gives 2.22, where whole-number division would give
    // 2. The shift below is relative to the current position, so a second call would move the top
    // controls down again.
    if (float(device.screen_height) / float(device.screen_width) > k_tall_ratio) {
        for (const ObjectRef& ref : TopUI_List)
            if (pk::Object* o = ref.get()) o->set_world_position(o->world_position() - pk::Vec3{0, 1, 0});
    }
    device.multi_touch = false;
    device.never_sleep = true;
}

// Step 1 of the start, time scale 1, needs nothing here: time holds die with their owners, so
// no earlier screen or hub can leave the main screen slowed or frozen.
void Game_Manager::start() {
    WaveCount_Text_Off();
    UI_Game_Layer = LAYER_TITLE;
    LayerState();
    Pop_Off();
    SetTitleText();
    shell::hide_pop(Ad_Bttn.get());
    // Only an unfinished tutorial opens an overlay here, and only for steps 0 and 1. Overlay 2 is
    // opened by Tutorial_Ability_Page.
    if (Data_Manager* d = data(); d && !d->Tutorial_Use) {
        if (DataSaver::TUtorial_Idx == 0) SetTutorial(0);
        else if (DataSaver::TUtorial_Idx == 1) SetTutorial(1);
    }
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_MainSound();
    Cross();
    SetTitleText();
    Ad_Dia_Active();
    Change_Select_Map_Image();
    CheckCreateRune();
    if (PopUp::_Inst) PopUp::_Inst->Loading_Pop_Off();
    SetGameMoney();
    // A rate-us asked for on the way out of a battle opens as the cover lifts.
    if (s_rate_us_due && RateUs_Pop) invoke("Show_Due_RateUs", PopUp::k_hide_delay);
}

void Game_Manager::on_destroy() {
    // After a newer hub has taken over, this one is destroyed while _Inst already points to its
    // successor, which must not be cleared.
    if (_Inst == this) _Inst = nullptr;
}

// The back key, on every screen while the hub lives: an open pop-up takes it first (the modal
// stack hands it to the top one, the quit pop-up's closes it); with none open it opens the quit
// pop-up, unless the loading cover is up.
void Game_Manager::update() {
    if (!rt().input().back_pressed()) return;
    // Under the loading cover nothing may open: the quit pop-up would wait, unseen, beneath it.
    if (PopUp::_Inst && PopUp::_Inst->shown()) return;
    if (shell::is_shown(Quit_Pop.get())) Quit_Pop_Off();
    else Quit_Pop_On();
}

// ---- layers

void Game_Manager::SetLayerState(GAME_LAYER layer) {
    UI_Game_Layer = layer;
    LayerState();
}

// The title layer shows both menu roots and every other layer hides both. The texts are refreshed
// only when the title is shown.
void Game_Manager::LayerState() {
    bool title = UI_Game_Layer == LAYER_TITLE;
    for (const ObjectRef* ref : {&UI_MainRoom, &UI_MainUI})
        if (pk::Object* o = ref->get()) o->set_active(title);
    if (title) SetTitleText();
}

void Game_Manager::UI_MainRoom_On() {
    for (const ObjectRef* ref : {&UI_MainRoom, &UI_MainUI})
        if (pk::Object* o = ref->get()) o->set_active(true);
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_MainSound();
}

void Game_Manager::UI_MainRoom_Off() {
    for (const ObjectRef* ref : {&UI_MainRoom, &UI_MainUI})
        if (pk::Object* o = ref->get()) o->set_active(false);
}

void Game_Manager::ChangeLayer() { start_sequence(change_layer()); }

// Waits for the end of the frame before showing the menu, so ChangeLayer itself returns with the
// menu unchanged.
pk::Seq Game_Manager::change_layer() {
    co_await pk::end_of_frame();
    UI_MainRoom_On();
}

// The cover goes up before the load is requested, so it hides the change of screen. Until the
// tutorial is done this leads to the tutorial screen, whatever world is selected.
void Game_Manager::IngameLayer_On() {
    Data_Manager* d = data();
    if (!d) return;
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_IngameSound();
    Loading_Pop_On();
    if (d->Tutorial_Use) {
        rt().load_screen(world_screen(d->SelectWorld));
    } else {
        DataSaver::Tutorial = true;
        rt().load_screen(k_tutorial_screen);
    }
}

// ---- texts

void Game_Manager::SetTitleText() {
    Data_Manager* d = data();
    if (!d) return;
    if (pk::Text* t = Tx_SelectWorld.get()) t->text = "world " + std::to_string(d->SelectWorld);
    const int maxima[] = {d->World_1_MaxStage, d->World_2_MaxStage, d->World_3_MaxStage, d->World_4_MaxStage};
    int* best = d->best_wave(d->SelectWorld, d->HardMode);
    if (!best) return;  // another world number leaves the best-stage text as it was
    // Indexing is valid only because the null check above has already turned away other world
    // numbers; keep that order. World 2 reads maxima[1]. Normal and hard mode share the same
    // maximum, and a best wave equal to it shows as cleared.
    const int max = maxima[d->SelectWorld - 1];
    if (pk::Text* t = Tx_BestStage.get()) t->text = *best == max ? "Clear World" : "STAGE " + std::to_string(*best);
}

void Game_Manager::Change_Select_Map_Image() {
    Data_Manager* d = data();
    if (!d) return;
    // Map pictures count from 0 and worlds from 1, so world 3 shows entry 2. A world without a
    // picture hides them all.
    for (size_t i = 0; i < Select_Map.size(); ++i)
        if (pk::Object* o = Select_Map[i].get()) o->set_active(int(i) + 1 == d->SelectWorld);
}

// Zero and negative values are printed plainly; only positive ones go through the grouping format.
std::string Game_Manager::currency_text(int value) {
    return value <= 0 ? std::to_string(value) : format_grouped(value);
}

void Game_Manager::SetGameMoney() {
    SetGameGold();
    SetGameDia();
}

void Game_Manager::SetGameGold() {
    // The hub lives on during battles, so a gold change there must not touch the main screen's
    // text. start writes both amounts when the main screen comes back.
    if (rt().current_screen() != k_main_screen || !data()) return;
    if (pk::Text* t = Tx_GameGold.get()) t->text = currency_text(data()->GameGold);
}

void Game_Manager::SetGameDia() {
    if (rt().current_screen() != k_main_screen || !data()) return;
    if (pk::Text* t = Tx_GameDia.get()) t->text = currency_text(data()->GameDia);
}

// ---- loading cover and battle exits

void Game_Manager::Loading_Pop_On() {
    if (PopUp::_Inst) PopUp::_Inst->Loading_Pop_On();
    cue(Effect1Cue::Sound_Fight);
}

void Game_Manager::Loading_Pop_Off() {
    if (PopUp::_Inst) PopUp::_Inst->Loading_Pop_Off();
}

void Game_Manager::RateUs_Pop_On() {
    pk::Object* pop = RateUs_Pop.get();
    // A pop-up opened now would be lost with the screen if a load is pending, so the request is
    // kept in a static flag. The next start finds it and calls this method again after the cover's
    // delay.
    if (!pop || rt().current_screen() != k_main_screen || rt().screen_load_pending()) {
        s_rate_us_due = true;  // the next main screen shows it
        return;
    }
    // Cleared before opening, or each later start would show the pop-up again.
    s_rate_us_due = false;
    cue(Effect1Cue::Sound_PopOn);
    shell::open_pop(pop);
}

void Game_Manager::RateUs_Pop_Off() { shell::close_pop(RateUs_Pop.get()); }

void Game_Manager::RateLink() { shell::open_link(rt().device(), StoreUrl); }

void Game_Manager::Show_Is() { AdCommunicator::Instance(rt()).showInterstitial([] {}); }

// ---- tutorial overlays

void Game_Manager::SetTutorial(int idx) {
    if (idx < 0 || idx >= int(Tutorials.size())) return;
    if (pk::Object* o = Tutorials[size_t(idx)].get()) o->set_active(true);
}

void Game_Manager::Tutorial_Off() {
    for (const ObjectRef& ref : Tutorials)
        if (pk::Object* o = ref.get()) o->set_active(false);
}

// The tutorial is marked done and saved before the main screen reloads, so the start that follows
// opens no overlay.
void Game_Manager::Tutorial_Skip() {
    Tutorial_Off();
    if (Data_Manager* d = data()) {
        d->Tutorial_Use = true;
        d->SaveTutorial();
    }
    Loading_Pop_On();
    rt().load_screen(k_main_screen);
}

void Game_Manager::Tutorial_Ability_Page() {
    Data_Manager* d = data();
    if (!d || d->Tutorial_Use) return;
    Tutorial_Off();
    // Exactly enough gold counts: with a price of 100, 100 gold moves on to overlay 2 and 99 does
    // not. Too little gold ends the tutorial for good, as the player could not carry out the next
    // step.
    if (d->GameGold >= d->Ability_Price) {
        SetTutorial(2);
        return;
    }
    d->Tutorial_Use = true;
    d->SaveTutorial();
    EmptyGold_Pop_On();
}

// ---- time and battle helpers

void Game_Manager::SlowTime() {
    // The hold is known by its reason text, and ReturnTime releases it by the same text, so the
    // two strings must match.
    hold_time("slow motion", k_slow_scale);
    invoke("ReturnTime", k_slow_seconds);
}

void Game_Manager::ReturnTime() { release_time("slow motion"); }

void Game_Manager::CheckCreateRune() {
    if (!DataSaver::CreateTimeRune) return;
    pk::log_chatter("create rune");
    if (Data_Manager* d = data())
        if (RuneInventoryHooks* inventory = d->rune_inventory.get()) inventory->CreateRune(DataSaver::TimeAtt_Rune);
    // Both values are reset so that one request makes one rune; otherwise the next start would
    // create it again. The end value stands for no rune.
    DataSaver::TimeAtt_Rune = static_cast<Rune_Type>(pk::k_rune_end);
    DataSaver::CreateTimeRune = false;
}

// The publisher chain: the promotion shows once its data has loaded, after the privacy window
// (which closes at once when already answered, and starts the session either way).
void Game_Manager::Cross() {
    publisher::CrossPromotion::addShowAdsToQueue();
    publisher::CrossPromotion::showPrivacyWindow(true);
}

void Game_Manager::CreateDice_On() {
    pk::Button* b = CreateDice.get();
    if (!b) return;
    // The sound plays only on the change from disabled to enabled, so repeated calls stay silent.
    if (!b->interactable) cue(Effect1Cue::Sound_DiceActive);
    b->interactable = true;
}

void Game_Manager::CreateDice_Off() {
    if (pk::Button* b = CreateDice.get()) b->interactable = false;
}

void Game_Manager::WaveCount_Text_On() {
    pk::Object* banner = WaveLevel_Text.get();
    if (!banner || !data()) return;
    cue(Effect1Cue::Sound_WaveStart);
    if (auto* t = banner->get_in_children<pk::Text>()) t->text = "WAVE " + std::to_string(data()->Wave_Level);
    banner->set_active(true);
    // The banner takes itself down through the named op, so callers only need to switch it on.
    invoke("WaveCount_Text_Off", k_banner_seconds);
}

void Game_Manager::WaveCount_Text_Off() { shell::hide_pop(WaveLevel_Text.get()); }

void Game_Manager::Initialize() {
    if (Data_Manager* d = data()) d->Initalize();
}

// ---- debug hooks

void Game_Manager::register_debug_ops() {
    op("zz", [this] { zz(); });
    // World 1 has no lock and gets no op. The names run from Test_2_Open to Test_4_Open2, where
    // the trailing 2 means hard mode, and `w` is captured by value so each op keeps its own world.
    for (int w = 2; w <= 4; ++w) {
        op("Test_" + std::to_string(w) + "_Open", [this, w] { Test_Open(w, false); });
        op("Test_" + std::to_string(w) + "_Open2", [this, w] { Test_Open(w, true); });
    }
    op("RV_Test", [this] { RV_Test(); });
    op("IS_Test", [this] { IS_Test(); });
    op("Testin", [this] { Testin(); });
}

void Game_Manager::zz() {
    if (Data_Manager* d = data()) {
        d->SetGameDia(1000);
        d->SetGameGold(10000);
    }
}

void Game_Manager::Test_Open(int world, bool hard) {
    Data_Manager* d = data();
    if (!d || world < 2 || world > 4) return;
    // The lock tables start at world 2, hence the index world - 2, which the range check above
    // keeps within 0 to 2. World 3 in hard mode sets Hard_WorldLock_3; true means open.
    bool* normal[] = {&d->WorldLock_2, &d->WorldLock_3, &d->WorldLock_4};
    bool* hard_locks[] = {&d->Hard_WorldLock_2, &d->Hard_WorldLock_3, &d->Hard_WorldLock_4};
    d->SelectWorld = world;
    *(hard ? hard_locks : normal)[world - 2] = true;
    d->SaveWorldLock();
    d->SaveSeletWorld();
    SetTitleText();
    Change_Select_Map_Image();
}

// The callback ignores the outcome, so this plays a video without granting anything.
void Game_Manager::RV_Test() { AdCommunicator::Instance(rt()).showVideo([](bool) {}); }

void Game_Manager::IS_Test() { AdCommunicator::Instance(rt()).showInterstitial([] {}); }

void Game_Manager::Testin() { pk::log_chatter("test in"); }

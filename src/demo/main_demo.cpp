/*
 * Stages named views of the main screen by driving its real pop-ups, pages and record.
 * prepare_main_demo looks a name up in the demos table and creates a MainDemo driver holding a
 * copy of that entry's action. The driver waits until the Game_Manager and Data_Manager instances
 * exist and its start time has passed, then runs the action once. Actions change the live record
 * first and then call the page or pop-up that shows it, so the order inside each one matters.
 */
#include "demo/main_demo.h"

#include <chrono>
#include <functional>
#include <utility>

#include "data/data_manager.h"
#include "data/screen_index.h"
#include "meta/ability_ctr.h"
#include "meta/shop_page.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "shell/game_manager.h"
#include "shell/main_layer.h"
#include "shell/main_title.h"

namespace scenes {
namespace {

using Action = std::function<void(pk::Runtime&, Game_Manager&, Data_Manager&)>;

// Finds the layer by object name at each call; null when there is no "Body" object or it carries
// no MainLayer.
MainLayer* row(pk::Runtime& rt) {
    pk::Object* body = rt.find("Body");
    return body ? body->get<MainLayer>() : nullptr;
}

// Progress as a player who has played a while has it: tutorial done, worlds 2 and 3 open. Only
// this session's record changes (nothing is stored), and the title page is refreshed by hand.
void seasoned(pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
    d.Tutorial_Use = true;
    d.WorldLock_2 = d.WorldLock_3 = true;
    d.World_1_Best = 30;
    d.World_2_Best = 17;
    d.GameGold = 123456;
    d.GameDia = 480;
    // The record is fully written by now, so whatever these refresh calls read from it is already
    // the new value.
    h.SetGameMoney();
    h.SetTitleText();
    h.Tutorial_Off();
    if (Main_Title* title = h.title.get()) title->start();  // the mode switch is offered now
    (void)rt;
}

// A box opened with chosen draws (the grade's roll, then the type), for a reveal of each grade.
Action box_of_grade(bool premium, double roll, double type) {
    // Captured by value: the action is kept in the static table long after box_of_grade has
    // returned.
    return [=](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
        // The scripted numbers are handed out in order, so the source is replaced just before the
        // box opens. Any other draw made in between would take the grade's roll and shift the
        // type.
        rt.set_random(std::make_unique<pk::ScriptedRandom>(std::initializer_list<double>{roll, type}));
        d.NormalFree = false;
        // Both currencies are topped up because the one helper serves the gold box and the gem
        // box.
        d.GameGold = 9000;
        d.GameDia = 500;
        premium ? h.PrimiumBox_Pop_On() : h.NormalBox_Pop_On();
    };
}

// A level-up bought on the ability page: the roulette runs 2 s, then the pop-up shows.
void ability_pick(pk::Runtime& rt, Game_Manager&, Data_Manager& d) {
    // Two entries share this action, main-ability-roulette and main-ability-pop. They differ only
    // in when the screen is looked at: the driver starts the pick at about 2.3 s, so the roulette
    // turns until about 4.3 s and the pop-up follows.
    d.GameGold = 5000;
    row(rt)->Ability_Layer_Bttn();
    if (pk::Object* page = rt.find("Ability_Page"))
        if (auto* ctr = page->get<Ability_Ctr>()) ctr->StartRanPick();
}

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. The order here is the order in which main_demo_names lists them, and lookup takes the
// first match, so a repeated name would hide the later entry.
const std::vector<std::pair<std::string, Action>>& demos() {
    static const std::vector<std::pair<std::string, Action>> list = {
        {"main", [](pk::Runtime&, Game_Manager&, Data_Manager&) {}},
        {"main-seasoned", seasoned},
        {"main-hard", [](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
             seasoned(rt, h, d);
             // ModeChange comes after seasoned, which opens the progress that makes the title page
             // offer the switch.
             if (Main_Title* title = h.title.get()) title->ModeChange();
         }},
        {"main-shop", [](pk::Runtime& rt, Game_Manager&, Data_Manager&) { row(rt)->Shop_Layer_Bttn(); }},
        {"main-shop-last", [](pk::Runtime& rt, Game_Manager&, Data_Manager& d) {  // the longest package line
             // The index is set before Check_Package_Idx so that the page picks it up, and the
             // shop is brought into view last.
             d.Package_Idx = 6;
             if (pk::Object* page = rt.find("Shop_Page"))
                 if (auto* shop = page->get<Shop_Page>()) shop->Check_Package_Idx();
             row(rt)->Shop_Layer_Bttn();
         }},
        {"main-rune", [](pk::Runtime& rt, Game_Manager&, Data_Manager&) { row(rt)->Rune_Layer_Bttn(); }},
        {"main-ability", [](pk::Runtime& rt, Game_Manager&, Data_Manager&) { row(rt)->Ability_Layer_Bttn(); }},
        {"main-settings", [](pk::Runtime& rt, Game_Manager&, Data_Manager&) { row(rt)->Setting_Layer_Bttn(); }},
        {"main-map", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.WorldMap_Pop_On(); }},
        {"main-map-open", [](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
             seasoned(rt, h, d);
             h.WorldMap_Pop_On();
         }},
        {"main-bonus-timer", [](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
             d.BonuseStage = false;
             // Backdated on the runtime's own clock, not the system's, so the elapsed time is 80
             // minutes whatever clock the run uses. It has to be in place before start() sets up
             // the button.
             d.BonusStageTime = rt.clock().now() - std::chrono::minutes(80);
             if (Main_Title* title = h.title.get()) title->start();  // the button as a locked start has it
         }},
        {"main-ad", [](pk::Runtime&, Game_Manager& h, Data_Manager&) {
             if (pk::Object* ad = h.Ad_Bttn.get()) ad->set_active(true);
         }},
        {"main-rate", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.RateUs_Pop_On(); }},
        {"main-quit", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.Quit_Pop_On(); }},
        {"main-box-normal", [](pk::Runtime&, Game_Manager& h, Data_Manager& d) {
             // Unlike the box_of_grade entries, this one leaves the random source alone, so the
             // rune shown depends on the runtime's generator.
             d.NormalFree = false;
             d.GameGold = 9000;
             h.NormalBox_Pop_On();
         }},
        {"main-box-premium", [](pk::Runtime&, Game_Manager& h, Data_Manager& d) {
             d.GameDia = 500;
             h.PrimiumBox_Pop_On();
         }},
        {"main-box-premium-key", [](pk::Runtime&, Game_Manager& h, Data_Manager& d) {  // no "Again" after a key
             d.PrimiumKey = 1;
             h.PrimiumBox_Pop_On();
         }},
        {"main-box-info", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.BoxInfo_Pop_On(); }},
        {"main-box-normal-0", box_of_grade(false, 10, 3)},
        {"main-box-normal-1", box_of_grade(false, 60, 9)},
        {"main-box-normal-2", box_of_grade(false, 99, 14)},
        {"main-box-premium-3", box_of_grade(true, 96, 18)},
        {"main-box-premium-4", box_of_grade(true, 99, 26)},
        {"main-buy-check", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.Buy_Check_Pop_On(3); }},
        {"main-package", [](pk::Runtime& rt, Game_Manager&, Data_Manager& d) {
             // The last package of the ladder: two epic runes in the card reveal.
             d.Package_Idx = 6;
             if (pk::Object* page = rt.find("Shop_Page"))
                 if (auto* shop = page->get<Shop_Page>()) shop->Package_Bttn(5);
         }},
        {"main-ability-roulette", ability_pick},
        // Every ability owned and the top right one explained: the bubble nearest an edge and the banner.
        {"main-ability-bubble", [](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
             seasoned(rt, h, d);
             // Here true stands for an owned ability, despite the array's name. The flags are
             // filled before the page opens so that it shows them.
             d.Ability_Lock.fill(true);
             row(rt)->Ability_Layer_Bttn();
             if (pk::Object* page = rt.find("Ability_Page"))
                 if (auto* ctr = page->get<Ability_Ctr>()) ctr->Select_Explantion(2);
         }},
        {"main-ability-bubble-left", [](pk::Runtime& rt, Game_Manager& h, Data_Manager& d) {
             seasoned(rt, h, d);
             d.Ability_Lock.fill(true);
             row(rt)->Ability_Layer_Bttn();
             // The same set-up as main-ability-bubble with another ability, 9 instead of 2, to
             // check the bubble at the opposite edge.
             if (pk::Object* page = rt.find("Ability_Page"))
                 if (auto* ctr = page->get<Ability_Ctr>()) ctr->Select_Explantion(9);
         }},
        {"main-ability-pop", ability_pick},
        {"main-rune-detail", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.RuneDetail_Pop_On(static_cast<Rune_Type>(0), 0); }},
        {"main-rune-info", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.Runeinfo_Pop_On(static_cast<Rune_Type>(0)); }},
        {"main-toast-gold", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.EmptyGold_Pop_On(); }},
        {"main-toast-dia", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.EmptyDia_Pop_On(); }},
        {"main-toast-video", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.RVFail_Pop_On(); }},
        {"main-toast-loading", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.LoadingAdsPop_On(); }},
        {"main-loading", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.Loading_Pop_On(); }},
        {"main-coins", [](pk::Runtime&, Game_Manager& h, Data_Manager&) {
             if (Main_Title* title = h.title.get()) title->StartCoin_Bazier();
         }},
        {"main-wave-banner", [](pk::Runtime&, Game_Manager& h, Data_Manager&) { h.WaveCount_Text_On(); }},
    };
    return list;
}

// Persistent, so it outlives the start-up; acts once, after the loading cover has lifted.
class MainDemo : public pk::Component {
public:
    Action action;
    // Seconds of unscaled time, so a changed game speed does not move the moment. It has to stay
    // later than the loading cover, or the view is staged underneath it.
    double at = 2.3;

    void update() override {
        Game_Manager* hub = Game_Manager::_Inst;
        Data_Manager* d = Data_Manager::_Inst;
        // While either manager is missing the driver simply tries again on the next frame, so it
        // can be created before the main screen is loaded.
        if (m_done || !hub || !d || rt().time().unscaled_time < at) return;
        // Marked done before the action runs, so the action cannot be started a second time, even
        // if it throws.
        m_done = true;
        action(rt(), *hub, *d);
    }

private:
    bool m_done = false;
};

}  // namespace

std::vector<std::string> main_demo_names() {
    std::vector<std::string> names;
    for (const auto& [name, action] : demos()) names.push_back(name);
    return names;
}

// Returns the screen to boot, or -1 for an unknown name, in which case no driver is created. Names
// have to match exactly.
int prepare_main_demo(pk::Runtime& rt, std::string_view name) {
    for (const auto& [demo, action] : demos()) {
        if (demo != name) continue;
        pk::Object& driver = rt.create("MainDemo");
        driver.persistent = true;
        // Only the reference to the table entry is captured; the assignment gives the component
        // its own copy of the action.
        driver.add<MainDemo>([&act = action](MainDemo& m) { m.action = act; });
        return k_main_screen;
    }
    return -1;
}

}  // namespace scenes

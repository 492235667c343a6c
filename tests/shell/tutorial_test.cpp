// The first-run tutorial played as a new player plays it: from the start-up screen on a fresh
// store, pressing (through the real pointer path) whatever the shown overlay points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "attacks/skill_ctr.h"
#include "attacks/vertical_bar.h"
#include "attacks/skill_ctr.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/script_player.h"
#include "platform/social_sdk.h"
#include "shell/tutorial_manager.h"
#include "support/battle_fixture.h"
#include "support/main_fixture.h"
#include "support/temp_dir.h"

namespace {

using pk_test::MainFixture;

// One tutorial step as the player sees it. The screen is part of it because the main screen and
// the battle both have overlays called Tutorial_0 and Tutorial_1. The defaulted comparison lets
// whole sequences be checked with one EXPECT_EQ.
struct Shown {
    int screen;
    std::string overlay, target;
    bool operator==(const Shown&) const = default;
};

// Found by the test library through the type's own namespace, so a failed comparison prints
// readable steps.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.screen << " " << s.overlay << " -> " << s.target << "}";
}

// The overlay on show and what it points at.
std::optional<Shown> shown_overlay(MainFixture& main) {
    std::optional<Shown> found;
    // Walks the object tree with an explicit stack, starting from the roots, and stops at the
    // first active hint.
    std::vector<pk::Object*> stack(main.rt().roots().begin(), main.rt().roots().end());
    while (!stack.empty() && !found) {
        pk::Object* o = stack.back();
        stack.pop_back();
        // A hint under an inactive parent does not count, as the check covers the whole chain of
        // parents.
        if (const auto* hint = o->get<Tutorial_Hint>(); hint && o->active_in_hierarchy())
            found = Shown{main.rt().current_screen(), o->name, hint->Target};
        for (pk::Object* c : o->children()) stack.push_back(c);
    }
    return found;
}

// Stricter than being visible: the name must be among the buttons the runtime would accept a press
// on at this moment.
bool pressable(MainFixture& main, const std::string& name) {
    const auto names = pk::pressable_buttons(main.rt());
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The list of events belongs to the process and not to a fixture, so the tests take a count first
// and compare against it.
int events(const std::string& name) {
    const auto& all = pk::tracked_events();
    return int(std::count(all.begin(), all.end(), name));
}

// Gives null outside a battle and before the monster controller exists, so it can be asked on any
// screen.
pk::Object* tutorial_monster() {
    Ingame_Manager* m = Ingame_Manager::_Inst;
    return m && m->Monster_Ctr ? m->Monster_Ctr->Tutorial_Monster : nullptr;
}

// What the battle looked like while it was played.
struct BattleLog {
    int shots = 0;
    // The last reading taken while the monster existed; it keeps its value after the battle screen
    // is gone.
    float monster_hp_lost = 0;
    bool wind_die_level_2 = false;  // after the merge, in slot 11, slot 9 empty
    bool spend_reachable = false;   // a gold-spending page or the bonus stage was pressable
};

// Presses what each shown overlay points at until `done`; returns what was shown, in order.
std::vector<Shown> play_pointed(MainFixture& main, BattleLog& log, const std::function<bool()>& done) {
    std::vector<Shown> seen;
    float start_hp = 0;
    for (int guard = 0; guard < 400; ++guard) {
        main.run(0.25f);
        if (done()) break;
        if (Ingame_Manager* m = Ingame_Manager::_Inst; m && m->Skill_Ctr && !m->Skill_Ctr->launch_listener) {
            m->Skill_Ctr->launch_listener = [&log](int, int) { ++log.shots; };
            if (pk::Object* t = tutorial_monster()) start_hp = t->get<Monster>()->_Hp;
        }
        if (pk::Object* t = tutorial_monster()) log.monster_hp_lost = start_hp - t->get<Monster>()->_Hp;
        std::optional<Shown> now = shown_overlay(main);
        // The merge is a drag of the pointed die onto its twin, as a finger makes it.
        const bool merge = now && now->target == "Borad_9" && main.visible("Borad_9") && !main.visible("Loding_Pop");
        if (!now || (!merge && !pressable(main, now->target))) continue;  // a sweep, a page move or the cover
        if (main.rt().current_screen() == k_main_screen)
            for (const char* tile : {"Shop_Bttn", "Rune_Bttn", "Setting_Bttn", "Bonus_Bttn"})
                log.spend_reachable = log.spend_reachable || pressable(main, tile);
        seen.push_back(*now);
        if (!merge) {
            main.press(now->target);
        } else {
            main.drag(main.centre_of("Borad_9"), main.centre_of("Borad_11"));
            main.run(0.1f);
            const Board* merged = main.find("Borad_11")->get<Board>();
            log.wind_die_level_2 = merged->Use && merged->Skill_Element == SKILL_WIND && merged->Level == 2 &&
                                   !main.visible("Borad_9");
        }
    }
    return seen;
}

// The record does not exist until a screen creates it, so a null pointer reads as not done.
bool tutorial_done() { return Data_Manager::_Inst && Data_Manager::_Inst->Tutorial_Use; }

// Tutorial_0 appears twice because the same overlay asks for both dice; the merge comes only after
// the second.
const std::vector<Shown> k_battle_steps = {
    {k_tutorial_screen, "Tutorial_0", "CreateDice"},
    {k_tutorial_screen, "Tutorial_0", "CreateDice"},
    {k_tutorial_screen, "Tutorial_1", "Borad_9"},
};

// Six steps in all: one on the main screen, three in the battle, then two back on the main screen.
// Tests that stop early compare against a prefix of this list.
std::vector<Shown> whole_chain() {
    std::vector<Shown> v{{k_main_screen, "Tutorial_0", "Play_Bttn"}};
    v.insert(v.end(), k_battle_steps.begin(), k_battle_steps.end());
    v.push_back({k_main_screen, "Tutorial_1", "Ability_Bttn"});
    v.push_back({k_main_screen, "Tutorial_2", "Btn_Ability_Levelup"});
    return v;
}

// Called both right after the tutorial ends and after a restart: no overlay is left and each tile
// checked here answers again.
void expect_finished_state(MainFixture& main) {
    EXPECT_FALSE(shown_overlay(main).has_value());
    for (const char* tile : {"Shop_Bttn", "Rune_Bttn", "Title_Bttn", "Ability_Bttn", "Setting_Bttn"})
        EXPECT_TRUE(main.find(tile)->get<pk::Button>()->interactable) << tile;
    EXPECT_TRUE(main.find("Bonus_Bttn")->get<pk::Button>()->enabled());
}

}  // namespace

TEST(FirstRun, PressingWhatTheOverlaysPointAtPlaysTheWholeTutorialAndReportsItOnce) {
    pk_test::TempDir dir;
    const int before = events("Tutorial_Complete");
    {
        // With tutorial_done false the fixture writes nothing into the store, so it starts as a
        // new player's would.
        MainFixture main({.store = dir / "prefs.db", .tutorial_done = false});
        BattleLog log;
        const auto seen = play_pointed(main, log, [] { return tutorial_done(); });
        EXPECT_EQ(seen, whole_chain());
        EXPECT_TRUE(log.wind_die_level_2);
        EXPECT_GT(log.shots, 0);             // the dice fired at the tutorial monster
        EXPECT_EQ(log.monster_hp_lost, 0);   // and it took no damage
        EXPECT_FALSE(log.spend_reachable);   // nothing could spend the first level-up's gold
        EXPECT_EQ(main.rt().prefs().get_bool("Tutorial", false), true);
        EXPECT_EQ(events("Tutorial_Complete"), before + 1);
        main.run(3);  // the roulette and the level-up pop-up
        main.press("Ability_Pop_Close_Bttn");
        main.run(1);
        expect_finished_state(main);
        // Counted again after the pop-up has closed, to show that closing it does not report the
        // event a second time.
        EXPECT_EQ(events("Tutorial_Complete"), before + 1);
    }
    // The next start: no overlay, and Play opens world 1.
    MainFixture again({.store = dir / "prefs.db", .tutorial_done = false});
    // The fixture was again told that the tutorial is not done, so the finished state seen here
    // can only come from the store.
    again.settle();
    expect_finished_state(again);
    again.press("Play_Bttn");
    again.step(2);
    EXPECT_EQ(again.rt().current_screen(), k_world_screen_first);
    EXPECT_EQ(events("Tutorial_Complete"), before + 1);
}

TEST(FirstRun, ARestartBetweenTheBattleAndThePickShowsOverlayZeroAndTheTutorialStillFinishes) {
    pk_test::TempDir dir;
    const int before = events("Tutorial_Complete");
    {
        MainFixture main({.store = dir / "prefs.db", .tutorial_done = false});
        BattleLog log;
        // Stops as soon as the main screen shows its second overlay, with that overlay not yet
        // pressed.
        const auto seen = play_pointed(main, log, [&main] {
            auto s = shown_overlay(main);
            return s && s->overlay == "Tutorial_1" && s->screen == k_main_screen;
        });
        // Play_Bttn and the three battle steps.
        EXPECT_EQ(seen.size(), 4u);
    }
    MainFixture main({.store = dir / "prefs.db", .tutorial_done = false});  // the run-time index is 0 again
    BattleLog log;
    const auto seen = play_pointed(main, log, [] { return tutorial_done(); });
    // The battle is played again from the start, as the place reached within the tutorial is not
    // kept in the store.
    EXPECT_EQ(seen, whole_chain());
    EXPECT_EQ(events("Tutorial_Complete"), before + 1);
}

// Every case plays up to its overlay, presses the skip there, and must end on the main screen with
// the tutorial stored but no event sent.
TEST(FirstRun, EachSkipStoresTheTutorialWithoutTheEvent) {
    struct Case {
        int screen;
        const char* overlay;  // the skip is pressed while this one shows
    };
    for (const Case c : {Case{k_main_screen, "Tutorial_0"}, Case{k_tutorial_screen, "Tutorial_0"},
                         Case{k_tutorial_screen, "Tutorial_1"}, Case{k_main_screen, "Tutorial_2"}}) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + c.overlay);
        pk_test::TempDir dir;
        const int before = events("Tutorial_Complete");
        MainFixture main({.store = dir / "prefs.db", .tutorial_done = false});
        BattleLog log;
        play_pointed(main, log, [&] {
            auto s = shown_overlay(main);
            // The overlay can be showing while the skip cannot yet be pressed, for example under
            // the loading cover, so both are awaited.
            return s && s->screen == c.screen && s->overlay == c.overlay && pressable(main, "Tutorial_Skip");
        });
        main.press("Tutorial_Skip");
        main.run(0.5f);
        EXPECT_EQ(main.rt().current_screen(), k_main_screen);
        // A skip in the battle reloads the main screen, so its cover has to lift before the tiles
        // are checked.
        main.settle();
        EXPECT_TRUE(tutorial_done());
        EXPECT_EQ(main.rt().prefs().get_bool("Tutorial", false), true);
        EXPECT_EQ(events("Tutorial_Complete"), before);
        expect_finished_state(main);
    }
}

TEST(FirstRun, APurseShortOfTheFirstLevelUpEndsTheTutorialInsteadOfStrandingIt) {
    pk_test::TempDir dir;
    {
        // Opened in its own scope so the store is closed again before the fixture opens the same
        // file.
        auto store = pk::open_sqlite_prefs(dir / "prefs.db");
        store.prefs->set_int("GameGold", 300);  // an older save: the tutorial not done, gold spent
    }
    const int before = events("Tutorial_Complete");
    MainFixture main({.store = dir / "prefs.db", .tutorial_done = false});
    BattleLog log;
    // Ends once the Ability page is the current one, which is just after Ability_Bttn was recorded
    // and pressed.
    const auto seen = play_pointed(main, log, [&main] {
        return main.rt().current_screen() == k_main_screen && main.layer()._State == Layer_Ability;
    });
    auto want = whole_chain();
    // The level-up button is never pointed at, because 300 gold does not cover it.
    want.pop_back();
    EXPECT_EQ(seen, want);
    main.run(0.6f);
    EXPECT_TRUE(tutorial_done());
    EXPECT_EQ(main.rt().prefs().get_bool("Tutorial", false), true);
    EXPECT_TRUE(main.visible("EmptyGold_Pop"));
    EXPECT_EQ(events("Tutorial_Complete"), before);
    // Ending the tutorial this way neither takes gold nor tops it up.
    EXPECT_EQ(main.record().GameGold, 300);
    expect_finished_state(main);
    // Play_Bttn belongs to the title page, so the test goes back there from the Ability page
    // first.
    main.press("Title_Bttn");
    main.run(0.6f);
    main.press("Play_Bttn");  // battles now pay gold: world 1, not the tutorial again
    main.step(2);
    EXPECT_EQ(main.rt().current_screen(), k_world_screen_first);
}

// ---- the tutorial battle on its own

namespace {

// Counts the slots in use, so a merge shows as one die fewer.
int dice_in_use(pk_test::BattleFixture& f) {
    int n = 0;
    for (const Board* b : f.battle().Board_Ctr->Borad_List) n += b->Use ? 1 : 0;
    return n;
}

// The bar's object is active while a sweep runs, and Tutorialcount goes up as the sweeps finish;
// the test below relies on both.
Vertical_Bar& bar(pk_test::BattleFixture& f) { return *f.battle().Vertical_Bar->get<Vertical_Bar>(); }

}  // namespace

TEST(TutorialBattle, PauseDoesNothingAndAThirdCreatePressPlacesNothingAndStartsNoSweep) {
    auto f = pk_test::BattleFixture::tutorial();
    f.run(2.5f);
    f.press("Pause_Pop_On");
    f.rt().input().background();
    f.step();
    EXPECT_FALSE(f.visible("Pause_Pop"));
    EXPECT_EQ(f.rt().time_scale(), 1);

    for (int die = 1; die <= 2; ++die) {
        f.press("CreateBoard");
        EXPECT_EQ(dice_in_use(f), die);
        ASSERT_TRUE(f.run_until([&] { return bar(f).Tutorialcount == die; }, 10));
    }
    EXPECT_TRUE(f.visible("Tutorial_1"));
    f.press("CreateBoard");  // as if the button were pressable again
    f.step(5);
    EXPECT_EQ(dice_in_use(f), 2);
    EXPECT_FALSE(bar(f).object().active_self());
    EXPECT_EQ(bar(f).Tutorialcount, 2);
    EXPECT_FALSE(f.battle().Tutorial_Touch);
    EXPECT_TRUE(f.visible("Tutorial_1"));  // the merge is still what comes next

    // A drop beside the twin puts the die back and keeps the hint up; onto the twin it merges
    // into a level-2 wind die and starts the last sweep.
    auto drag = [&f](pk::Vec2 from, pk::Vec2 to) {
        f.rt().input().pointer_down(from);
        f.step();
        for (int i = 1; i <= 12; ++i) {
            f.rt().input().pointer_drag(from + (to - from) * (float(i) / 12));
            f.step();
        }
        f.rt().input().pointer_up(to);
        f.step();
    };
    const pk::Vec2 slot_9{-146, -360}, slot_11{146, -360}, empty{-146, -214};
    // A tap is no merge: the tutorial teaches the drag that battles need.
    f.rt().input().pointer_down(slot_9);
    f.step();
    f.rt().input().pointer_up(slot_9);
    f.run(0.6f);
    EXPECT_EQ(dice_in_use(f), 2) << "a tap merged the dice";
    EXPECT_TRUE(f.visible("Tutorial_1"));
    drag(slot_9, empty);
    f.run(0.6f);
    EXPECT_EQ(dice_in_use(f), 2);
    EXPECT_TRUE(f.visible("Tutorial_1"));
    drag(slot_9, slot_11);
    const Board& merged = *f.battle().Board_Ctr->Borad_List[11];
    EXPECT_EQ(dice_in_use(f), 1);
    EXPECT_EQ(merged.Skill_Element, SKILL_WIND);
    EXPECT_EQ(merged.Level, 2);
    EXPECT_FALSE(f.visible("Tutorial_1"));
    EXPECT_TRUE(bar(f).object().active_self());
    EXPECT_TRUE(f.run_until([] { return DataSaver::TUtorial_Idx == 1; }, 10));  // and leaves for the main screen
    DataSaver::TUtorial_Idx = 0;
}

// The title page, the world map and the settings page on the real main screen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "audio/sound_managers.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "shell/links.h"
#include "shell/main_title.h"
#include "support/main_fixture.h"
#include "support/temp_dir.h"

using pk_test::MainFixture;
using namespace std::chrono;

// The clock is worked out from the elapsed time alone, so it is tested without a screen.
TEST(BonusClock, CountsDownSixHoursAndNeverLeavesItsRange) {
    struct Case {
        seconds elapsed;
        const char* text;
        bool open;
    };
    // The text shows the whole minutes left, less one: after 1 h 20 min it is 360 - 80 - 1 = 279
    // minutes, so "04h : 39m". That is why it starts at 05h : 59m and shows zero through the whole
    // last minute while the stage is still locked.
    const Case cases[] = {
        {seconds{0}, "05h : 59m", false},        {hours{1} + minutes{20}, "04h : 39m", false},
        {hours{5} + minutes{59}, "00h : 00m", false}, {hours{5} + minutes{59} + seconds{59}, "00h : 00m", false},
        {hours{6}, "Bonus Stage", true},         {hours{30}, "Bonus Stage", true},
        {-hours{3} - minutes{20}, "05h : 59m", false},  // a clock set back: locked, in range
    };
    for (const Case& c : cases) {
        Main_Title::BonusClock clock = Main_Title::bonus_clock(c.elapsed);
        EXPECT_EQ(clock.text, c.text) << c.elapsed.count();
        EXPECT_EQ(clock.open, c.open) << c.elapsed.count();
    }
}

TEST(TitlePage, BonusStageOpensSixHoursAfterItsStartTime) {
    MainFixture main;
    main.settle();
    Data_Manager& d = main.record();
    // The time is cut to whole seconds, and the game's clock is pinned to it so that the test
    // moves it by hand instead of waiting.
    const auto now = floor<seconds>(system_clock::now());
    main.rt().clock().set(now);
    d.BonuseStage = false;
    // 359 of the 360 minutes have passed, so the text already reads zero while one minute is still
    // missing. A press must be refused here, which shows that the text alone doesn't open the
    // stage.
    d.BonusStageTime = now - hours{5} - minutes{59};
    main.run(0.1f);
    EXPECT_EQ(main.text("Tx_BonusTime"), "00h : 00m");
    main.press("Bonus_Bttn");
    EXPECT_EQ(main.rt().current_screen(), k_main_screen);  // still locked
    // This completes the six hours. The page has to run once more before it notices, sets the flag
    // and changes the text.
    main.rt().clock().advance(minutes{1});
    main.run(0.1f);
    EXPECT_TRUE(d.BonuseStage);
    EXPECT_EQ(main.text("Tx_BonusTime"), "Bonus Stage");
    main.press("Bonus_Bttn");
    main.step();
    EXPECT_EQ(main.rt().current_screen(), k_bonus_screen);
    EXPECT_TRUE(DataSaver::BonusStage);
}

TEST(TitlePage, ModeSwitchFlipsModeSelectsWorldOneAndSaves) {
    MainFixture main;
    main.settle();
    Data_Manager& d = main.record();
    EXPECT_FALSE(main.visible("Mode"));  // offered once normal world 3 is open
    // True means open. Writing the flags directly doesn't bring up the switch, so it is activated
    // by hand below.
    d.WorldLock_2 = d.WorldLock_3 = true;
    // Starting from world 3 makes the fall back to world 1 visible; from world 1 it could not be
    // told apart from no change.
    d.SelectWorld = 3;
    main.find("Mode")->set_active(true);
    main.press("Mode");
    EXPECT_TRUE(d.HardMode);
    EXPECT_EQ(d.SelectWorld, 1);
    // The defaults given here and below differ from the expected values, so the checks pass only
    // if the switch really stored both.
    EXPECT_TRUE(main.rt().prefs().get_bool("HardMode", false));
    EXPECT_EQ(main.rt().prefs().get_int("Selectworld", 0), 1);
    EXPECT_EQ(main.text("Tx_SelectWorld"), "world 1");
    EXPECT_TRUE(main.visible("HardMode"));
    EXPECT_FALSE(main.visible("NormalMode"));
    EXPECT_TRUE(main.visible("Select_Map_1"));
    main.press("Mode");
    EXPECT_FALSE(d.HardMode);
    EXPECT_TRUE(main.visible("NormalMode"));
}

// Each mode has its own set of flags, and the current mode decides which set guards the map. A
// press on a locked world closes the map but selects nothing.
TEST(WorldMap, LocksFollowTheModeAndALockedWorldKeepsTheSelection) {
    struct Case {
        bool hard;
        bool normal_2, hard_2;
        int pressed;
        int selected;
    };
    const Case cases[] = {
        {false, true, false, 2, 2},  // open in normal mode
        {true, true, false, 2, 1},   // open only in normal mode: hard keeps world 1
        {true, false, true, 2, 2},
        {false, false, false, 2, 1},
        {true, false, false, 1, 1},  // world 1 is always open
    };
    for (const Case& c : cases) {
        // Each row starts with world 1 selected, so a refused press on world 2 has to end with 1.
        MainFixture main;
        main.settle();
        Data_Manager& d = main.record();
        // Mode and flags are set before the map opens, so that the locks it shows can follow them.
        d.HardMode = c.hard;
        d.WorldLock_2 = c.normal_2;
        d.Hard_WorldLock_2 = c.hard_2;
        main.press("WorldMap_Bttn");
        main.run(0.3f);
        // The flag is true for an open world, so the lock picture shows when it is false. World 3
        // is never opened in this table and stays locked in each row.
        EXPECT_EQ(main.visible("Lock_World2"), !(c.hard ? c.hard_2 : c.normal_2));
        EXPECT_TRUE(main.visible("Lock_World3"));
        main.press("World_" + std::to_string(c.pressed) + "_Bttn");
        main.run(0.3f);
        EXPECT_FALSE(main.visible("WorldMap_Pop")) << "the map closes either way";
        EXPECT_EQ(d.SelectWorld, c.selected);
        // After a refused press the store must still hold 1, not the default of 0 that stands for
        // a missing entry.
        EXPECT_EQ(main.rt().prefs().get_int("Selectworld", 0), c.selected);
        EXPECT_EQ(main.text("Tx_SelectWorld"), "world " + std::to_string(c.selected));
        EXPECT_TRUE(main.visible("Select_Map_" + std::to_string(c.selected)));
    }
}

TEST(SettingsPage, SoundSwitchMutesAllThreePlayersAndSurvivesARestart) {
    pk_test::TempDir dir;
    {
        // The block ends this game before the next one opens the same file, which makes the second
        // fixture a real restart.
        MainFixture main({.store = dir / "prefs.sqlite3"});
        main.settle();
        main.press("Setting_Bttn");
        main.run(0.6f);
        main.press("Sound_Bttn");
        EXPECT_FALSE(main.record().Sound);
        // The element type is spelled out because the three players are of different classes and a
        // bare list of their pointers would have no common type.
        for (SoundPlayerBase* p : std::initializer_list<SoundPlayerBase*>{BGM_Manger::_Inst, EffectSound_1_Manager::_Inst,
                                                                          EffectSound_2_Manager::_Inst})
            EXPECT_TRUE(p->_Source->mute);
        EXPECT_EQ(main.find("Sound_Icon")->get<pk::Image>()->sprite, pk::sprite_id("icon_sound_off"));
    }
    MainFixture main({.store = dir / "prefs.sqlite3"});
    main.settle();
    // Nothing has been pressed in this session yet, so the switch, its picture and the muted
    // player can only come from the store.
    EXPECT_FALSE(main.record().Sound);
    EXPECT_EQ(main.find("Sound_Check")->get<pk::Image>()->sprite, pk::sprite_id("icon_close"));
    EXPECT_TRUE(BGM_Manger::_Inst->_Source->mute);
    main.press("Setting_Bttn");
    main.run(0.6f);
    main.press("Sound_Bttn");
    EXPECT_TRUE(main.record().Sound);
    EXPECT_FALSE(EffectSound_1_Manager::_Inst->_Source->mute);
}

TEST(SettingsPage, LinksOpenOnlyWebAddresses) {
    MainFixture main;
    main.settle();
    main.press("Setting_Bttn");
    main.run(0.6f);
    for (const char* b : {"Social_Bttn", "Video_Bttn", "Games_Bttn"}) main.press(b);
    const shell::LinkSettings& links = shell::link_settings();
    // The whole list is compared, so the order of the presses counts and no further address may
    // have been opened.
    EXPECT_EQ(main.rt().device().opened_urls, (std::vector<std::string>{links.social, links.video, links.games}));

    const std::pair<const char*, bool> addresses[] = {
        {"https://example.com/a", true}, {"HTTP://example.com", true}, {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
        {"https://", false},             {"https://a.example/ b", false}, {"steam://run/1", false}, {"", false}};
    for (auto [url, ok] : addresses) EXPECT_EQ(shell::is_web_address(url), ok) << url;
    // A refused address must not reach the device at all, so the number of opened addresses has to
    // stay the same.
    const size_t before = main.rt().device().opened_urls.size();
    EXPECT_FALSE(shell::open_link(main.rt().device(), "file:///etc/passwd"));
    EXPECT_EQ(main.rt().device().opened_urls.size(), before);
}

// A missing file or one that can't be parsed gives the defaults. In a readable file each field
// stands alone: "video" is a number instead of a text and falls back, while "store" beside it is
// kept.
TEST(SettingsPage, LinkSettingsFallBackFieldByField) {
    pk_test::TempDir dir;
    const shell::LinkSettings defaults;
    EXPECT_EQ(shell::load_link_settings(dir / "missing.json").store, defaults.store);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the settings are loaded.
    std::ofstream(dir / "links.json") << R"({"store": "https://store.example/x", "video": 5})";
    shell::LinkSettings s = shell::load_link_settings(dir / "links.json");
    EXPECT_EQ(s.store, "https://store.example/x");
    EXPECT_EQ(s.video, defaults.video);
    std::ofstream(dir / "bad.json") << "{not json";
    EXPECT_EQ(shell::load_link_settings(dir / "bad.json").social, defaults.social);
}

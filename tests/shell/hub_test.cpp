// The hub on the real main screen: start-up, texts, the back key, battles in and out, rate-us,
// the loading cover, the singletons, the box and video entries with their price checks.
#include <gtest/gtest.h>

#include "ads/ad_communicator.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/social_sdk.h"
#include "shell/main_title.h"
#include "shell/start_up.h"
#include "support/main_fixture.h"
#include "support/temp_dir.h"

using pk_test::MainFixture;

// The frame rate and the screen are read before settle, as they hold from boot on. The title page
// is read afterwards, when the loading cover has lifted and no longer counts as visible.
TEST(MainScreen, FreshStartShowsTitlePageWorldOneAndStartingPurse) {
    MainFixture main({.tutorial_done = false});
    EXPECT_EQ(main.rt().device().target_frame_rate, 60);
    EXPECT_EQ(main.rt().current_screen(), k_main_screen);
    main.settle();
    EXPECT_EQ(main.layer()._State, Layer_Title);
    EXPECT_EQ(main.text("Tx_SelectWorld"), "world 1");
    EXPECT_EQ(main.text("Tx_BestStage"), "STAGE 1");
    EXPECT_EQ(main.text("Tx_GameGold"), "1,000");
    EXPECT_EQ(main.text("Tx_GameDia"), "30");
    EXPECT_TRUE(main.visible("Tutorial_0"));  // the tutorial is due
    EXPECT_TRUE(main.visible("Select_Map_1"));
    EXPECT_FALSE(main.visible("Select_Map_2"));
    EXPECT_FALSE(main.visible("Loding_Pop"));
}

// The formatter is static, so the table runs before any screen exists. It pins the group borders:
// 999 has no comma, 1234 gets one, 1000000 gets two, and a short negative keeps only its sign.
TEST(MainScreen, CurrencyTextsGroupThousandsAndShowZero) {
    const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1234, "1,234"}, {1000000, "1,000,000"}, {-5, "-5"}};
    for (auto [value, text] : cases) EXPECT_EQ(Game_Manager::currency_text(value), text) << value;
    MainFixture main;
    main.settle();
    // The setters add to the purse instead of replacing it: 1,000 + 234 gives 1,234 and 30 - 30
    // gives 0. Both texts must follow at once, as no step runs before they are read.
    main.record().SetGameGold(234);   // 1,234
    main.record().SetGameDia(-30);    // 0
    EXPECT_EQ(main.text("Tx_GameGold"), "1,234");
    EXPECT_EQ(main.text("Tx_GameDia"), "0");
}

// The mode picks which best wave of the selected world counts, and a best of 30 reads as a cleared
// world instead of a stage number.
TEST(MainScreen, BestStageFollowsModeAndWorld) {
    MainFixture main;
    main.settle();
    Data_Manager& d = main.record();
    struct Case {
        int world;
        bool hard;
        int normal_best, hard_best;
        const char* text;
    };
    // Both bests are set in each row so that reading the wrong one shows. World 2 in hard mode has
    // 5 and 30 and must say "Clear World"; world 4 in normal mode has 30 and 1 and must not say
    // "STAGE 1".
    const Case cases[] = {{1, false, 12, 3, "STAGE 12"}, {1, true, 12, 3, "STAGE 3"}, {2, true, 5, 30, "Clear World"},
                          {4, false, 30, 1, "Clear World"}};
    for (const Case& c : cases) {
        d.SelectWorld = c.world;
        d.HardMode = c.hard;
        *d.best_wave(c.world, false) = c.normal_best;
        *d.best_wave(c.world, true) = c.hard_best;
        // The record's fields were written directly, so the title texts are redrawn by hand before
        // they are compared.
        main.hub().SetTitleText();
        EXPECT_EQ(main.text("Tx_BestStage"), c.text) << c.world << (c.hard ? " hard" : " normal");
        EXPECT_EQ(main.text("Tx_SelectWorld"), "world " + std::to_string(c.world));
    }
    d.SelectWorld = 7;  // outside the worlds: the best-stage text stays as it was
    main.hub().SetTitleText();
    EXPECT_EQ(main.text("Tx_SelectWorld"), "world 7");
    // This is the text left by the last row, world 4 with a normal best of 30. World 7 has no best
    // wave to show, yet its number still reaches the world text.
    EXPECT_EQ(main.text("Tx_BestStage"), "Clear World");
}

TEST(MainScreen, TallScreenMovesTheTopBarDownOnce) {
    const std::pair<int, float> cases[] = {{1920, 0}, {2400, -96}};  // 16:9 stays; taller moves one world unit
    for (auto [height, moved] : cases) {
        // Each height needs its own fixture, because the screen size is given when the game boots.
        MainFixture main({.screen_height = height});
        main.settle();
        // Settling runs many frames, so a shift repeated on each of them would end far below 866 -
        // 96 = 770.
        EXPECT_NEAR(main.find("TopBar")->local_position.y, 866 + moved, 0.01f) << height;
        EXPECT_FALSE(main.rt().device().multi_touch);
        EXPECT_TRUE(main.rt().device().never_sleep);
    }
}

TEST(MainScreen, BackKeyTogglesTheQuitPopUpAndQuitEndsTheGame) {
    MainFixture main;
    main.settle();
    main.back();
    EXPECT_TRUE(main.visible("Quit_Pop"));
    main.back();
    EXPECT_FALSE(main.visible("Quit_Pop"));
    // The second press closed the pop-up, so a third one has to bring it back before its quit
    // button can be pressed.
    main.back();
    main.run(0.4f);
    main.press("Quit_Bttn");
    EXPECT_TRUE(main.rt().device().quit_requested);
}

TEST(MainScreen, BackKeyUnderTheLoadingCoverOpensNothing) {
    MainFixture main;
    // There is no settle before this line, since that would lift the cover. The assertion makes
    // sure the key really is pressed under it.
    ASSERT_TRUE(main.visible("Loding_Pop"));
    main.back();
    EXPECT_FALSE(main.visible("Quit_Pop")) << "opened under the cover";
    // The second look, after the cover is gone, catches a press that was only kept back and
    // carried out later.
    main.settle();
    EXPECT_FALSE(main.visible("Quit_Pop")) << "shown when the cover lifted";
    main.back();
    EXPECT_TRUE(main.visible("Quit_Pop")) << "with the cover gone the key works";
}

TEST(MainScreen, BackKeyClosesTheTopPopUpBeforeOpeningQuit) {
    MainFixture main;
    main.settle();
    main.press("WorldMap_Bttn");
    EXPECT_TRUE(main.visible("WorldMap_Pop"));
    // One press takes away one layer: it closes the map and must not open the quit pop-up in the
    // same go. The short run lets the map finish closing.
    main.back();
    main.run(0.3f);
    EXPECT_FALSE(main.visible("WorldMap_Pop"));
    EXPECT_FALSE(main.visible("Quit_Pop"));
}

// The inner block ends the first game before the second boots, so two fixtures never exist side by
// side. The first has the tutorial still to do, which sends Play to the tutorial battle; the
// second goes to the world in SelectWorld.
TEST(MainScreen, PlayStartsTheSelectedWorldOrTheTutorialBattle) {
    {
        MainFixture main({.tutorial_done = false});
        main.settle();
        main.press("Play_Bttn");
        main.step();
        EXPECT_EQ(main.rt().current_screen(), k_tutorial_screen);
        EXPECT_TRUE(DataSaver::Tutorial);
        // Changing the screen puts the loading cover up again, so it shows right after the press.
        EXPECT_TRUE(main.visible("Loding_Pop"));
    }
    MainFixture main;
    main.settle();
    main.record().SelectWorld = 3;
    main.press("Play_Bttn");
    main.step();
    EXPECT_EQ(main.rt().current_screen(), world_screen(3));
    // The hub lives on in the battle: the back key still toggles its quit pop-up there.
    main.run(2.5f);
    // The 2.5 seconds outlast the cover's two. The back key opens nothing while the cover is up,
    // so this has to hold before the key is tried.
    EXPECT_FALSE(main.visible("Loding_Pop"));
    main.back();
    EXPECT_TRUE(main.visible("Quit_Pop"));
}

// Two sessions with two battle exits each give four chances to ask, and only the first may be
// used. The second exit checks the running game, the second session checks what was stored.
TEST(MainScreen, LeavingABattleAtWaveTenAsksForARatingOnceEver) {
    pk_test::TempDir dir;
    for (int session = 0; session < 2; ++session) {
        // Both sessions open the same preference file, which is how the second one can know that
        // the question was already asked.
        MainFixture main({.store = dir / "prefs.sqlite3"});
        main.settle();
        for (int exit = 0; exit < 2; ++exit) {
            main.press("Play_Bttn");
            main.run(3);
            // The wave is written straight into the record, so no ten waves have to be played
            // before leaving.
            main.record().Wave_Level = 10;
            main.press("Pause_Bttn");
            main.run(0.5f);
            main.press("Pause_Home_Bttn");
            main.step(2);
            ASSERT_EQ(main.rt().current_screen(), k_main_screen);
            main.run(2.5f);  // the cover lifts, then the rating pop-up opens
            const bool first = session == 0 && exit == 0;
            EXPECT_EQ(main.visible("RateUs_Pop"), first) << "session " << session << " exit " << exit;
            // Closing the pop-up clears the way for the next Play press. Choosing "later" counts
            // as having been asked, since no later exit shows it again.
            if (main.visible("RateUs_Pop")) {
                main.press("RateUs_Later_Bttn");
                main.run(0.3f);
            }
        }
    }
}

TEST(MainScreen, BattleExitReturnsWithTheRewardsCounted) {
    MainFixture main;
    main.settle();
    main.press("Play_Bttn");
    main.run(3);
    // The gold is granted while the battle screen is up, and the total of 1,000 + 550 is read from
    // the main screen loaded afterwards. This shows that the record outlives the change of screen.
    main.record().SetGameGold(550);  // what a battle's result grants
    main.press("Pause_Bttn");
    main.run(0.5f);
    main.press("Pause_Home_Bttn");
    main.step(2);
    main.settle();
    EXPECT_EQ(main.rt().current_screen(), k_main_screen);
    EXPECT_EQ(main.text("Tx_GameGold"), "1,550");
    EXPECT_FALSE(main.visible("Loding_Pop"));
}

// Loading the main screen a second time builds its objects again. The hub is replaced by the new
// one, while the cover and the holder keep their first instance.
TEST(MainScreen, SingletonsNewestHubAndFirstCoverAndHolder) {
    pk::log_capture(true);
    MainFixture main;
    main.settle();
    Game_Manager* first_hub = &main.hub();
    PopUp* cover = PopUp::_Inst;
    Manger* holder = Manger::_Inst;
    // The activation count is shared by the whole test process, so only its growth is compared,
    // not its value.
    const int activations = pk::SocialSdk::activations();
    main.rt().load_screen(k_main_screen);
    main.step(2);
    EXPECT_NE(&main.hub(), first_hub);
    EXPECT_EQ(PopUp::_Inst, cover);
    EXPECT_EQ(Manger::_Inst, holder);
    // A destroyed object can still be among the roots, so only living hubs are counted. Exactly
    // one must remain, which means the old hub is gone.
    size_t hubs = 0;
    for (pk::Object* o : main.rt().roots()) hubs += o->name == "Game_Manager" && !o->destroyed();
    EXPECT_EQ(hubs, 1u);
    // The SDK is started once; each main screen reports an activation.
    EXPECT_EQ(pk::SocialSdk::activations(), activations + 1);
    pk::log_capture(false);
}

TEST(MainScreen, LoadingCoverLiftsTwoSecondsAfterTheHubStarts) {
    // No settle here, because it would wait the cover away. The two runs bracket the limit: still
    // up at 1.9 seconds, gone at 2.1.
    MainFixture main;
    EXPECT_TRUE(main.visible("Loding_Pop"));
    main.run(1.9f);
    EXPECT_TRUE(main.visible("Loding_Pop"));
    main.run(0.2f);
    EXPECT_FALSE(main.visible("Loding_Pop"));
}

TEST(MainScreen, SlowMotionHoldsTimeAtOneFifthForItsOwnSpan) {
    MainFixture main;
    main.settle();
    main.hub().SlowTime();
    main.step();
    EXPECT_FLOAT_EQ(main.rt().time_scale(), 0.2f);
    // The run is counted in real seconds: 0.4 seconds of game time at a scale of 0.2 last 0.4 /
    // 0.2 = 2 seconds. The checks fall just before and just after that.
    main.run(1.9f);  // 0.4 s of game time at 0.2
    EXPECT_FLOAT_EQ(main.rt().time_scale(), 0.2f);
    main.run(0.2f);
    EXPECT_FLOAT_EQ(main.rt().time_scale(), 1.f);
}

TEST(MainScreen, VideoOfferWithoutAVideoHidesTheButton) {
    MainFixture main;
    main.settle();
    // The button is switched on by hand so that there is something to press. With no video to
    // play, it must vanish, the 30 diamonds must stay as they are and touch must be open again.
    main.find("Ad_Bttn")->set_active(true);
    main.press("Ad_Bttn");
    EXPECT_FALSE(main.visible("Ad_Bttn"));
    EXPECT_EQ(main.record().GameDia, 30);
    EXPECT_TRUE(main.hub().Main_Touch);
}

TEST(MainScreen, DiamondRewardFliesCoinsAndBlocksPagesForThreeSeconds) {
    MainFixture main;
    main.settle();
    main.hub().Main_Touch = true;
    main.hub().title->StartCoin_Bazier();
    // Pressed right after the coins start, this tap must be dropped. The 0.6 seconds that follow
    // are enough for a page change, as the same press at the end of the test shows.
    main.press("Shop_Bttn");
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    EXPECT_GT(main.find("Coin_Parent")->children().size(), 0u);
    // Together with the 0.6 seconds before, this makes 3.1, just past the three-second block.
    main.run(2.5f);
    EXPECT_TRUE(main.hub().Main_Touch);
    EXPECT_EQ(main.find("Coin_Parent")->children().size(), 0u);  // every coin landed and went
    main.press("Shop_Bttn");
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Shop);
}

// ---- boxes: what each entry takes, which pop-up or toast shows, what the shop is told

TEST(MainScreen, BoxEntriesCheckPricesAndPayTheRightWay) {
    struct Case {
        const char* name;
        // A pointer to member lets each row name the hub entry it calls, so one loop covers all
        // four entries.
        void (Game_Manager::*entry)();
        bool normal_free, primium_free;
        int gold, dia, keys;
        const char* shown;  // pop-up or toast
        int gold_after, dia_after, keys_after;
        int drawn;                // runes the opened box added
        bool primium_free_after;  // the free premium box is used only by its own entry
    };
    // The rows sit on both sides of each price: 2,500 gold for a normal box and 2,000 on sale, 240
    // diamonds for a premium box and 200 on sale. For premium the free box goes first, then a key,
    // then diamonds: with two keys and a free box both keys stay, and with one key the 500
    // diamonds stay.
    const Case cases[] = {
        {"normal, free box, no video", &Game_Manager::NormalBox_Pop_On, true, false, 5000, 0, 0, "RVFail_Pop", 5000, 0, 0, 0, false},
        {"normal, paid", &Game_Manager::NormalBox_Pop_On, false, false, 2600, 0, 0, "NormalBox_Pop", 100, 0, 0, 1, false},
        {"normal, too little gold", &Game_Manager::NormalBox_Pop_On, false, false, 2499, 0, 0, "EmptyGold_Pop", 2499, 0, 0, 0, false},
        {"normal sale, free box kept", &Game_Manager::NormalBox_Sale_Pop_On, true, false, 2000, 0, 0, "NormalBox_Pop", 0, 0, 0, 1, false},
        {"normal sale, too little", &Game_Manager::NormalBox_Sale_Pop_On, false, false, 1999, 0, 0, "EmptyGold_Pop", 1999, 0, 0, 0, false},
        {"premium, free with keys", &Game_Manager::PrimiumBox_Pop_On, false, true, 0, 0, 2, "PrimiumBox_Pop", 0, 0, 2, 1, false},
        {"premium, diamonds", &Game_Manager::PrimiumBox_Pop_On, false, false, 0, 250, 0, "PrimiumBox_Pop", 0, 10, 0, 1, false},
        {"premium, too few diamonds", &Game_Manager::PrimiumBox_Pop_On, false, false, 0, 239, 0, "EmptyDia_Pop", 0, 239, 0, 0, false},
        {"premium, one key", &Game_Manager::PrimiumBox_Pop_On, false, false, 0, 500, 1, "PrimiumBox_Pop", 0, 500, 0, 1, false},
        {"premium sale, key passes kind 1", &Game_Manager::PrimiumBox_Sale_Pop_On, false, true, 0, 0, 1, "PrimiumBox_Pop", 0, 0, 0, 1, true},
        {"premium sale, diamonds", &Game_Manager::PrimiumBox_Sale_Pop_On, false, false, 0, 200, 0, "PrimiumBox_Pop", 0, 0, 0, 1, false},
        {"premium sale, too few", &Game_Manager::PrimiumBox_Sale_Pop_On, false, false, 0, 199, 0, "EmptyDia_Pop", 0, 199, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh game for each row keeps a pop-up, toast or drawn rune of one row from counting
        // in the next.
        MainFixture main;
        main.settle();
        Data_Manager& d = main.record();
        // Only the difference is compared, so the runes already in the inventory at the start
        // don't matter.
        const int runes_before = d.rune_inventory->rune_count();
        d.NormalFree = c.normal_free;
        d.PrimiumFree = c.primium_free;
        // The amounts are assigned directly because SetGameGold and SetGameDia would add to the
        // starting purse.
        d.GameGold = c.gold;
        d.GameDia = c.dia;
        d.PrimiumKey = c.keys;
        (main.hub().*c.entry)();
        main.step();
        EXPECT_TRUE(main.visible(c.shown)) << c.name;
        EXPECT_EQ(d.GameGold, c.gold_after) << c.name;
        EXPECT_EQ(d.GameDia, c.dia_after) << c.name;
        EXPECT_EQ(d.PrimiumKey, c.keys_after) << c.name;
        EXPECT_EQ(d.NormalFree, c.normal_free) << c.name;  // the stand-in video never pays, the sale never uses it
        EXPECT_EQ(d.PrimiumFree, c.primium_free_after) << c.name;
        EXPECT_EQ(d.rune_inventory->rune_count() - runes_before, c.drawn) << c.name;
    }
}

TEST(MainScreen, ToastsHideThemselves) {
    MainFixture main;
    main.settle();
    main.hub().EmptyGold_Pop_On();
    main.step();
    EXPECT_TRUE(main.visible("EmptyGold_Pop"));
    // The tap comes while the toast is still up. That the rune page is reached afterwards proves
    // that the toast did not swallow it.
    main.press("Rune_Bttn");  // a toast lets the tap through
    main.run(2);
    EXPECT_FALSE(main.visible("EmptyGold_Pop"));
    EXPECT_EQ(main.layer()._State, Layer_Rune);
}

TEST(MainScreen, ShopButtonsReachTheHubEntries) {
    MainFixture main;
    main.settle();
    // Without the free box the entry takes the paid way, and 100 gold is below the price of 2,500.
    // The toast therefore proves that the button reached the hub, without a box being opened.
    main.record().NormalFree = false;
    main.record().GameGold = 100;
    main.press("Shop_Bttn");
    main.run(0.6f);
    main.press("NormalBox_Bttn");
    EXPECT_TRUE(main.visible("EmptyGold_Pop"));
    main.press("BoxInfo_Bttn");
    EXPECT_TRUE(main.visible("BoxInfo_Pop"));
}

// Without the flag neither the operation nor its button may exist; with it, pressing the buttons
// must work on the real settings page.
TEST(MainScreen, DebugHooksExistOnlyWithTheFlag) {
    {
        MainFixture main;
        main.settle();
        EXPECT_FALSE(main.hub().has_op("zz"));
        EXPECT_EQ(main.find("Debug_zz"), nullptr);
    }
    MainFixture main({.debug = true});
    main.settle();
    main.press("Setting_Bttn");
    main.run(0.6f);
    main.press("Debug_zz");
    // The hook adds 10,000 gold and 1,000 diamonds to the starting 1,000 and 30.
    EXPECT_EQ(main.record().GameGold, 11000);
    EXPECT_EQ(main.record().GameDia, 1030);
    main.press("Debug_Test_3_Open2");
    EXPECT_EQ(main.record().SelectWorld, 3);
    // In these flags true means open. The hook opens world 3 for hard mode only, so the normal
    // flag stays false.
    EXPECT_TRUE(main.record().Hard_WorldLock_3);
    EXPECT_FALSE(main.record().WorldLock_3);
    EXPECT_EQ(main.rt().prefs().get_int("Selectworld", 0), 3);
}

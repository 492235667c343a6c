// The page row: bottom-bar buttons, swipes with their 150-pixel threshold, the input gate, the
// tutorial gate, and lists that keep vertical drags.
#include <gtest/gtest.h>

#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "shell/scroll_rect_snap.h"
#include "support/main_fixture.h"

using pk_test::MainFixture;

namespace {

// A horizontal swipe across the middle of the page, `dx` canvas units (= screen pixels here).
void swipe(MainFixture& main, float dx) { main.drag({-dx * 0.5f + 0, 200}, {dx * 0.5f, 200}, 12); }

// Pages lie 1,080 units apart with the title page at 0: the row moves to positive x for the pages
// on its left (rune 1080, shop 2160) and to negative x for those on its right.
float row_x(MainFixture& main) { return main.find("Body")->local_position.x; }

}  // namespace

TEST(PageRow, ButtonsMoveTheRowToEachPageAndSnapAtTheEnd) {
    MainFixture main;
    main.settle();
    struct Case {
        const char* button;
        Layer_State state;
        float row_x, select_x;
    };
    // The highlight moves against the row, 200 units for each 1,080: the shop's 2160 gives -400.
    // The walk ends on the title page, so by then the shop's button must be back to its plain
    // width.
    const Case cases[] = {{"Shop_Bttn", Layer_Shop, 2160, -400}, {"Rune_Bttn", Layer_Rune, 1080, -200},
                          {"Ability_Bttn", Layer_Ability, -1080, 200}, {"Setting_Bttn", Layer_Setting, -2160, 400},
                          {"Title_Bttn", Layer_Title, 0, 0}};
    for (const Case& c : cases) {
        main.press(c.button);
        main.run(0.3f);
        EXPECT_NE(row_x(main), c.row_x) << c.button << ": still moving";
        main.run(0.3f);
        EXPECT_EQ(main.layer()._State, c.state) << c.button;
        EXPECT_EQ(main.find("Body")->get<ScrollRectSnap>()->SelectIdx, int(c.state));
        EXPECT_NEAR(row_x(main), c.row_x, 0.01f) << c.button;
        EXPECT_NEAR(main.find("Bottom_Select")->local_position.x, c.select_x, 0.01f) << c.button;
        EXPECT_FLOAT_EQ(main.find(c.button)->local_scale.x, 1.43f) << c.button;
        EXPECT_FLOAT_EQ(main.find(c.button)->local_scale.y, 1.f);
    }
    EXPECT_FLOAT_EQ(main.find("Shop_Bttn")->local_scale.x, 1.f);
}

TEST(PageRow, TheLastOfTwoQuickChangesWins) {
    MainFixture main;
    main.settle();
    main.press("Shop_Bttn");
    // The second press comes while the first move is still running; the first must neither finish
    // its slide nor leave its button enlarged.
    main.run(0.1f);
    main.press("Setting_Bttn");
    main.run(0.7f);
    EXPECT_EQ(main.layer()._State, Layer_Setting);
    EXPECT_NEAR(row_x(main), -2160, 0.01f);
    EXPECT_FLOAT_EQ(main.find("Shop_Bttn")->local_scale.x, 1.f);
}

TEST(PageRow, SwipeOfMoreThan150PixelsChangesThePage) {
    struct Case {
        float dx;
        Layer_State from, to;
    };
    // The limit is strict: 150 pixels either way return to the page, 151 turn it. A swipe to the
    // left goes to the page on the right, and at the two ends of the row there is nothing to turn
    // to, so even 400 pixels stay.
    const Case cases[] = {{-150, Layer_Title, Layer_Title},   {-151, Layer_Title, Layer_Ability}, {151, Layer_Title, Layer_Rune},
                          {-400, Layer_Setting, Layer_Setting}, {400, Layer_Shop, Layer_Shop},     {150, Layer_Ability, Layer_Ability}};
    for (const Case& c : cases) {
        MainFixture main;
        main.settle();
        main.layer().SetLayerState(c.from);
        main.run(0.6f);
        swipe(main, c.dx);
        main.run(0.6f);
        EXPECT_EQ(main.layer()._State, c.to) << c.dx << " from " << c.from;
        EXPECT_NEAR(row_x(main), main.layer().anchor_of(c.to)->local_position.x, 0.01f);
    }
}

TEST(PageRow, TheRowFollowsTheFingerDuringASwipe) {
    MainFixture main;
    main.settle();
    main.rt().input().pointer_down({0, 0});
    main.step();
    // The values are finger positions, not steps, so the row ends at -100 and not at the sum of
    // -180.
    for (float x : {-20.f, -60.f, -100.f}) {
        main.rt().input().pointer_drag({x, 0});
        main.step();
    }
    EXPECT_NEAR(row_x(main), -100, 0.5f);
    main.step();  // the highlight reads the row before the row follows, a frame behind
    // 100 * 200 / 1080 is about 18.5, to the right because the highlight moves against the row.
    EXPECT_NEAR(main.find("Bottom_Select")->local_position.x, 100 * 200.f / 1080, 0.5f);
    main.rt().input().pointer_up({-100, 0});
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);  // 100 px: back to the page
    EXPECT_NEAR(row_x(main), 0, 0.01f);
}

TEST(PageRow, ASwipeStartingOnAButtonMovesTheRowAndNeverClicks) {
    MainFixture main;
    main.settle();
    pk::Vec2 play = main.centre_of("Play_Bttn");
    main.drag(play, {play.x - 400, play.y}, 12);
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Ability);
    // A click on Play would have loaded a battle screen, so the unchanged screen shows that the
    // drag was not taken for a tap.
    EXPECT_EQ(main.rt().current_screen(), 1);
}

TEST(PageRow, InputIsIgnoredWhileMainTouchIsFalse) {
    MainFixture main;
    main.settle();
    main.hub().Main_Touch = false;
    // Either input would leave the title page if it got through: the press for the shop, the swipe
    // for the ability page.
    main.press("Shop_Bttn");
    swipe(main, -400);
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    EXPECT_NEAR(row_x(main), 0, 0.01f);  // the row did not follow the finger either
}

TEST(PageRow, SwipesWaitForTheTutorialAndButtonsFollowItsOverlays) {
    MainFixture main({.tutorial_done = false});
    main.settle();
    swipe(main, -400);
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    main.press("Ability_Bttn");  // overlay 0 points at Play: the bar waits
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    // The index is static, so it outlasts the screen, and the reload makes the main screen pick
    // its overlay from it. Swipes stay blocked there, but the ability button now works.
    DataSaver::TUtorial_Idx = 1;  // back from the tutorial battle: overlay 1 opens the ability tile
    main.rt().load_screen(k_main_screen);
    main.step();
    main.settle();
    swipe(main, -400);
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    main.press("Ability_Bttn");
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Ability);
    EXPECT_TRUE(main.visible("Tutorial_2"));  // the ability page shows its tutorial hint
    EXPECT_FALSE(main.visible("Tutorial_0"));
}

TEST(PageRow, AListKeepsVerticalDragsAndHandsHorizontalOnesToTheRow) {
    MainFixture main;
    main.settle();
    main.press("Shop_Bttn");
    main.run(0.6f);
    pk::Object* rows = main.find("Shop_List")->find("Content");
    const float top = rows->local_position.y;
    // 40 across against 400 up counts as vertical, so the row must not take even the 40.
    main.drag({0, -300}, {40, 100}, 12);  // mostly up: the list scrolls
    main.run(0.6f);
    EXPECT_NEAR(rows->local_position.y, top + 400, 0.5f);
    EXPECT_EQ(main.layer()._State, Layer_Shop);
    EXPECT_NEAR(row_x(main), 2160, 0.01f);
    main.drag({200, 0}, {-200, 0}, 12);  // sideways on the list: the next page
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Rune);
    EXPECT_NEAR(rows->local_position.y, top + 400, 0.5f);
}

TEST(PageRow, TheLoadingCircleTurnsClockwise) {
    MainFixture main;
    pk::Object* circle = main.find("Loding_Circle");
    const float before = circle->rotation;
    main.run(0.5f);
    // Half a second at 200 per second makes 100, and clockwise lowers the value.
    EXPECT_NEAR(circle->rotation, before - 100, 2);
}

TEST(PageRow, APopUpOpeningMidSwipeEndsTheSwipeOnThePage) {
    MainFixture main;
    main.settle();
    main.rt().input().pointer_down({0, 0});
    main.step();
    // The finger is already 200 pixels out, past the 150 that turn a page, so a release alone
    // would go to the ability page.
    for (float x : {-30.f, -120.f, -200.f}) {
        main.rt().input().pointer_drag({x, 0});
        main.step();
    }
    main.hub().WorldMap_Pop_On();
    main.step();
    // The finger keeps moving and lifts at -400, but the pop-up has ended the swipe, so the row
    // must settle at 0 instead of following.
    main.rt().input().pointer_drag({-400, 0});
    main.step();
    main.rt().input().pointer_up({-400, 0});
    main.run(0.6f);
    EXPECT_EQ(main.layer()._State, Layer_Title);
    EXPECT_NEAR(row_x(main), 0, 0.01f);
    EXPECT_TRUE(main.visible("WorldMap_Pop"));
}

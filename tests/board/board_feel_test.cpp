// How the board answers the finger: partner glow, the way home after a drop, the refusal shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/board_feel.h"
#include "board_fixture.h"

namespace {

BoardFeel& feel(BoardFixture& f) { return *f.board->object().get<BoardFeel>(); }

bool face_raised(Board& b) { return b.face->override_sorting && b.face->sorting_order > 100; }

}  // namespace

TEST(BoardFeel, AHeldDieLightsExactlyTheDiceItCouldMergeWith) {
    BoardFixture f;
    f.place(0, SKILL_FIRE, 2);
    f.place(3, SKILL_FIRE, 2);
    f.place(10, SKILL_FIRE, 2).LockBorad();  // a locked die may still be merged into
    f.place(5, SKILL_FIRE, 3);               // another level
    f.place(7, SKILL_WATER, 2);              // another element
    f.rt.step(1.f / 60.f, 1);
    for (int i : {0, 3, 5, 7, 10}) EXPECT_FALSE(feel(f).glowing(i)) << i;

    f.press_and_drag(0, f.canvas_of(0) + pk::Vec2{20, 60});
    EXPECT_TRUE(feel(f).glowing(3));
    EXPECT_TRUE(feel(f).glowing(10));
    for (int i : {0, 5, 7}) EXPECT_FALSE(feel(f).glowing(i)) << i;

    f.release(f.canvas_of(0));
    f.rt.step(1.f / 60.f, 1);
    for (int i : {0, 3, 5, 7, 10}) EXPECT_FALSE(feel(f).glowing(i)) << i;
}

TEST(BoardFeel, ARefusedDropShakesOnceAndFliesHomeAboveItsNeighbours) {
    BoardFixture f;
    Board& held = f.place(0, SKILL_FIRE, 2);
    f.place(1, SKILL_WATER, 2);
    f.drag_onto(0, 1);
    f.rt.step(1.f / 60.f, 2);
    ASSERT_TRUE(held.Use);
    EXPECT_TRUE(feel(f).shaking(0));
    EXPECT_TRUE(feel(f).raised(0));
    EXPECT_TRUE(face_raised(held));  // drawn above slot 1 while it passes over it
    float widest = 0;
    for (int k = 0; k < 20; ++k) {
        f.rt.step(1.f / 60.f, 1);
        widest = std::max(widest, std::abs(held.object().rotation));
    }
    EXPECT_GT(widest, 3.f);

    f.rt.step(1.f / 60.f, 60);  // home after 0.5 s, the shake over after 0.35 s
    EXPECT_FALSE(feel(f).shaking(0));
    EXPECT_FALSE(feel(f).raised(0));
    EXPECT_FALSE(face_raised(held));
    EXPECT_FLOAT_EQ(held.object().rotation, 0);
    EXPECT_NEAR(f.canvas_of(0).x, f.home_canvas_of(0).x, 0.01f);
}

TEST(BoardFeel, ADropOnNoDieGoesHomeRaisedWithoutAShakeAndAMergeLeavesNothingBehind) {
    BoardFixture f;
    Board& held = f.place(0, SKILL_FIRE, 2);
    f.press_and_drag(0, f.home_canvas_of(2));  // slot 2 is empty
    f.release(f.home_canvas_of(2));
    f.rt.step(1.f / 60.f, 1);
    EXPECT_TRUE(feel(f).raised(0));
    EXPECT_FALSE(feel(f).shaking(0));
    f.rt.step(1.f / 60.f, 60);
    EXPECT_FALSE(face_raised(held));

    f.place(4, SKILL_FIRE, 2);
    f.drag_onto(0, 4);
    f.rt.step(1.f / 60.f, 2);
    EXPECT_FALSE(held.Use);
    EXPECT_FALSE(feel(f).shaking(0));
    EXPECT_FALSE(feel(f).raised(0));
    EXPECT_FALSE(face_raised(held));  // the emptied slot comes back clean when bought again
}

TEST(BoardFeel, ADragCutShortByALockIsNoRefusal) {
    BoardFixture f;
    Board& held = f.place(0, SKILL_FIRE, 2);
    f.place(1, SKILL_WATER, 2);
    f.press_and_drag(0, f.home_canvas_of(1));
    held.LockBorad();  // the boss locks it over its neighbour: it is put back
    f.rt.step(1.f / 60.f, 2);
    EXPECT_FALSE(feel(f).shaking(0));
    EXPECT_TRUE(feel(f).raised(0));
    f.release(f.home_canvas_of(1));
}

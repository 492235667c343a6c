/*
 * Drives the two bars that sweep over a board of three rows and seven columns in simulated time,
 * and checks which dice fire, in what order and when. A test places dice through BoardFixture,
 * starts a bar through f.bars, advances f.rt and reads the shots gathered in f.battle. The
 * vertical bar loops across the columns in normal play; the ultimate swaps in the horizontal one
 * for a single pass over the rows and then hands back. Many run times stop just before or just
 * after a sweep ends, so they depend on sweep lengths of 6.5 s by default and about 4 s for the
 * ultimate.
 */
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "data/data_saver.h"
#include "platform/animator.h"

namespace {

Vertical_Bar& vertical(BoardFixture& f) { return *f.bars->vertical(); }
Horizontal_Bar& horizontal(BoardFixture& f) { return *f.bars->horizontal(); }

// One die per column in the middle row, its level the column number (1..7).
void die_per_column(BoardFixture& f) {
    // Slots count along the rows, seven to a row, so 7 + column covers 7 to 13.
    for (int column = 0; column < 7; ++column) f.place(7 + column, SKILL_FIRE, column + 1);
}

// Reduces the shots to their levels in firing order; with die_per_column a level names the column
// that fired.
std::vector<int> fired_levels(const BoardFixture& f) {
    std::vector<int> out;
    for (const Shot& s : f.battle->shots) out.push_back(s.level);
    return out;
}

TEST(VerticalBar, SweepsEachColumnOncePerSweepAndLoopsAtTheAbilitySpeed) {
    for (float speed : {6.5f, 5.9f}) {
        BoardFixture f;
        f.data.Ability_12_BarSpeed = speed;
        die_per_column(f);
        f.bars->StartNormalBar();
        EXPECT_TRUE(f.bars->Vertical->active_self());
        EXPECT_FALSE(f.bars->Horizontal->active_self());

        f.rt.run_for(speed - 0.1f);
        EXPECT_EQ(fired_levels(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << speed;
        EXPECT_GT(vertical(f).object().local_position.x, 500.f);
        f.rt.run_for(0.2f);  // the sweep ended and the next one began from the start point
        EXPECT_LT(vertical(f).object().local_position.x, -500.f);

        // The clock now stands at twice the speed plus 0.1 s: the second sweep is complete and the
        // third has not yet reached a die.
        f.rt.run_for(speed);
        EXPECT_EQ(fired_levels(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7})) << speed;
    }
}

TEST(VerticalBar, ColumnsFireTheirDiceTopToBottomSkippingLockedOnes) {
    BoardFixture f;
    // Slots 3, 10 and 17 are the same column in rows 0, 1 and 2. The first field of the expected
    // shots follows the row, 0 and 2, with the locked middle die missing.
    f.place(3, SKILL_WATER, 1);
    f.place(10, SKILL_LIGHTNING, 2).LockBorad();
    f.place(17, SKILL_POSION, 3);
    f.bars->StartNormalBar();
    f.rt.run_for(4.5f);
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{0, 1, SKILL_WATER}, {2, 3, SKILL_POSION}}));
}

TEST(VerticalBar, ARestartDuringASweepRunsOneLoopFromTheStart) {
    BoardFixture f;
    die_per_column(f);
    f.bars->StartNormalBar();
    f.rt.run_for(3.f);
    // Drops the shots of the first 3 s, so the list below holds those of the restarted bar alone.
    // If an earlier loop survived the restarts, its levels would be mixed in.
    f.battle->shots.clear();
    f.bars->StartNormalBar();  // a wave start while sweeping
    f.bars->StartNormalBar();
    EXPECT_EQ(vertical(f).object().local_position.x, -540.f);
    // 12.8 s is 0.2 s short of two full sweeps, late enough for both to have fired their seven
    // columns.
    f.rt.run_for(6.5f * 2 - 0.2f);
    EXPECT_EQ(fired_levels(f), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(VerticalBar, EndOfWaveLeavesItVisibleAtItsStartPoint) {
    BoardFixture f;
    f.bars->StartNormalBar();
    f.rt.run_for(2.f);
    vertical(f).Initalize();
    // 7 s is longer than a whole sweep, so a loop that had outlived Initalize would have carried
    // the bar away from StartPos.
    f.rt.run_for(7.f);
    EXPECT_TRUE(f.bars->Vertical->active_self());
    EXPECT_EQ(vertical(f).object().local_position, vertical(f).StartPos);
    f.bars->StartNormalBar();
    EXPECT_TRUE(vertical(f).sweeping());
}

TEST(HorizontalBar, UltimateFiresRowsOverFourSecondsThenTheNormalBarReturns) {
    BoardFixture f;
    f.place(0, SKILL_FIRE, 1);
    f.place(8, SKILL_WIND, 2).LockBorad();  // locked dice fire in the ultimate
    f.place(20, SKILL_LAND, 3);
    f.bars->StartNormalBar();
    f.rt.run_for(1.f);
    // The normal bar has already run for 1 s and may have fired, so its shots are cleared before
    // the ultimate's are counted.
    f.battle->shots.clear();

    f.bars->StartUltimate();
    EXPECT_TRUE(f.bars->Ultimate);
    EXPECT_FALSE(f.bars->Vertical->active_self());
    EXPECT_TRUE(f.bars->Horizontal->active_self());
    f.bars->StartNormalBar();  // a wave start during the ultimate is ignored
    EXPECT_FALSE(f.bars->Vertical->active_self());

    f.rt.run_for(1.3f);
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{1, 1, SKILL_FIRE}}));
    // 3.9 s into the ultimate all three rows have fired, yet the flag is still set and normal_bar
    // is still 0. The handover comes between 3.9 and 4.1 s.
    f.rt.run_for(2.6f);
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{1, 1, SKILL_FIRE}, {1, 2, SKILL_WIND}, {1, 3, SKILL_LAND}}));
    EXPECT_TRUE(f.bars->Ultimate);
    EXPECT_EQ(f.battle->normal_bar, 0);

    f.rt.run_for(0.2f);
    EXPECT_FALSE(f.bars->Ultimate);
    EXPECT_EQ(horizontal(f).UltimateCount, 1);
    EXPECT_EQ(f.battle->normal_bar, 1);
    EXPECT_FALSE(f.bars->Horizontal->active_self());
    EXPECT_TRUE(f.bars->Vertical->active_self());
    EXPECT_TRUE(vertical(f).sweeping());
    EXPECT_LT(vertical(f).object().local_position.x, -500.f);
    EXPECT_EQ(horizontal(f).object().local_position.y, horizontal(f).StartPos.y);
}

TEST(VerticalBar, SliceShrinksTheBarLocksTheOuterRowsAndGrowsBack) {
    BoardFixture f;
    f.place(0, SKILL_FIRE, 1);
    f.place(7, SKILL_FIRE, 1);
    f.place(14, SKILL_FIRE, 1);
    f.bars->StartNormalBar();
    f.bars->SliceBar();
    EXPECT_TRUE(vertical(f).Ani_Slice->is_playing("play"));
    // Measured from SliceBar: at 0.5 s the cue has played but the bar is still whole, at 1.05 s it
    // is cut to 0.3 and the outer rows are locked, at 5.95 s it is still cut, and at 6.15 s it is
    // whole again.
    f.rt.run_for(0.5f);
    EXPECT_EQ(f.plays("Sound_BarCut"), 1);
    EXPECT_EQ(vertical(f).object().local_scale.y, 1.f);
    f.rt.run_for(0.55f);
    EXPECT_EQ(vertical(f).object().local_scale, (pk::Vec3{1, 0.3f, 1}));
    EXPECT_TRUE(f.slot(0).Lock && f.slot(14).Lock);
    EXPECT_FALSE(f.slot(7).Lock);
    f.rt.run_for(4.9f);
    EXPECT_EQ(vertical(f).object().local_scale.y, 0.3f);
    f.rt.run_for(0.2f);
    EXPECT_EQ(vertical(f).object().local_scale, (pk::Vec3{1, 1, 1}));
    EXPECT_TRUE(vertical(f).sweeping());
}

TEST(VerticalBar, ThreeTutorialSweepsStepTheTutorialThenLeave) {
    BoardFixture f;
    // TUtorial_Idx is static and outlives the fixture, so it is set to 0 before the sweeps and
    // again at the end, or the value 1 would leak into later tests.
    DataSaver::TUtorial_Idx = 0;
    f.place(9, SKILL_FIRE, 1);
    for (int sweep = 0; sweep < 4; ++sweep) {
        f.bars->Tutorial_Move();
        EXPECT_TRUE(f.battle->touch);
        EXPECT_TRUE(f.bars->Vertical->active_self());
        // A tutorial sweep does not loop: 6.6 s is just past its end, and the bar is then hidden
        // at its start point until the next Tutorial_Move.
        f.rt.run_for(6.6f);
        EXPECT_FALSE(f.bars->Vertical->active_self());
        EXPECT_EQ(vertical(f).object().local_position.x, vertical(f).StartPos.x);
        EXPECT_EQ(vertical(f).Tutorialcount, sweep + 1);
    }
    EXPECT_EQ(f.battle->shots.size(), 4u);
    EXPECT_EQ(f.battle->tutorials, (std::vector<int>{0, 1}));
    EXPECT_EQ(f.battle->create_on, 1);
    EXPECT_EQ(f.battle->home, 1);
    EXPECT_EQ(DataSaver::TUtorial_Idx, 1);
    EXPECT_TRUE(f.battle->touch);  // set by the last two sweeps; only the second cleared it
    DataSaver::TUtorial_Idx = 0;
}

TEST(BarCtr, InitalizeParksBothBarsAtTheirStartPoints) {
    BoardFixture f;
    f.bars->StartNormalBar();
    f.rt.run_for(2.f);
    f.bars->StartUltimate();
    f.rt.run_for(1.f);
    f.bars->Initalize();
    EXPECT_FALSE(f.bars->Vertical->active_self() || f.bars->Horizontal->active_self());
    EXPECT_EQ(vertical(f).object().local_position, vertical(f).StartPos);
    EXPECT_EQ(horizontal(f).object().local_position, horizontal(f).StartPos);
    EXPECT_TRUE(f.bars->Ultimate);  // kept
    // 5 s is longer than the ultimate itself, so a horizontal sweep that was still running would
    // have moved the bar or finished by now.
    f.rt.run_for(5.f);
    EXPECT_EQ(horizontal(f).object().local_position, horizontal(f).StartPos);
}

}  // namespace

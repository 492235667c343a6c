/*
 * Checks the dice board from the outside: each test builds a fresh fixture, puts dice into chosen
 * slots, scripts the random draws it depends on, acts through the pointer or a board method, and
 * then steps simulated time until delays and animations are over. The board has 21 slots in three
 * rows of seven, so a slot index is row * 7 + column, counting from 0. Results are read from the
 * slots, the list of free slots, the game record, the sounds played and the shots noted by the
 * recording battle controller. A script has to be set just before the call that draws from it,
 * because its values are used up in order. Many waits sit just before or just after a timer's end,
 * so changing a delay on the board breaks them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_fixture.h"
#include "board/shake_object.h"
#include "platform/animator.h"
#include "platform/sprites.h"

namespace {

// Looks a slot up in the list a purchase draws from. This is not the same as the slot being
// unused: base dice are in use and still listed.
bool available(const Borad_Ctr& b, int idx) {
    return std::find(b.Available_List.begin(), b.Available_List.end(), idx) != b.Available_List.end();
}

// ---- drag and merge, through the pointer

struct DropCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only characters that googletest accepts there.
    const char* name;
    SKILL_ELEMENT source_element;
    int source_level;
    SKILL_ELEMENT target_element;
    int target_level;
    // The expected outcome. A merge needs the same element, the same level and a level below 6.
    bool merges;
};

class DropOnDie : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropOnDie, MergesOnlyEqualDiceOtherwiseReturnsHome) {
    const DropCase& c = GetParam();
    BoardFixture f;
    Board& source = f.place(0, c.source_element, c.source_level);
    Board& target = f.place(1, c.target_element, c.target_level);
    // Set after both dice are placed, so the merge gets the first value. In the refused cases the
    // value is simply left unused.
    f.script({3});  // the merged die's element: lightning

    f.drag_onto(0, 1);
    // A refused die travels home over time, so the exact position and scale checks below need this
    // wait.
    f.rt.run_for(0.6f);

    if (c.merges) {
        EXPECT_EQ(target.Level, c.target_level + 1);
        EXPECT_EQ(target.Skill_Element, SKILL_LIGHTNING);
        EXPECT_FALSE(source.Use);
        EXPECT_FALSE(source.object().active_self());
        // The slots swap no roles in a merge: the source slot becomes free for purchases, while
        // the target keeps its place and stays off the list.
        EXPECT_TRUE(available(*f.board, 0));
        EXPECT_FALSE(available(*f.board, 1));
        EXPECT_EQ(f.plays("Sound_DiceMerge"), 1);
    } else {
        EXPECT_TRUE(source.Use);
        EXPECT_EQ(source.Level, c.source_level);
        EXPECT_EQ(target.Level, c.target_level);
        EXPECT_EQ(target.Skill_Element, c.target_element);
        EXPECT_EQ(f.plays("Sound_DiceMerge"), 0);
    }
    // Either way the source ends at its home, unscaled and no longer lifted.
    EXPECT_EQ(source.object().local_position, source.OriginPos);
    EXPECT_EQ(source.object().local_scale, (pk::Vec3{1, 1, 1}));
    EXPECT_FALSE(source.Select);
    EXPECT_EQ(source.SelectIdx, -1);
    EXPECT_FALSE(source.face->override_sorting);
}

INSTANTIATE_TEST_SUITE_P(Board, DropOnDie,
                         ::testing::Values(DropCase{"FireOnFire", SKILL_FIRE, 2, SKILL_FIRE, 2, true},
                                           DropCase{"IceOnFire", SKILL_WATER, 2, SKILL_FIRE, 2, false},
                                           DropCase{"OtherLevel", SKILL_FIRE, 2, SKILL_FIRE, 3, false},
                                           DropCase{"FiveOnFiveMakesTheTopLevel", SKILL_LAND, 5, SKILL_LAND, 5, true},
                                           // Level 7 would have no shot: the drop is refused.
                                           DropCase{"SixOnSix", SKILL_POSION, 6, SKILL_POSION, 6, false}),
                         [](const ::testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

// A lock stops a die from being picked up but not from receiving one. The level goes from 4 to 5
// and the lock survives the merge; the drag takes only a few frames, far less than the five
// seconds a lock lasts.
TEST(BoardDrag, MergingIntoALockedDieIsAllowed) {
    BoardFixture f;
    f.place(0, SKILL_POSION, 4);
    Board& target = f.place(1, SKILL_POSION, 4);
    target.LockBorad();
    f.drag_onto(0, 1);
    EXPECT_EQ(target.Level, 5);
    EXPECT_TRUE(target.Lock);
}

// An empty slot is no drop target: dice cannot be moved around the board, only merged.
TEST(BoardDrag, DroppedOnAnEmptySlotReturnsHome) {
    BoardFixture f;
    Board& source = f.place(0, SKILL_FIRE, 1);
    f.drag_onto(0, 1);
    f.rt.run_for(0.6f);
    EXPECT_TRUE(source.Use);
    EXPECT_EQ(source.object().local_position, source.OriginPos);
}

TEST(BoardDrag, DieFollowsThePointerLiftedAndClampedToThePanel) {
    struct Case {
        pk::Vec2 to;  // canvas
        float x, y;   // expected position in the panel
    };
    // The panel lies 360 units below the canvas centre, so canvas y -214 is panel y 146. Canvas y
    // 100 would be 460 and is held at 151.55; -900 would be -540 and is held at -140.45. Sideways,
    // 500 and -600 are held at 438.5 and -437.5. The limits are not symmetric around zero.
    for (const Case& c : {Case{{500, -214}, 438.5f, 146}, Case{{-600, -214}, -437.5f, 146},
                          Case{{438, 100}, 438, 151.55f}, Case{{438, -900}, 438, -140.45f}}) {
        BoardFixture f;
        Board& die = f.place(6, SKILL_WIND, 2);  // top row, last column: (438, 146)
        f.press_and_drag(6, c.to);
        EXPECT_NEAR(die.object().local_position.x, c.x, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(die.object().local_position.y, c.y, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_EQ(die.object().local_scale, (pk::Vec3{1.2f, 1.2f, 1}));
        EXPECT_TRUE(die.face->override_sorting);
        // The fixture builds the canvas and the board with order 100, so a lifted die must sort
        // above that to be drawn over its neighbours.
        EXPECT_GT(die.face->sorting_order, 100);
        EXPECT_TRUE(die.shadow->object().active_self());
        f.release(c.to);
        // The shadow goes at the release itself, without waiting for the die to get home.
        EXPECT_FALSE(die.shadow->object().active_self());
    }
}

// The test above allows a small tolerance. 438.5 has an exact float value, so here the clamp must
// give the limit itself, with no rounding left over from the coordinate conversion.
TEST(BoardDrag, ClampHoldsExactlyAtTheEdge) {
    BoardFixture f;
    Board& die = f.place(6, SKILL_FIRE, 1);
    f.press_and_drag(6, {500, -214});
    EXPECT_EQ(die.object().local_position.x, 438.5f);
}

// Three separate reasons to refuse a press, each tried alone on a fresh board so that one cannot
// hide the failure of another. The first two belong to the die, the third is a flag on the battle
// controller that holds for the whole board.
TEST(BoardDrag, LockedBaseOrTutorialFrozenDiceCannotBePickedUp) {
    enum class Block { locked, base, tutorial_touch };
    for (Block block : {Block::locked, Block::base, Block::tutorial_touch}) {
        BoardFixture f;
        Board& die = f.place(3, SKILL_FIRE, 1);
        if (block == Block::locked) die.LockBorad();
        if (block == Block::base) die.set_base();
        if (block == Block::tutorial_touch) f.battle->touch = true;
        f.press_and_drag(3, {0, 0});
        EXPECT_FALSE(die.Select);
        EXPECT_EQ(die.object().local_position, die.OriginPos);
    }
}

TEST(BoardDrag, ADieLockedWhileDraggedIsPutBackHome) {
    BoardFixture f;
    Board& die = f.place(3, SKILL_FIRE, 1);
    Board& other = f.place(4, SKILL_FIRE, 1);
    // The die hovers over an equal one, so without the lock the release below would merge them.
    // That makes the unchanged level of the other die meaningful.
    f.press_and_drag(3, f.home_canvas_of(4));
    ASSERT_TRUE(die.Select);
    f.script({0});  // the first free die: the dragged one
    f.board->RandomLock();
    EXPECT_TRUE(die.Lock);
    // The lock ends the drag at once, while the pointer is still down. The later release must then
    // find nothing selected.
    EXPECT_FALSE(die.Select);
    f.release(f.home_canvas_of(4));
    f.rt.run_for(0.6f);
    EXPECT_EQ(other.Level, 1);  // no merge from a locked die
    EXPECT_EQ(die.object().local_position, die.OriginPos);
    EXPECT_EQ(die.object().local_scale, (pk::Vec3{1, 1, 1}));
}

// The slot object is reused for the next die, so drag state left behind by the old one would show
// up on the new one. The die vanishes while the pointer still holds it, and the release comes only
// after the slot is empty.
TEST(BoardDrag, ASlotEmptiedWhileDraggedComesBackCleanWhenBoughtAgain) {
    BoardFixture f;
    for (int i = 1; i < Borad_Ctr::k_slots; ++i) f.place(i, SKILL_FIRE, 3);
    Board& die = f.place(0, SKILL_WATER, 1);
    f.press_and_drag(0, {0, 0});
    f.script({0});  // the decrease picks slot 0
    f.board->RandomeDecrease();
    f.rt.run_for(1.2f);
    ASSERT_FALSE(die.Use);
    f.release({0, 0});
    f.script({0, 50, 2});  // slot 0 (the only free one), level roll, element
    f.board->RandomCreate();
    f.rt.run_for(0.5f);
    EXPECT_TRUE(die.Use);
    EXPECT_FALSE(die.Select);
    EXPECT_EQ(die.object().local_position, die.OriginPos);
    EXPECT_EQ(die.object().local_scale, (pk::Vec3{1, 1, 1}));
}

// ---- purchase

TEST(BoardPurchase, PaysTheRisingPriceAndLandsInARandomFreeSlot) {
    // The other 20 slots are filled so that slot 0 is the only place the later purchase can land.
    BoardFixture f;
    f.data.InGameMoney = 250;
    f.place(0, SKILL_FIRE, 1);
    f.script({2, 50, 4});  // third free slot (index 3), level roll, land
    f.board->RandomCreate();
    const Board& die = f.slot(3);
    EXPECT_TRUE(die.Use);
    EXPECT_EQ(die.Level, 1);
    EXPECT_EQ(die.Skill_Element, SKILL_LAND);
    EXPECT_EQ(f.data.InGameMoney, 150);
    // The price starts at 100, which is what 250 - 150 shows, and the first purchase raises it to
    // 103. The 102 set further down is therefore exactly one short.
    EXPECT_EQ(f.data.DiceCreatePrice, 103);
    EXPECT_FALSE(available(*f.board, 3));
    f.rt.run_for(0.45f);
    EXPECT_EQ(die.object().local_scale, (pk::Vec3{1, 1, 1}));  // grown in, exactly to 1

    f.data.InGameMoney = 102;  // below the price: nothing happens
    f.board->RandomCreate();
    EXPECT_EQ(f.data.InGameMoney, 102);
    // 21 slots less the placed die in slot 0 and the bought one in slot 3. The refused purchase
    // must not take a slot either.
    EXPECT_EQ(f.board->Available_List.size(), 19u);
}

TEST(BoardPurchase, LevelFromTheSpotDiceAbilityAndTheFullRunePage) {
    struct Case {
        int roll;
        float spot;
        bool page;
        int level;
    };
    // The spot dice ability claims the top of the roll: with 2, a roll of 99 gives level 2 but 98
    // does not. The full page turns a roll of 1 into level 3, and the last case shows that a roll
    // of 2 is already outside that, so the ability decides.
    for (const Case& c : {Case{50, 0, false, 1}, Case{99, 0, false, 1}, Case{99, 2, false, 2}, Case{98, 2, false, 1},
                          Case{1, 0, true, 3}, Case{1, 0, false, 1}, Case{2, 99, true, 2}}) {
        BoardFixture f;
        f.data.Ability_1_SpotDice = c.spot;
        f.data.RunePage_1_Complate = c.page;
        // A purchase draws three values in this order: free slot, level roll, element.
        f.script({0, double(c.roll), 0});
        f.board->RandomCreate();
        EXPECT_EQ(f.slot(0).Level, c.level) << "roll " << c.roll << " spot " << c.spot;
    }
}

TEST(BoardPurchase, KnockBackRuneKnocksMonstersBackOnEveryPurchase) {
    BoardFixture f;
    f.data.Special_KnockbackRune = true;
    f.board->RandomCreate();
    f.board->RandomCreate();
    EXPECT_EQ(f.battle->knock_back, 2);
}

TEST(BoardPurchase, AFullBoardRefusesUntilAMergeOrADecreaseFreesASlot) {
    BoardFixture f;
    // Slots 0 and 1 get the only pair of level-1 fire dice, the rest are wind at level 2. All 21
    // are in use, so the free list is empty.
    for (int i = 0; i < Borad_Ctr::k_slots; ++i) f.place(i, i < 2 ? SKILL_FIRE : SKILL_WIND, i < 2 ? 1 : 2);
    const int money = f.data.InGameMoney;
    f.board->RandomCreate();
    EXPECT_EQ(f.data.InGameMoney, money);
    EXPECT_TRUE(f.board->Available_List.empty());

    f.drag_onto(0, 1);  // merge frees slot 0
    EXPECT_EQ(f.board->Available_List, std::vector<int>{0});
    f.board->RandomCreate();
    EXPECT_TRUE(f.slot(0).Use);
    EXPECT_LT(f.data.InGameMoney, money);
    EXPECT_TRUE(f.board->Available_List.empty());

    // The purchase above was not scripted, so the level is set by hand: only a level-1 die is
    // emptied by a decrease, a higher one would just lose a level.
    f.slot(0).Level = 1;
    f.script({0});  // the decrease picks slot 0, a level-1 die
    f.board->RandomeDecrease();
    f.rt.run_for(1.f);
    EXPECT_TRUE(f.slot(0).Use);  // not before 1.05 s
    f.rt.run_for(0.1f);
    EXPECT_FALSE(f.slot(0).Use);
    EXPECT_EQ(f.board->Available_List, std::vector<int>{0});
    f.board->RandomCreate();
    EXPECT_TRUE(f.slot(0).Use);
}

// Base dice fill the slots without taking them off the free list, so a board full of them still
// accepts 21 purchases. Buying overwrites the base die and only then removes the slot from the
// list.
TEST(BoardPurchase, ReplacesABaseDie) {
    BoardFixture f;
    f.board->SetBaseAtt();
    EXPECT_EQ(f.board->Available_List.size(), 21u);
    for (const Board* b : f.board->Borad_List) EXPECT_TRUE(b->Use && b->is_base());
    f.script({5, 50, 1});
    f.board->RandomCreate();
    EXPECT_EQ(f.slot(5).Skill_Element, SKILL_WATER);
    EXPECT_FALSE(available(*f.board, 5));
    EXPECT_EQ(f.board->Available_List.size(), 20u);
}

// ---- sweeps

TEST(BoardSweep, ColumnFiresUnlockedDiceTopToBottomRowFiresEveryDieInUse) {
    BoardFixture f;
    f.place(2, SKILL_FIRE, 1);              // column 3, row 0
    f.place(9, SKILL_WATER, 2).LockBorad();  // column 3, row 1, locked
    f.place(16, SKILL_LAND, 3);             // column 3, row 2
    f.place(8, SKILL_WIND, 4);              // column 2, row 1
    f.board->CheckVerticalityLine(3);
    // Columns and rows are passed counting from 1, but the row in a shot counts from 0. Column 3
    // is slots 2, 9 and 16, and the locked slot 9 is skipped, leaving rows 0 and 2.
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{0, 1, SKILL_FIRE}, {2, 3, SKILL_LAND}}));
    EXPECT_TRUE(f.slot(2).Ani_Active->is_playing("play"));
    EXPECT_FALSE(f.slot(9).Ani_Active->is_playing("play"));

    f.battle->shots.clear();
    f.board->CheckHorizontalLine(2);
    // Row 2 is slots 7 to 13, fired from left to right. Here the locked die in slot 9 does fire,
    // unlike in the column sweep.
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{1, 4, SKILL_WIND}, {1, 2, SKILL_WATER}}));

    f.battle->shots.clear();
    // Out-of-range lines are ignored rather than clamped to the nearest valid one.
    for (int bad : {0, 8, -1}) f.board->CheckVerticalityLine(bad);
    for (int bad : {0, 4}) f.board->CheckHorizontalLine(bad);
    EXPECT_TRUE(f.battle->shots.empty());
}

TEST(BoardSweep, BaseDiceFireBaseShots) {
    BoardFixture f;
    f.board->SetBaseAtt();
    f.board->CheckVerticalityLine(1);
    EXPECT_EQ(f.battle->shots, (std::vector<Shot>{{0, 1, SKILL_BASE}, {1, 1, SKILL_BASE}, {2, 1, SKILL_BASE}}));
}

// ---- boss effects

TEST(BoardBoss, LockOneDiePicksTheNthFreeDieForFiveSeconds) {
    BoardFixture f;
    f.place(3, SKILL_FIRE, 1);
    f.place(5, SKILL_FIRE, 1).LockBorad();
    f.place(8, SKILL_FIRE, 1);
    f.place(12, SKILL_FIRE, 1);
    f.rt.run_for(5.1f);  // slot 5's own lock has run out
    // Locked only now, so that its lock is still running when the random lock picks. A lock set
    // along with slot 5's would have run out as well, and slot 12 would count as free.
    f.slot(12).LockBorad();
    f.script({1});  // free dice: 3, 5, 8 -> the second is 5
    f.board->RandomLock();
    EXPECT_TRUE(f.slot(5).Lock);
    EXPECT_FALSE(f.slot(3).Lock || f.slot(8).Lock);
    EXPECT_EQ(f.plays("Sound_DiceLock"), 1);
    EXPECT_TRUE(f.slot(5).Ani_Lock->is_playing("lock"));
    f.rt.run_for(4.9f);
    EXPECT_TRUE(f.slot(5).Lock);
    f.rt.run_for(0.2f);
    EXPECT_FALSE(f.slot(5).Lock);
    EXPECT_TRUE(f.slot(5).Ani_Lock->is_playing("unlock"));
}

TEST(BoardBoss, WithNoDiceLockAndDecreaseDoNothing) {
    BoardFixture f;
    f.board->RandomLock();
    f.board->RandomeDecrease();
    f.rt.run_for(1.2f);
    for (const Board* b : f.board->Borad_List) EXPECT_FALSE(b->Lock || b->Use);
    // The board must return before any sound is played, not merely leave the slots alone.
    EXPECT_TRUE(f.rt.audio().plays().empty());
    EXPECT_EQ(f.board->Available_List.size(), 21u);
}

TEST(BoardBoss, DecreaseShrinksOneLevelOrEmptiesALevelOneDie) {
    for (int level : {1, 2, 7}) {
        BoardFixture f;
        Board& die = f.place(4, SKILL_LIGHTNING, level);
        // No script is needed: slot 4 holds the only die, so it is picked whatever is drawn.
        f.board->RandomeDecrease();
        EXPECT_TRUE(die.Ani_Decrease->is_playing("decrase"));
        f.rt.run_for(1.1f);
        EXPECT_EQ(die.Use, level > 1);
        // An emptied slot keeps level 1 instead of dropping to 0, hence the lower bound.
        EXPECT_EQ(die.Level, std::max(1, level - 1));
        EXPECT_EQ(available(*f.board, 4), level == 1);
        if (level > 1) {
            EXPECT_EQ(die.face->sprite, f.board->face_sprite(SKILL_LIGHTNING, level - 1));
        }
    }
}

TEST(BoardBoss, ASecondRowLockCancelsTheFirstRowsPendingUnlock) {
    BoardFixture f;
    for (int column = 0; column < 6; ++column) f.place(column, SKILL_FIRE, 1);  // row 0; slot 6 stays empty
    for (int column = 0; column < 7; ++column) f.place(14 + column, SKILL_FIRE, 1);  // row 2
    f.script({0});
    f.board->LockOneLine();
    EXPECT_EQ(f.board->Tr_Lock_OneLine->local_position.y, 0.f);
    for (int column = 0; column < 7; ++column) {
        EXPECT_TRUE(f.slot(column).Lock);  // empty slot 6 included
        EXPECT_FALSE(f.slot(14 + column).Lock);
    }
    f.rt.run_for(2.f);
    f.script({2});
    f.board->LockOneLine();
    EXPECT_EQ(f.board->Tr_Lock_OneLine->local_position.y, -300.f);
    // Holds the row locked last. Row 0 is no longer remembered here, which fits its unlock never
    // coming.
    EXPECT_EQ(f.board->LockLine, 2);
    EXPECT_EQ(f.plays("Sound_DiceChain"), 2);

    f.rt.run_for(3.2f);  // past the first lock's 5 s: its unlock was cancelled
    // 2 + 3.2 = 5.2 s after the first lock, but only 3.2 s after the second, so both rows are
    // still locked.
    for (int column = 0; column < 7; ++column) EXPECT_TRUE(f.slot(column).Lock && f.slot(14 + column).Lock);
    f.rt.run_for(2.f);  // past the second lock's 5 s
    for (int column = 0; column < 7; ++column) {
        EXPECT_TRUE(f.slot(column).Lock);
        EXPECT_FALSE(f.slot(14 + column).Lock);
    }
    EXPECT_TRUE(f.board->Lock_OneLine_Ani->is_playing("unlock"));

    // The outer-row unlock frees the dice in use; the empty slot stays locked, and so does a
    // die bought into it, until a reset.
    f.board->LockUpDownLine();
    f.rt.run_for(6.1f);
    for (int column = 0; column < 6; ++column) EXPECT_FALSE(f.slot(column).Lock);
    EXPECT_TRUE(f.slot(6).Lock);
    f.script({0, 50, 0});
    // Slot 6 is the first free slot, since slots 0 to 5 are in use, so the scripted 0 lands the
    // die there.
    f.board->RandomCreate();
    ASSERT_TRUE(f.slot(6).Use);
    EXPECT_TRUE(f.slot(6).Lock);
    EXPECT_TRUE(f.slot(6).Ani_Lock->is_playing("lock"));
    f.board->Initalize();
    EXPECT_FALSE(f.slot(6).Lock);
}

TEST(BoardBoss, RowLockShakesThePanelAfterAWhile) {
    BoardFixture f;
    auto* shake = f.board->Board_Panel->get<Shake_Object>();
    f.board->LockOneLine();
    f.rt.run_for(0.55f);
    // The shake starts between 0.55 and 0.65 s after the lock. By about 1.05 s it must be over,
    // with the panel back at exactly its resting position, because the slots hang from it.
    EXPECT_EQ(shake->shakeDuration, 0.f);
    f.rt.run_for(0.1f);
    EXPECT_GT(shake->shakeDuration, 0.f);
    f.rt.run_for(0.4f);
    EXPECT_EQ(f.board->Board_Panel->local_position, board::k_panel_position);
}

TEST(BoardBoss, LockTopAndBottomLocksDiceInUseForSixSeconds) {
    BoardFixture f;
    f.place(0, SKILL_FIRE, 1);
    f.place(10, SKILL_FIRE, 1);
    f.place(20, SKILL_FIRE, 1);
    f.board->LockUpDownLine();
    EXPECT_TRUE(f.slot(0).Lock && f.slot(20).Lock);
    // Slot 10 is in the middle row. Slot 1 is in the top row but empty, and this lock passes over
    // empty slots, whereas the single-row lock takes them too.
    EXPECT_FALSE(f.slot(10).Lock || f.slot(1).Lock);
    f.rt.run_for(5.9f);
    EXPECT_TRUE(f.slot(0).Lock);
    f.rt.run_for(0.2f);
    EXPECT_FALSE(f.slot(0).Lock || f.slot(20).Lock);
}

TEST(BoardBoss, ReRollKeepsLevelsAndTurnsBaseDiceIntoLevelOneDice) {
    BoardFixture f;
    f.place(0, SKILL_FIRE, 5);
    f.place(1, SKILL_FIRE, 2).set_base();
    // One draw for each die in use, in slot order: 4 turns slot 0 into land, 5 turns slot 1 into
    // poison. Empty slots draw nothing and stay empty.
    f.script({4, 5});
    f.board->ChangeAllElement();
    EXPECT_EQ(f.slot(0).Skill_Element, SKILL_LAND);
    EXPECT_EQ(f.slot(0).Level, 5);
    EXPECT_EQ(f.slot(1).Skill_Element, SKILL_POSION);
    EXPECT_EQ(f.slot(1).Level, 1);
    EXPECT_FALSE(f.slot(2).Use);
    EXPECT_EQ(f.plays("Sound_DiceChange"), 1);
    EXPECT_TRUE(f.board->Dust_Effect->is_playing("play"));
}

// ---- tutorial and reset

TEST(BoardTutorial, TwoFireDiceInFixedSlotsThenAWindMergeThatMovesTheBar) {
    BoardFixture f;
    // False means the tutorial has not been finished yet; the fixture sets it to true so that the
    // other tests run under normal rules.
    f.data.Tutorial_Use = false;
    // The third press must do nothing: there are still two dice, and the overlays were hidden only
    // twice.
    for (int press = 0; press < 3; ++press) f.board->Tutorial_Create();
    EXPECT_TRUE(f.slot(9).Use && f.slot(11).Use);
    EXPECT_EQ(std::count_if(f.board->Borad_List.begin(), f.board->Borad_List.end(), [](const Board* b) { return b->Use; }), 2);
    EXPECT_EQ(f.slot(9).Skill_Element, SKILL_FIRE);
    EXPECT_EQ(f.slot(11).Level, 1);
    EXPECT_EQ(f.battle->tutorial_off, 2);

    f.drag_onto(9, 11);
    EXPECT_EQ(f.slot(11).Level, 2);
    // Nothing is scripted here, so the wind element has to come from the tutorial itself and not
    // from a lucky draw.
    EXPECT_EQ(f.slot(11).Skill_Element, SKILL_WIND);
    EXPECT_EQ(f.slot(11).face->sprite, f.board->face_sprite(SKILL_WIND, 2));
    EXPECT_TRUE(f.battle->touch);  // the tutorial sweep is running
    EXPECT_TRUE(f.bars->Vertical->active_self());
    EXPECT_EQ(f.battle->tutorial_off, 3);  // the drop hid the overlays
}

TEST(BoardReset, InitalizeEmptiesEverySlot) {
    BoardFixture f;
    f.board->SetBaseAtt();
    // One slot gets a normal, locked die over its base die, so the reset has to clear locks and
    // levels as well as base dice.
    f.place(3, SKILL_FIRE, 4).LockBorad();
    f.board->Initalize();
    for (const Board* b : f.board->Borad_List) {
        EXPECT_FALSE(b->Use || b->Lock || b->Select);
        EXPECT_FALSE(b->object().active_self());
        EXPECT_EQ(b->object().local_position, b->OriginPos);
    }
    EXPECT_EQ(f.board->Available_List.size(), 21u);
}

// Level 6 still has a numbered face and hides the text. Level 9 uses the star face, which does not
// show the level, so the text has to.
TEST(BoardFaces, StarFaceAndLevelTextFromSeven) {
    BoardFixture f;
    Board& die = f.place(0, SKILL_FIRE, 6);
    EXPECT_EQ(die.face->sprite, pk::sprite_id("die_fire_6"));
    EXPECT_FALSE(die.level_text->object().active_self());
    die.set_die(SKILL_FIRE, 9);
    EXPECT_EQ(die.face->sprite, pk::sprite_id("die_fire_star"));
    EXPECT_TRUE(die.level_text->object().active_self());
    EXPECT_EQ(die.level_text->text, "9");
}

}  // namespace

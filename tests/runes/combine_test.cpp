// Combining and changing runes on the real rune page: payment and result in one step.
#include <gtest/gtest.h>

#include <set>

#include "rune_screen_fixture.h"

using pk_test::RuneScreen;

namespace {
// SetRuneImage names the slot for the first rune only; the next two choices fill the remaining
// slots by themselves. The list needs at least three runes of the type, and tab 3 must be closed
// beforehand, because pressing it while open closes it.
void three_into_combine(RuneScreen& s, Rune_Type t) {
    s.page().Tab_3_On();
    s.choose(t, 0);
    s.combine().SetRuneImage(0);
    s.choose(t, 1);
    s.choose(t, 2);
}
}  // namespace

TEST(RuneCombine, ThreeFireLowAndAThousandGoldMakeAFireMid) {
    // Four runes of the type are stored so that one is left over, and the gold equals the price,
    // which checks that an exact amount is enough.
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Fire_Low, Fire_Low, Fire_Low, Fire_Low, Ice_Low});
        p.set_int("GameGold", 1000);
    });
    three_into_combine(s, Fire_Low);
    EXPECT_EQ(s.combine().Tx_UpgardePrice->text, "1000");
    // The fourth rune has the right type and is not blinded, so the refusal below can only come
    // from the full slots.
    EXPECT_TRUE(s.item(Fire_Low, 3)->Blind_Check == false);
    // A fourth rune with all three slots full is not taken.
    s.choose(Fire_Low, 3);
    EXPECT_FALSE(s.item(Fire_Low, 3)->Check_check);

    // Choosing runes may have touched the store already. From here the counters cover the upgrade
    // alone.
    s.store().reset();
    s.combine().UpgradeBttn();
    // Paid and stored at once, in one batch, before the animation ends.
    EXPECT_EQ(s.store().batches, 1);
    // The gold and the list have to go out together. A write outside the batch could leave a state
    // on disk where the player has paid without getting the rune.
    EXPECT_EQ(s.store().writes_outside_batch, 0);
    EXPECT_GT(s.store().writes, 0);
    EXPECT_EQ(s.d().GameGold, 0);
    EXPECT_EQ(s.rt.prefs().get_int("GameGold", -1), 0);
    // Three of the four Fire_Low are gone and Fire_Mid stands last, because types are ordered by
    // grade first and by element within a grade.
    EXPECT_EQ(s.stored_list(), (std::vector<int>{Fire_Low, Ice_Low, Fire_Mid}));
    // Input stays shut from the start of the animation until the result is collected with
    // GetBttn_On.
    EXPECT_FALSE(s.hub->touch);
    EXPECT_TRUE(s.combine().animating());
    s.page().Tab_1_On();  // blocked
    EXPECT_EQ(s.page()._PageType, Rune_Page_Combine);

    s.rt.run_for(2);
    EXPECT_FALSE(s.combine().animating());
    EXPECT_TRUE(s.combine().Result_Icon->object().active_self());
    EXPECT_TRUE(s.combine().Get_Bttn->active_self());
    s.combine().GetBttn_On();
    EXPECT_TRUE(s.hub->touch);
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Low, Ice_Low, Fire_Mid}));
    EXPECT_EQ(s.combine().Tx_UpgardePrice->text, "?");
}

// A refused payment must leave the gold, the runes and the input gate as they were, and must not
// start the animation.
TEST(RuneCombine, TooLittleGoldShowsTheToastAndChangesNothing) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Ice_Height, Ice_Height, Ice_Height});
        p.set_int("GameGold", 22999);
    });
    three_into_combine(s, Ice_Height);
    s.combine().UpgradeBttn();
    EXPECT_EQ(s.hub->calls, (std::vector<std::string>{"no gold"}));
    EXPECT_EQ(s.d().GameGold, 22999);
    EXPECT_EQ(s.types(), (std::vector<int>{Ice_Height, Ice_Height, Ice_Height}));
    EXPECT_TRUE(s.hub->touch);
    EXPECT_FALSE(s.combine().animating());
}

TEST(RuneCombine, OtherTypesAreBlindedAndAChosenRuneCannotBeChosenAgain) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Wind_Mid, Wind_Mid, Wind_Mid, Fire_Low, Fire_Low, Fire_Low}); });
    s.page().Tab_3_On();
    s.choose(Wind_Mid, 0);
    s.combine().SetRuneImage(1);
    // The chosen rune is in this loop too: it stays unblinded like the others of its type.
    for (Rune_Item* r : s.inv().Rune_List) EXPECT_EQ(r->Blind_Check, r->_Type != Wind_Mid);
    s.choose(Wind_Mid, 0);  // the same rune again
    // The true entries are the filled slots. If the same rune could be taken twice, one rune would
    // count as two of the three.
    EXPECT_EQ(std::count(s.combine().CheckSlot_List.begin(), s.combine().CheckSlot_List.end(), true), 1);
    s.choose(Fire_Low, 0);  // blinded
    EXPECT_EQ(std::count(s.combine().CheckSlot_List.begin(), s.combine().CheckSlot_List.end(), true), 1);
}

TEST(RuneCombine, AQuitMidAnimationLosesNothing) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Poison_Mid, Poison_Mid, Poison_Mid});
        p.set_int("GameGold", 6000);
    });
    three_into_combine(s, Poison_Mid);
    s.combine().UpgradeBttn();
    // Ten steps of 1/60 second are about 0.17 seconds, well before the animation is over.
    s.rt.step(1.f / 60, 10);  // mid-animation
    s.restart();
    // The price of 5000 was taken from 6000 before the restart, and the new rune was stored in the
    // same step, so both are read back.
    EXPECT_EQ(s.d().GameGold, 1000);
    EXPECT_EQ(s.types(), (std::vector<int>{Poison_Height}));
    EXPECT_TRUE(s.hub->touch);
    // Hiding the tab mid-animation ends it too, with input open again.
    s.d().SetGameGold(5000);
    s.inv().CreateRune(Poison_Mid);
    s.inv().CreateRune(Poison_Mid);
    s.inv().CreateRune(Poison_Mid);
    three_into_combine(s, Poison_Mid);
    s.combine().UpgradeBttn();
    // The result is not collected here. Without ending the animation on hiding, the input gate
    // would stay shut, since the button that opens it is hidden as well.
    s.combine().object().set_active(false);
    EXPECT_TRUE(s.hub->touch);
    EXPECT_FALSE(s.combine().animating());
}

TEST(RuneChange, AReRollDrawsAnotherElementDirectly) {
    // The draw keeps returning the rune's own element index (poison = 5, the top of [0, 5)
    // clamps to 4): the result is still another element, from one draw.
    auto random = std::make_unique<pk::ScriptedRandom>(std::initializer_list<double>{5, 5, 5});
    // The screen takes ownership of the generator, so a plain pointer is kept to count the draws.
    // It is valid as long as the screen lives.
    pk::ScriptedRandom* script = random.get();
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Fire_Low, Poison_Mid});
        p.set_int("GameGold", 5000);
    },
                 std::move(random));
    s.page().Tab_4_On();
    s.choose(Poison_Mid);
    s.change().EquipRune();
    EXPECT_TRUE(s.item(Fire_Low)->Blind_Check);
    // Counted just before the change, so draws made while the screen was set up do not matter.
    const size_t before = script->remaining();
    s.store().reset();
    s.change().SetRandomType();
    EXPECT_EQ(s.store().batches, 1);
    EXPECT_EQ(s.store().writes_outside_batch, 0);
    EXPECT_EQ(before - script->remaining(), 1u);
    // Land has index 4 among the elements, so the clamped draw gives Land at the unchanged grade.
    EXPECT_EQ(s.change().result(), Land_Mid);
    EXPECT_EQ(s.d().GameGold, 0);
    // Saved at once, in place, unsorted.
    EXPECT_EQ(s.stored_list(), (std::vector<int>{Fire_Low, Land_Mid}));
    EXPECT_FALSE(s.hub->touch);
    s.rt.run_for(2);
    EXPECT_TRUE(s.change().Result_Image->object().active_self());
    s.change().GetRune();
    EXPECT_TRUE(s.hub->touch);
}

// An elemental rune has five others in its grade and a special rune has eleven. The lambda
// replaces the random source and returns lo, lo + 1 and so on. As many different results as draws
// proves that no two draws meet in the same type and none is left out.
TEST(RuneChange, DrawsCoverEveryOtherValueAndNeverTheSame) {
    for (int t : {int(Poison_Mid), int(Fire_Legend), int(Meteo_Special), int(MultiSpawn_Rune), int(Knockback_Rune)}) {
        std::set<int> seen;
        const int choices = runes::is_special(Rune_Type(t)) ? 11 : 5;
        for (int draw = 0; draw < choices; ++draw) {
            const Rune_Type r = changed_type(Rune_Type(t), [&](int lo, int) { return lo + draw; });
            EXPECT_NE(r, t);
            EXPECT_EQ(runes::grade_of(r), runes::grade_of(Rune_Type(t)));
            seen.insert(r);
        }
        EXPECT_EQ(int(seen.size()), choices) << t;
    }
}

TEST(RuneChange, TooLittleGoldShowsTheToast) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Fire_Low});
        p.set_int("GameGold", 4999);
    });
    s.page().Tab_4_On();
    s.choose(Fire_Low);
    s.change().EquipRune();
    s.change().SetRandomType();
    EXPECT_EQ(s.hub->calls, (std::vector<std::string>{"no gold"}));
    // The rune put up for the change is still in the inventory, so a refusal has nothing to give
    // back.
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Low}));
}

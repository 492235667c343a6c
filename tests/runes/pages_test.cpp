// The two rune pages on the real rune page: equipping, taking off, the record's rune values,
// the information tab and the page-2 purchase.
#include <gtest/gtest.h>

#include "attacks/element_values.h"
#include "board/skill_element.h"
#include "rune_screen_fixture.h"

using pk_test::RuneScreen;

namespace {
// Page 1: slots 0-1 fire, 2-3 ice, 4-5 wind, 6-7 lightning, 8-9 poison, 10-11 land, 12-13 open, 14 special.
// Page 2: the same for 0-11, 12-17 open, 18-20 special.
constexpr int k_fire_slot = 0, k_open_slot = 12, k_special_1 = 14, k_special_2 = 18;
}  // namespace

// The value of an element is the sum over its equipped runes, whichever slot they sit in: 0.15 for
// the legend on a fire slot plus 0.02 for the mid on an open one.
TEST(RunePages, FireLegendAndFireMidGiveSeventeenPercentAndAStrongerFireShot) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Mid, Fire_Legend}); });
    s.equip(s.page_1(), Fire_Legend, k_fire_slot);
    s.equip(s.page_1(), Fire_Mid, k_open_slot);
    EXPECT_FLOAT_EQ(s.d().Rune_Fire_Value, 0.17f);
    // Equipping moves a rune out of the inventory, so it is held in one place at a time.
    EXPECT_EQ(s.inv().rune_count(), 0);
    // The shot value of 100 is raised by 17 percent. A tolerance is needed because the sum is in
    // floating point.
    EXPECT_NEAR(shot_attack(SKILL_FIRE, 1), 117.f, 1e-3);

    s.page_1().InfoTab_On();
    EXPECT_EQ(s.page_1().InfoTab->Tx_Fire_Value->text, "+17%");
    EXPECT_EQ(s.page_1().InfoTab->Tx_Ice_Value->text, "+0%");
    EXPECT_TRUE(s.hub->info);
    s.page().Tab_2_On();  // tab controls wait while the information tab is open
    EXPECT_EQ(s.page()._PageType, Rune_Page_1);
    s.page_1().InfoTab->Close_Tab();
    EXPECT_FALSE(s.hub->info);

    // A restart reads the pages back: the same total.
    s.restart();
    EXPECT_FLOAT_EQ(s.d().Rune_Fire_Value, 0.17f);
    EXPECT_EQ(s.page_1().slot_type(k_fire_slot), Fire_Legend);
}

TEST(RunePages, SlotsTakeOnlyTheirKindAndReplacingReturnsTheOldRune) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Low, Ice_Mid, Ice_Legend, Poison_Special}); });
    // Choosing a rune highlights the slots that would take it: for an ice rune its own slots and
    // the open ones, but neither fire nor special.
    s.choose(Ice_Mid);
    EXPECT_FALSE(s.page_1().RuneSlot_List[k_fire_slot]->highlighted());
    EXPECT_TRUE(s.page_1().RuneSlot_List[2]->highlighted());
    EXPECT_TRUE(s.page_1().RuneSlot_List[k_open_slot]->highlighted());
    EXPECT_FALSE(s.page_1().RuneSlot_List[k_special_1]->highlighted());
    // An ice rune on a fire slot is refused even when called directly.
    s.page_1().equip(*s.page_1().RuneSlot_List[k_fire_slot]);
    EXPECT_EQ(s.page_1().slot_type(k_fire_slot), END);

    // Tapping a slot puts the selected rune on it. The next line then equips a second ice rune on
    // the same slot, which must push the first back into the inventory.
    s.page_1().RuneSlot_List[2]->SelectThis();
    s.equip(s.page_1(), Ice_Legend, 2);
    EXPECT_EQ(s.page_1().slot_type(2), Ice_Legend);
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Low, Ice_Mid, Poison_Special}));
    // Only the legend counts now. A total of 0.17 would mean the replaced rune was still being
    // added.
    EXPECT_FLOAT_EQ(s.d().Rune_Ice_Value, 0.15f);
}

TEST(RunePages, PageTwoCountsOnlyWhileUnlocked) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Lightning_Height});
        p.set_int("Page_2_6", Lightning_Height);  // stored on a page that was never bought
        p.set_int("GameDia", 500);
    });
    // The rune stored on page 2 gives nothing while the page is locked, although its key is there.
    EXPECT_FLOAT_EQ(s.d().Rune_Lightning_Value, 0);
    s.page().Tab_2_On();
    s.choose(Lightning_Height);
    s.page_2().RuneSlot_List[7]->SelectThis();  // locked: nothing happens
    EXPECT_EQ(s.page_2().slot_type(7), END);
    EXPECT_TRUE(s.page_2().LockPage->active_self());

    s.page_2().BuyPage_2();  // exactly 500 diamonds
    EXPECT_EQ(s.d().GameDia, 0);
    EXPECT_TRUE(s.d().Unlock_Page_2);
    EXPECT_TRUE(s.rt.prefs().get_bool("Unlock_Page2", false));
    EXPECT_FALSE(s.page_2().LockPage->active_self());
    // Buying the page recomputes the values at once, so the rune stored earlier counts without a
    // restart.
    EXPECT_FLOAT_EQ(s.d().Rune_Lightning_Value, 0.07f);
    s.equip(s.page_2(), Lightning_Height, 7);
    // Slots 6 and 7 both hold a Lightning_Height now, and equal runes add up: 0.07 + 0.07.
    EXPECT_FLOAT_EQ(s.d().Rune_Lightning_Value, 0.14f);

    s.d().SetGameDia(900);
    s.page_2().BuyPage_2();  // a second purchase charges nothing
    EXPECT_EQ(s.d().GameDia, 900);
}

TEST(RunePages, TooFewDiamondsShowTheToastOnly) {
    RuneScreen s([](pk::Prefs& p) { p.set_int("GameDia", 499); });
    s.page_2().BuyPage_2();
    EXPECT_EQ(s.hub->calls, (std::vector<std::string>{"no diamonds"}));
    // 499 is one below the 500 that were enough in the test before. A refusal must take no part of
    // the sum.
    EXPECT_EQ(s.d().GameDia, 499);
    EXPECT_FALSE(s.d().Unlock_Page_2);
}

TEST(RunePages, SpecialFlagsFollowTheSpecialSlots) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Poison_Special, Land_Special, Fire_Special, Fire_Special});
        // Page 2 has to be unlocked from the start, because runes on a locked page are not
        // counted.
        p.set_bool("Unlock_Page2", true);
    });
    s.equip(s.page_1(), Poison_Special, k_special_1);
    EXPECT_TRUE(s.d().Special_PoisonRune);
    EXPECT_FALSE(s.d().Special_LandRune);
    s.equip(s.page_1(), Land_Special, k_special_1);  // swapping in slot 14 swaps the flags
    EXPECT_FALSE(s.d().Special_PoisonRune);
    EXPECT_TRUE(s.d().Special_LandRune);

    // Fire_Special on both pages: taking one off leaves the flag on.
    s.page().Tab_2_On();
    s.equip(s.page_2(), Fire_Special, k_special_2);
    s.page().Tab_1_On();
    // This replaces the Land_Special still sitting in the slot. Fire_Special is now on both pages.
    s.equip(s.page_1(), Fire_Special, k_special_1);
    s.page().Tab_2_On();
    ASSERT_TRUE(s.page_2().take_off(k_special_2));
    // The flag has to be worked out from both pages. Clearing it merely because one rune was taken
    // off would lose the effect of the other.
    EXPECT_TRUE(s.d().Special_FireRune);
    s.page().Tab_1_On();
    ASSERT_TRUE(s.page_1().take_off(k_special_1));
    EXPECT_FALSE(s.d().Special_FireRune);
}

TEST(RunePages, AFullPageOneSetsTheCompleteFlagAndARestartRestoresIt) {
    // The same fifteen runes appear twice: here as stock, below by slot number. Entry i must fit
    // slot i, so the mid runes go to the open slots 12 and 13 and Buff_Rune to the special slot
    // 14.
    std::vector<int> runes = {Fire_Low, Fire_Low, Ice_Low, Ice_Low, Wind_Low, Wind_Low, Lightning_Low, Lightning_Low,
                              Poison_Low, Poison_Low, Land_Low, Land_Low, Fire_Mid, Fire_Mid, Buff_Rune};
    RuneScreen s([&](pk::Prefs& p) { pk_test::store_list(p, runes); });
    const std::vector<Rune_Type> order = {Fire_Low, Fire_Low, Ice_Low, Ice_Low, Wind_Low, Wind_Low, Lightning_Low, Lightning_Low,
                                          Poison_Low, Poison_Low, Land_Low, Land_Low, Fire_Mid, Fire_Mid, Buff_Rune};
    for (int i = 0; i < 15; ++i) {
        // Checked before the rune is placed, so the flag must still be off with fourteen slots
        // filled.
        EXPECT_FALSE(s.d().RunePage_1_Complate) << i;
        s.equip(s.page_1(), order[size_t(i)], i);
    }
    EXPECT_TRUE(s.d().RunePage_1_Complate);
    EXPECT_FLOAT_EQ(s.d().BuffRune_Value, 1.5f);
    s.page().Tab_1_On();
    EXPECT_TRUE(s.page_1().Full_Effect->active_self());

    s.restart();
    EXPECT_TRUE(s.d().RunePage_1_Complate);
    EXPECT_TRUE(s.d().Special_BuffRune);
    // A single empty slot is enough to clear the flag, whichever kind it is.
    ASSERT_TRUE(s.page_1().take_off(3));
    EXPECT_FALSE(s.d().RunePage_1_Complate);
}

TEST(RunePages, TheTakeOffControlReturnsOneRuneHoweverOftenItIsTapped) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Wind_Mid}); });
    s.equip(s.page_1(), Wind_Mid, 4);
    s.page_1().RuneSlot_List[4]->SelectRune();
    // The call names the rune type and the slot: 9 is Wind_Mid, sitting on slot 4.
    EXPECT_EQ(s.hub->calls.back(), "detail 9@4");
    s.view.detail_pop->ClearRune();
    // The slot is already empty at the second tap. Returning the rune shown by the pop-up again
    // would turn one rune into two.
    s.view.detail_pop->ClearRune();  // tapped again while the pop-up closes
    EXPECT_EQ(s.types(), (std::vector<int>{Wind_Mid}));
    EXPECT_EQ(s.stored_list(), (std::vector<int>{Wind_Mid}));
    EXPECT_EQ(s.page_1().slot_type(4), END);
    // The second tap must not close the pop-up again either.
    EXPECT_EQ(std::count(s.hub->calls.begin(), s.hub->calls.end(), "detail off"), 1);

    s.restart();  // in the inventory once, the slot empty
    EXPECT_EQ(s.types(), (std::vector<int>{Wind_Mid}));
    EXPECT_EQ(s.page_1().slot_type(4), END);
}

// While the gate is shut, a tap on a rune and a press on a tab are both dropped, not kept for
// later: no pop-up call, no selection and no page change.
TEST(RunePages, TapsWaitForTheMenuInputGate) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Low}); });
    s.hub->touch = false;
    s.item(Fire_Low)->RuneInfo_On();
    s.page().Tab_2_On();
    EXPECT_TRUE(s.hub->calls.empty());
    EXPECT_EQ(s.inv().SelectIdx, -1);
    EXPECT_EQ(s.page()._PageType, Rune_Page_1);
}

TEST(RunePages, SwitchingPagesLeavesNoHighlightAndNoSelection) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Low}); });
    s.choose(Fire_Low);
    // Asserted first, because without a highlight to begin with the loop below would prove
    // nothing.
    ASSERT_TRUE(s.page_1().RuneSlot_List[k_fire_slot]->highlighted());
    s.page().Tab_2_On();
    s.page().Tab_1_On();
    // The two pages have different types. The casts to their common base let them share one list.
    for (Rune_Tab* p : {static_cast<Rune_Tab*>(&s.page_1()), static_cast<Rune_Tab*>(&s.page_2())})
        for (Rune_Slot* slot : p->RuneSlot_List) EXPECT_FALSE(slot->highlighted());
    EXPECT_EQ(s.inv().SelectIdx, -1);
}

// An elemental rune shows its value and hides the explanation; a special rune does the reverse.
// The same pop-up is used for both, so a switch has to turn one text off as well as the other on.
TEST(RunePages, PopUpTextsFollowTheType) {
    RuneScreen s;
    s.view.info_pop->SetRuneInfo(Wind_Height);
    EXPECT_EQ(s.view.info_pop->tx_Grade->text, "-epic-");
    EXPECT_EQ(s.view.info_pop->tx_Value->text, "+7%");
    EXPECT_FALSE(s.view.info_pop->tx_Explanation->object().active_self());
    s.view.info_pop->SetRuneInfo(Meteo_Special);
    EXPECT_EQ(s.view.info_pop->tx_Grade->text, "-mystic-");
    EXPECT_EQ(s.view.info_pop->tx_Explanation->text, "reduces meteo skill time");
    EXPECT_FALSE(s.view.info_pop->tx_Value->object().active_self());
    s.view.info_pop->SetRuneInfo(END);  // no rune: unchanged
    EXPECT_EQ(s.view.info_pop->_Type, Meteo_Special);
}

// The store is checked against the slot kinds on loading. A rune that does not fit is moved to the
// inventory, so the player keeps it, while its slot stays empty.
TEST(RunePages, AStoredRuneTheSlotWouldNotTakeGoesBackToTheInventory) {
    RuneScreen s([](pk::Prefs& p) {
        p.set_int("Page_1_0", Ice_Legend);      // an ice rune on a fire slot
        p.set_int("Page_1_14", Fire_Legend);    // an elemental rune on the special slot
        p.set_int("Page_1_12", Meteo_Special);  // a special rune on an open slot
        p.set_int("Page_1_1", Fire_Mid);        // fits
    });
    EXPECT_EQ(s.page_1().slot_type(0), END);
    EXPECT_EQ(s.page_1().slot_type(14), END);
    EXPECT_EQ(s.page_1().slot_type(12), END);
    EXPECT_EQ(s.page_1().slot_type(1), Fire_Mid);
    // The returned runes are sorted in by type, not kept in the order of their slots.
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Legend, Ice_Legend, Meteo_Special}));
    // The special rune is now only in the inventory, so its effect must be off. Likewise, the fire
    // value comes from Fire_Mid alone, without the legend.
    EXPECT_FALSE(s.d().Special_MeteoRune);
    EXPECT_FLOAT_EQ(s.d().Rune_Fire_Value, 0.02f);
    EXPECT_FLOAT_EQ(s.d().Rune_Ice_Value, 0);
    // Each rune is kept once: the page was stored again without them.
    s.restart();
    // If the old page keys were still stored, this second load would return the three runes again
    // and the list would hold six.
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Legend, Ice_Legend, Meteo_Special}));
    EXPECT_EQ(s.page_1().slot_type(1), Fire_Mid);
}

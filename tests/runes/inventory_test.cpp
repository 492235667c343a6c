// The rune inventory on the real rune page: order, indices, saving, the grid and hiding.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sprites.h"

#include "rune_screen_fixture.h"
#include "runes/rune_type.h"

using pk_test::RuneScreen;

// A rune is stored as its type number alone, so grade, kind and texts all have to follow from that
// number.
TEST(RuneCatalogue, TypesFixGradeKindValueAndTexts) {
    struct Case {
        Rune_Type type;
        int grade;
        Rune_Kind kind;
        const char* grade_text;
        const char* value_text;
    };
    for (const Case& c : {Case{Fire_Low, 0, Kind_Fire, "-normal-", "+0.5%"}, Case{Ice_Mid, 1, Kind_Ice, "-rare-", "+2%"},
                          Case{Lightning_Height, 2, Kind_Lightning, "-epic-", "+7%"},
                          Case{Wind_Legend, 3, Kind_Wind, "-legend-", "+15%"}, Case{Land_Mid, 1, Kind_Land, "-rare-", "+2%"},
                          Case{Poison_Low, 0, Kind_Poison, "-normal-", "+0.5%"},
                          Case{Knockback_Rune, 4, Kind_Special, "-mystic-", ""}}) {
        EXPECT_EQ(runes::grade_of(c.type), c.grade) << c.type;
        EXPECT_EQ(runes::kind_of(c.type), c.kind) << c.type;
        // STREQ compares the characters; comparing the two pointers would say nothing about the
        // text.
        EXPECT_STREQ(runes::grade_text(c.grade), c.grade_text);
        EXPECT_STREQ(runes::value_text(c.grade), c.value_text);
    }
    EXPECT_STREQ(runes::explanation_text(Fire_Special), "splash range of the fire dice is increased");
    // An open slot, Kind_None, takes elemental runes but no special one. A slot with a kind takes
    // only that kind, so a special slot refuses elemental runes too.
    EXPECT_TRUE(runes::slot_accepts(Kind_None, Kind_Poison));
    EXPECT_FALSE(runes::slot_accepts(Kind_None, Kind_Special));
    EXPECT_FALSE(runes::slot_accepts(Kind_Fire, Kind_Ice));
    EXPECT_FALSE(runes::slot_accepts(Kind_Special, Kind_Fire));
}

TEST(RuneInventory, AdditionsSortRenumberAndSaveTheShownOrder) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Ice_Mid, Ice_Mid}); });
    s.inv().CreateRune(Fire_Low);
    // The new rune sorts to the front, which moves the two Ice_Mid from indices 0 and 1 to 1 and
    // 2. The index in a rune must match its place in the list, because selections are made by
    // index.
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Low, Ice_Mid, Ice_Mid}));
    EXPECT_EQ(s.indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.stored_list(), (std::vector<int>{0, 7, 7}));
    // The grid shows the list order.
    EXPECT_EQ(s.inv().Rune_List[0]->object().sibling_index(), 0);

    s.inv().CreateRune(END);  // no rune: never added
    EXPECT_EQ(s.inv().rune_count(), 3);
}

TEST(RuneInventory, TheGridGrowsByRowsOfFive) {
    struct Case {
        int runes;
        float height, y;
    };
    // Rows are the runes divided by five, rounded up, with one row as the least. A further row
    // adds 200 to the height and lowers the grid by 135. Eleven runes need three rows: 500 + 2 *
    // 200 = 900 and 95 - 2 * 135 = -175.
    for (const Case& c : {Case{0, 500, 95}, Case{1, 500, 95}, Case{5, 500, 95}, Case{6, 700, -40}, Case{11, 900, -175}}) {
        RuneScreen s([&](pk::Prefs& p) { pk_test::store_list(p, std::vector<int>(size_t(c.runes), Fire_Low)); });
        pk::Object& grid = *s.inv().Grid;
        EXPECT_EQ(grid.get<pk::Graphic>()->size.y, c.height) << c.runes;
        EXPECT_EQ(grid.get<pk::Graphic>()->size.x, 1036) << c.runes;
        EXPECT_EQ(grid.local_position.y, c.y) << c.runes;
        // The scroll area has to grow with the grid, or the lower rows could not be reached.
        EXPECT_EQ(s.inv().Scroll->content_height, c.height);
    }
}

TEST(RuneInventory, LoadingAThousandRunesSortsAndSavesOnce) {
    RuneScreen s([](pk::Prefs& p) {
        std::vector<int> list;
        // The types run from 35 down to 0 again and again, so the list is far from sorted and
        // holds many duplicates.
        for (int i = 0; i < 1000; ++i) list.push_back(35 - i % 36);
        pk_test::store_list(p, list);
        // Writing the test list goes through the same counting store, so the counters are reset
        // before the screen loads it. The cast relies on the screen passing its CountingPrefs
        // here.
        static_cast<pk_test::CountingPrefs&>(p).reset();
    });
    // The list is written once (1000 keys), not once per rune (half a million).
    EXPECT_LT(s.store().writes, 1100);
    ASSERT_EQ(s.inv().rune_count(), 1000);
    const std::vector<int> t = s.types();
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
    EXPECT_EQ(s.stored_list(), t);
}

TEST(RuneInventory, TakingTheSelectedRuneRenumbersWithoutGapsAndSavesOneFewer) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Low, Ice_Mid, Ice_Mid, Wind_Height, Buff_Rune}); });
    // Index 2 is the second of two equal runes, so exactly the selected one has to go and its twin
    // stays.
    s.inv().SelectIdx = 2;
    EXPECT_EQ(s.inv().FindSelectRune(), Ice_Mid);
    EXPECT_EQ(s.inv().SelectIdx, -1);
    EXPECT_EQ(s.indices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.stored_list(), (std::vector<int>{Fire_Low, Ice_Mid, Wind_Height, Buff_Rune}));
    // Five runes used the keys 0 to 4. With four left, the last key has to be deleted, or an old
    // rune would remain in the store.
    EXPECT_FALSE(s.rt.prefs().has_key("Rune_List4"));
}

TEST(RuneInventory, DeleteCheckRemovesTheMarkedAndLeavesNoSelection) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Low, Fire_Low, Fire_Low, Ice_Mid}); });
    // The selected rune is not among the marked ones. After the deletion it moves from index 3 to
    // 1, so the old selection would point past the end of the list; it is cleared instead.
    s.inv().SelectIdx = 3;
    for (int i : {0, 2}) s.inv().Check_On(i);
    s.inv().Delete_Check();
    EXPECT_EQ(s.types(), (std::vector<int>{Fire_Low, Ice_Mid}));
    EXPECT_EQ(s.indices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.inv().SelectIdx, -1);
    EXPECT_EQ(s.stored_list(), (std::vector<int>{Fire_Low, Ice_Mid}));
}

// Two Fire_Low are too few for a combination, and three Fire_Legend cannot be combined further, so
// only the Ice_Mid remain visible.
TEST(RuneInventory, TheCombineTabShowsOnlyTriplesBelowLegend) {
    RuneScreen s([](pk::Prefs& p) {
        pk_test::store_list(p, {Fire_Low, Fire_Low, Ice_Mid, Ice_Mid, Ice_Mid, Fire_Legend, Fire_Legend, Fire_Legend});
    });
    s.page().Tab_3_On();
    EXPECT_EQ(s.inv().TotalCount, 3);
    // The other runes are hidden, not removed: they keep their places in the list, while
    // TotalCount counts the visible ones.
    for (Rune_Item* r : s.inv().Rune_List) EXPECT_EQ(r->shown(), r->_Type == Ice_Mid) << r->_Type;
    // A second press closes the tab onto page 1 with every rune shown again.
    s.page().Tab_3_On();
    EXPECT_EQ(s.page()._PageType, Rune_Page_1);
    EXPECT_EQ(s.inv().TotalCount, 8);
}

TEST(RuneInventory, AChangedTypeKeepsItsPlaceUntilTheNextSort) {
    RuneScreen s([](pk::Prefs& p) { pk_test::store_list(p, {Fire_Mid, Ice_Mid}); });
    s.inv().SelectIdx = 0;
    // The change applies to the rune at SelectIdx. Poison_Mid would sort behind Ice_Mid, yet it
    // stays at index 0.
    s.inv().ChangeType(Poison_Mid);
    Rune_Item& r = *s.inv().Rune_List[0];
    EXPECT_EQ(r._Type, Poison_Mid);
    EXPECT_EQ(r._Kind, Kind_Poison);
    // The picture is numbered by type, 11 for Poison_Mid, and the frame by grade, 1 for the middle
    // one.
    EXPECT_EQ(r.RuneImage->sprite, pk::sprite_id("rune_11"));
    EXPECT_EQ(r.Frame->sprite, pk::sprite_id("rune_frame_1"));
}

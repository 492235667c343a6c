// Rune boxes, free timers, premium keys, the package ladder and gold packs on the real shop page.
#include <gtest/gtest.h>

#include <chrono>

#include "meta_stage.h"
#include "runes/rune_type.h"

namespace {

using pk_test::MetaStage;
using namespace std::chrono_literals;

// The rolls sit on both sides of each step. A normal box changes grade at 54 and 99, a premium one
// at 51, 96 and 98, so a roll of 98 is still grade 1 in the first but already grade 4 in the
// second.
TEST(RuneBoxes, GradesFollowTheRollBoundaries) {
    struct Case {
        int r, normal, premium;
    };
    for (Case c : {Case{0, 0, 1}, Case{50, 0, 1}, Case{51, 0, 2}, Case{53, 0, 2}, Case{54, 1, 2}, Case{95, 1, 2},
                   Case{96, 1, 3}, Case{97, 1, 3}, Case{98, 1, 4}, Case{99, 2, 4}, Case{100, 2, 4}}) {
        EXPECT_EQ(normal_box_grade(c.r), c.normal) << c.r;
        EXPECT_EQ(premium_box_grade(c.r), c.premium) << c.r;
    }
}

TEST(RuneBoxes, ADrawStoresItsRuneAtOnceAndTheRevealShowsItAfterItsEffect) {
    MetaStage f(5000);
    NormalBox_Pop& pop = *f.pops.normal;
    pk_test::open(pop);
    // The draw takes two numbers in this order: the grade roll, where 99 is the lowest that gives
    // grade 2, then the value that comes out as the Rune_Type.
    f.random->push({99, 15});  // epic, the fourth element: wind
    pop.PickRandomRune();
    EXPECT_EQ(f.inventory->runes, std::vector<Rune_Type>{Rune_Type(15)}) << "in the inventory before the reveal";
    EXPECT_EQ(pop.Grade, 2);
    EXPECT_EQ(pop.Tx_RuneResult->text, "Rune Wind +7%");
    EXPECT_FALSE(pop.Close_Bttn->active_self());
    // Called by hand before any frame has run, this must not bring the close button up early; only
    // the time passed in the run below does.
    pop.Start_Result();
    EXPECT_FALSE(pop.Close_Bttn->active_self()) << "no result before the reveal effect";
    f.run(2.2f);
    EXPECT_TRUE(pop._Show);
    EXPECT_TRUE(pop.Close_Bttn->active_self());
    EXPECT_TRUE(pop.ReTry_Bttn->active_self());
    EXPECT_TRUE(pop.Tx_RuneResult->object().active_self());

    f.random->push({0, 2});  // a second draw starts its reveal again
    pop.PickRandomRune();
    // No frame has run since the second draw, so the flag and the retry button must be reset by
    // the draw itself.
    EXPECT_FALSE(pop._Show);
    EXPECT_FALSE(pop.ReTry_Bttn->active_self());
    EXPECT_EQ(pop.Tx_RuneResult->text, "Rune Lightning +0.5%");
}

TEST(RuneBoxes, APremiumBoxOpenedWithAKeyOffersNoRetryAndTheRetryShowsTheKeys) {
    MetaStage f(0, [](pk::Prefs& p) { p.set_int("Primiumkey", 3); });
    PrimiumBox_Pop& pop = *f.pops.premium;
    pk_test::open(pop);
    f.random->push({99, 30});
    // The argument tells how the box was opened; 2 is the key case. The count below still reads
    // the three keys loaded from the prefs, so the draw takes none off it.
    pop.PickRandomRune(2);
    f.run(2.2f);
    EXPECT_FALSE(pop.ReTry_Bttn->active_self());
    EXPECT_TRUE(pop.Key_Price->active_self());
    EXPECT_FALSE(pop.Dia_Price->active_self());
    EXPECT_EQ(pop.Tx_KeyCount->text, "x3");
    EXPECT_EQ(f.inventory->runes, std::vector<Rune_Type>{Rune_Type(30)});
    // The same popup is used again after the key draw hid its retry button, so these kinds must
    // switch it back on and not just leave it alone.
    for (int kind : {1, 3}) {
        pop.PickRandomRune(kind);
        f.run(2.2f);
        EXPECT_TRUE(pop.ReTry_Bttn->active_self()) << kind;
    }
}

TEST(Keys, NeverBelowZero) {
    MetaStage f(0);
    f.record().SetPrimiumKey(-1);
    EXPECT_EQ(f.record().PrimiumKey, 0);
    f.record().SetPrimiumKey(4);
    // The fallback is -1, so reading 4 proves that the setter also wrote the count to the prefs.
    EXPECT_EQ(f.rt->prefs().get_int("Primiumkey", -1), 4);
}

TEST(FreeBoxes, TheNormalBoxCountsDownSixHoursTheClockSetBackKeepsItLocked) {
    MetaStage f(0);
    Shop_Page& shop = *f.shop.page;
    EXPECT_EQ(shop.Tx_Normal_Buy->text, "Free");
    shop.Use_NormalFree();
    f.run(0.04f);
    EXPECT_EQ(shop.Tx_NormalTime->text, "Free 5h 59m 59s");
    EXPECT_EQ(shop.Tx_Normal_Buy->text, "2500");
    // With true as the fallback, false can only come from a stored value: using the free box is
    // saved, not just shown.
    EXPECT_FALSE(f.rt->prefs().get_bool("NormalFree", true));

    // A clock set back counts as no time elapsed: the box stays locked, no field over its range.
    for (std::chrono::minutes back : {-30min, std::chrono::minutes(-1h), -(24h * 3 + 17min)}) {
        f.rt->clock().set(MetaStage::at(24, 12, 0, 0) + back);
        f.run(0.04f);
        EXPECT_FALSE(f.record().NormalFree) << "a clock set back keeps the box locked";
        EXPECT_EQ(shop.Tx_NormalTime->text, "Free 5h 59m 59s");
    }

    // Moving the clock back did not shift the start: six hours from noon still end at 18:00. One
    // second before that the label already reads zero, yet the box must stay locked.
    f.rt->clock().set(MetaStage::at(24, 17, 59, 59));
    f.run(0.04f);
    EXPECT_FALSE(f.record().NormalFree);
    EXPECT_EQ(shop.Tx_NormalTime->text, "Free 0h 00m 00s");
    f.rt->clock().set(MetaStage::at(24, 18, 0, 0));
    f.run(0.04f);
    EXPECT_TRUE(f.record().NormalFree);
    EXPECT_EQ(shop.Tx_Normal_Buy->text, "Free");
}

TEST(FreeBoxes, ThePremiumBoxCountsDownThreeDays) {
    MetaStage f(0, [](pk::Prefs& p) { p.set_bool("PrimiumFree", true); });
    Shop_Page& shop = *f.shop.page;
    shop.Use_PrimiumFree();
    f.run(0.04f);
    EXPECT_EQ(shop.Tx_PrimiumTime->text, "Free 2d 23h 59m");
    // Adding hours to minutes gives minutes, so both entries have the one type that a braced range
    // needs.
    for (std::chrono::minutes back : {-30min, -(24h + 7h + 12min)}) {
        f.rt->clock().set(MetaStage::at(24, 12, 0, 0) + back);
        f.run(0.04f);
        EXPECT_EQ(shop.Tx_PrimiumTime->text, "Free 2d 23h 59m") << "a clock set back";
    }
    f.rt->clock().set(MetaStage::at(24, 12, 0, 0));
    // Three days from noon on the 24th end at noon on the 27th, so this is the last second in
    // which the box is still locked.
    f.rt->clock().set(MetaStage::at(27, 11, 59, 59));
    f.run(0.04f);
    EXPECT_FALSE(f.record().PrimiumFree);
    f.rt->clock().set(MetaStage::at(27, 12, 0, 0));
    f.run(0.04f);
    EXPECT_TRUE(f.record().PrimiumFree);
    EXPECT_EQ(shop.Tx_Primium_Buy->text, "Free");
}

TEST(Packages, TheLadderGrantsEachOnceInOrder) {
    MetaStage f(0);
    Shop_Page& shop = *f.shop.page;
    // Gives the index of the one package on show, -1 for none and -2 for more than one, so a
    // ladder showing two offers at once cannot pass as correct.
    auto offered = [&] {
        int shown = -1, count = 0;
        for (int i = 0; i < 6; ++i)
            if (shop.Package_List[size_t(i)]->active_self()) { shown = i; ++count; }
        return count > 1 ? -2 : shown;
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(offered(), i);
        f.random->push({13, 14, 15});
        shop.Package_Bttn(i);
        shop.Package_Bttn(i);  // a second press grants nothing
        // Buttons count from 0 and Package_Idx from 1, so button 0 moves the index from 1 to 2. A
        // second press that moved it again would give i + 3.
        EXPECT_EQ(f.record().Package_Idx, i + 2);
    }
    EXPECT_EQ(offered(), -1) << "nothing is offered after the sixth";
    EXPECT_EQ(f.record().GameGold, 5000 + 10000 + 10000 + 20000 + 25000 + 30000);
    EXPECT_EQ(f.record().GameDia, 30 + 200 + 1000 + 1500 + 2500 + 3500 + 6000);
    EXPECT_EQ(f.record().PrimiumKey, 1 + 3 + 5 + 8 + 10 + 15);
    EXPECT_EQ(f.inventory->runes.size(), 3u + 1 + 1 + 2);
    EXPECT_EQ(shop.Tx_Primium_Buy->text, "x 42");
    // Seven is one past the last package and the ceiling: advancing again leaves it there.
    f.record().ADdPackge_Idx();
    EXPECT_EQ(f.record().Package_Idx, 7);
}

TEST(Packages, TheLastPackageAddsTwoEpicRunesShownByTheCards) {
    // Index 6 in the prefs is the sixth package, which is button 5 below.
    MetaStage f(0, [](pk::Prefs& p) { p.set_int("Packageidx", 6); });
    f.random->push({12, 17});
    f.shop.page->Package_Bttn(5);
    EXPECT_EQ(f.inventory->runes, (std::vector<Rune_Type>{Rune_Type(12), Rune_Type(17)}));
    EXPECT_EQ(f.hub->calls.back(), "package 2 x2");
    PackageRune_Pop& cards = *f.pops.package;
    EXPECT_TRUE(cards.Frame_Image[0]->active_self());
    EXPECT_TRUE(cards.Frame_Image[1]->active_self());
    EXPECT_FALSE(cards.Frame_Image[2]->active_self());
    EXPECT_EQ(cards.Frame_Image[0]->local_position.x, -150.f);
    EXPECT_FALSE(cards.Close_Bttn->active_self());
    // The cards hold their close button back at first; by 1.6 seconds it must be there, or the
    // popup could not be left.
    f.run(1.6f);
    EXPECT_TRUE(cards.Close_Bttn->active_self());
}

TEST(Packages, AGrantedOfferRepairsItselfOnLoad) {
    MetaStage f(0, [](pk::Prefs& p) {
        p.set_int("Packageidx", 2);
        p.set_bool("Package_Buy_1", true);  // granted, but the offer never moved on
        p.set_bool("Package_Buy_2", true);
    });
    // Index 2 stands for flag 1, since the flags count from 0. That one is granted, so the index
    // goes to 3; flag 2 is granted as well, so it goes on to 4, where no flag is set. The result
    // is written back to the prefs.
    EXPECT_EQ(f.record().Package_Idx, 4);
    EXPECT_EQ(f.rt->prefs().get_int("Packageidx", 0), 4);
    EXPECT_TRUE(f.shop.page->Package_List[3]->active_self());
    f.shop.page->Package_Bttn(99);  // outside the ladder: nothing
    EXPECT_EQ(f.record().Package_Idx, 4);
}

TEST(GoldPacks, ThePackPaysDiamondsForGoldOncePerOpening) {
    struct Case {
        int dia;
        bool bought;
    };
    // The price is 200 diamonds: exactly 200 buys the pack and leaves 0, while 199 buys nothing
    // and stays untouched.
    for (Case c : {Case{200, true}, Case{199, false}}) {
        MetaStage f(0, [&](pk::Prefs& p) { p.set_int("GameDia", c.dia); });
        f.hub->Buy_Check_Pop_On(3);
        EXPECT_EQ(f.pops.buy_check->Tx_GoldPrice->text, "39,000G");
        f.pops.buy_check->Buy_Gold();
        f.pops.buy_check->Buy_Gold();  // pressed again while closing
        EXPECT_EQ(f.record().GameDia, c.bought ? 0 : 199);
        EXPECT_EQ(f.record().GameGold, c.bought ? 39000 : 0);
        // The popup closes in both cases, so the last call says nothing about the outcome; the
        // call before it does.
        EXPECT_EQ(f.hub->calls.back(), "buy check off");
        if (!c.bought) {
            EXPECT_EQ(f.hub->calls[f.hub->calls.size() - 2], "toast dia");
            continue;
        }
        EXPECT_EQ(f.hub->calls[f.hub->calls.size() - 2], "touch off");
        f.run(1.3f);  // all twenty made (one a frame from 0.7 s), none arrived yet
        int coins = 0;
        for (auto* child : f.rt->find("Canvas")->children()) coins += child->name == "Coin";
        EXPECT_EQ(coins, 20);
        // Touch was switched off by the purchase and comes back only once the coins have had time
        // to arrive, so the run must cover the whole flight.
        f.run(1.8f);
        EXPECT_EQ(f.hub->calls.back(), "touch on");
    }
}

}  // namespace

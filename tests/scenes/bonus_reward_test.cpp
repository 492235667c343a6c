// The bonus stage's reward is stored whole when the result is decided: a run that ends on the
// result screen keeps it, and the next run can neither collect it again nor lose the rune.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/ingame_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "shell/main_title.h"
#include "support/main_fixture.h"
#include "support/temp_dir.h"

using pk_test::MainFixture;

namespace {

int runes_of(Data_Manager& record, Rune_Type type) {
    const RuneInventoryHooks* inventory = record.rune_inventory.get();
    int n = 0;
    for (int i = 0; inventory && i < inventory->rune_count(); ++i) n += inventory->rune_type(i) == type;
    return n;
}

}  // namespace

TEST(BonusReward, ARunEndedOnTheResultScreenKeepsTheRewardOnceAndTheStageUsed) {
    pk_test::TempDir dir;
    const auto store = dir / "prefs.sqlite3";
    int gold = 0, dia = 0, runes = 0;
    Rune_Type won{};
    {
        MainFixture main({.store = store});
        main.settle();
        ASSERT_TRUE(main.record().BonuseStage);
        main.press("Bonus_Bttn");
        auto running = [] { return Ingame_Manager::_Inst && Ingame_Manager::_Inst->StartTimeAtt; };
        ASSERT_TRUE(main.rt().run_until(running, 60 * 10, MainFixture::k_step));
        Ingame_Manager::_Inst->TimeAtt_Damage = 5000;  // what a player's dice dealt
        ASSERT_TRUE(main.rt().run_until([&] { return main.visible("TimeAttResult_Pop"); }, 60 * 60, MainFixture::k_step));
        won = DataSaver::TimeAtt_Rune;
        gold = main.record().GameGold;
        dia = main.record().GameDia;
        ASSERT_GT(gold, 1000) << "the stage paid gold";
    }  // the run ends here, on the result screen: the leave button is never pressed
    {
        MainFixture main({.store = store});
        main.settle();
        EXPECT_EQ(main.record().GameGold, gold);
        EXPECT_EQ(main.record().GameDia, dia);
        EXPECT_FALSE(main.record().BonuseStage) << "the stage was used";
        EXPECT_FALSE(main.hub().title.get()->Bonus_Bttn->interactable);
        runes = runes_of(main.record(), won);
        EXPECT_EQ(runes, 1) << "the won rune is in the inventory, once";
        main.press("Bonus_Bttn");
        main.run(1);
        EXPECT_EQ(main.rt().current_screen(), 1) << "no second stage before its timer";
    }
    {
        MainFixture main({.store = store});
        main.settle();
        EXPECT_EQ(runes_of(main.record(), won), runes) << "loaded again: no second copy";
        EXPECT_EQ(main.record().GameGold, gold);
    }
}

// Knock-backs of monsters standing on the dead line: pushed off it, they walk back and attack
// again, on the real battle screen.
#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/ui.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

// Hit points that last the story and still show every blow (floats lose small hits on 1e9).
void sturdy_wizard(BattleFixture& b) {
    b.record().PlayerTotal_HP = 100000;
    b.wizard()._Hp = b.wizard()._TotalHp = 100000;
}

// Walks the monster onto the dead line and waits for its first blow on the wizard.
void reach_line_and_attack(BattleFixture& b, Monster& m) {
    ASSERT_TRUE(b.run_until([&] { return m._State == State_Att && m._Arrival; }, 30));
    const float hp = b.wizard()._Hp;
    ASSERT_TRUE(b.run_until([&] { return b.wizard()._Hp < hp; }, 10));
}

// After a knock-back: off the line, walking again, back on it and hurting the wizard.
void walks_back_and_attacks(BattleFixture& b, Monster& m, float pushed_to_at_least) {
    b.run(0.6f);  // the push is over
    EXPECT_GE(m.object().world_position().y, pushed_to_at_least);
    EXPECT_FALSE(m._Arrival);
    ASSERT_TRUE(b.run_until([&] { return m._State == State_Move; }, 5)) << "a statue off the line in state " << m._State;
    reach_line_and_attack(b, m);
}

}  // namespace

TEST(KnockBack, AMonsterPushedOffTheDeadLineWalksBackAndAttacksAgain) {
    struct Case {
        const char* name;
        void (*knock)(BattleFixture&);
        float pushed_to;  // lowest y after the push (the line is at 0.8)
    };
    const Case cases[] = {
        {"small (a die bought with the knock-back rune)", [](BattleFixture& b) {
             b.record().Special_KnockbackRune = true;
             b.record().InGameMoney = 10000;
             b.rt().find("CreateDice")->get<pk::Button>()->click();
         }, 1.7f},
        {"big (continue)", [](BattleFixture& b) { b.spawner().BigKnockBack(); }, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BattleFixture::world(1);
        b.step();
        b.start_first_wave();
        sturdy_wizard(b);
        b.set_stat_row(0, 0, 100000, 10, 2.0f);
        Monster& m = b.spawn_at(0, {0, 2.5f, 0});
        reach_line_and_attack(b, m);
        c.knock(b);
        walks_back_and_attacks(b, m, c.pushed_to);
        // The same push works a second time.
        c.knock(b);
        walks_back_and_attacks(b, m, c.pushed_to);
    }
}

TEST(KnockBack, TheFinalBossWalksBackAndAttacksAgainAfterAContinue) {
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    b.with_diamonds(25);
    Monster& boss = b.spawn_at(Monster_Ctr::k_final_boss_index, {0, 1.5f, 0});
    ASSERT_TRUE(b.run_until([&] { return boss._State == State_Att && boss._Arrival; }, 30));

    b.kill_wizard();
    ASSERT_TRUE(b.visible("Continue_Pop"));
    b.rt().find("Continue_Bttn")->get<pk::Button>()->click();
    ASSERT_TRUE(b.run_until([&] { return boss._State == State_Countinue_KnockBack; }, 2));
    sturdy_wizard(b);
    walks_back_and_attacks(b, boss, 5.f);
}

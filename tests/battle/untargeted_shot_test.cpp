// A die that fires at an empty field must get its projectile back.
#include <gtest/gtest.h>

#include "attacks/projectile.h"
#include "attacks/skill_ctr.h"
#include "board/skill_element.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

TEST(UntargetedShot, ReachesASpawnPointAndReturnsToItsPool) {
    auto b = BattleFixture::world(1);
    b.step();
    b.battle().cancel_invoke("StartWave");  // no monster on the field
    Skill_Ctr& shots = *b.battle().Skill_Ctr;
    for (int i = 0; i < 10; ++i) shots.ShotSkill(1, 1, SKILL_FIRE);  // the whole level-1 fire pool
    auto in_use = [&] {
        int n = 0;
        for (const FireBall* f : shots.FireBall_List) n += f->_Use;
        return n;
    };
    ASSERT_EQ(in_use(), 10);
    EXPECT_TRUE(b.run_until([&] { return in_use() == 0; }, 10)) << in_use() << " shots still out";
}

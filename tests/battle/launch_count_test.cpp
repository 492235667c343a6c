// What the headless runner counts as shots: projectiles that left their pool, through the
// battle controller a die's sweep calls.
#include <gtest/gtest.h>

#include <array>

#include "attacks/skill_ctr.h"
#include "board/skill_element.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

TEST(LaunchCount, CountsProjectilesLaunchedNotShotRequests) {
    auto b = BattleFixture::world(1);
    b.step();
    b.battle().cancel_invoke("StartWave");
    Skill_Ctr& shots = *b.battle().Skill_Ctr;
    std::array<int, 7> launched{};
    shots.launch_listener = [&](int element, int) { ++launched[size_t(element)]; };

    // A wind shot is a burst of WindBall_Count storms, 0.1 s apart.
    b.battle().ShotSkill(1, 2, SKILL_WIND);
    b.run(0.3f);
    EXPECT_EQ(launched[SKILL_WIND], b.record().WindBall_Count);

    // Past the ten level-1 fireballs of the pool, shots are lost and not counted.
    for (int i = 0; i < Skill_Ctr::k_per_level + 3; ++i) b.battle().ShotSkill(1, 1, SKILL_FIRE);
    EXPECT_EQ(launched[SKILL_FIRE], Skill_Ctr::k_per_level);
    b.battle().ShotSkill(1, 1, SKILL_LAND);  // a land mine is a launch too
    EXPECT_EQ(launched[SKILL_LAND], 1);
}

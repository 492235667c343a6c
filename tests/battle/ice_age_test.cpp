// Ice Age on a battle field: who is frozen, for how long, and who is spared.
#include <gtest/gtest.h>

#include <vector>

#include "battle/damage_pop.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

constexpr pk::Vec3 k_on_the_start_line{0, 9.5f, 0};  // overlaps the start line: on screen at once
constexpr pk::Vec3 k_above_the_screen{2, 13, 0};     // still walking in

int numbers_showing(const char* text) {
    int n = 0;
    for (const DamagePop* p : DamagePop_Ctr::_Inst->Damage_List) n += p->_Use && p->Label->text == text;
    return n;
}

}  // namespace

TEST(IceAge, FreezesEveryMonsterOnScreenForTwiceTheStunTimeAndSparesLaterArrivals) {
    for (const float stun : {1.f, 1.5f}) {  // 1.5: the ice special rune
        SCOPED_TRACE(stun);
        auto b = BattleFixture::world(1);
        b.step();
        b.invulnerable_wizard();
        b.battle().cancel_invoke("StartWave");  // only the monsters placed here are on the field
        b.record().Stun_Time = stun;

        // A normal, a fast and the mid boss on screen; one more still above the start line.
        std::vector<Monster*> on_screen = {&b.spawn_at(0, k_on_the_start_line + pk::Vec3{-3, 0, 0}),
                                           &b.spawn_at(2 * Monster_Ctr::k_per_kind, k_on_the_start_line),
                                           &b.spawn_at(Monster_Ctr::k_mid_boss_index, k_on_the_start_line + pk::Vec3{3, 0, 0})};
        Monster& walking_in = b.spawn_at(1, k_above_the_screen);
        b.step();
        for (Monster* m : on_screen) ASSERT_TRUE(m->_InScreen);
        ASSERT_FALSE(walking_in._InScreen);
        std::vector<float> hp;
        for (Monster* m : on_screen) hp.push_back(m->_Hp);

        b.battle().StartIceAgeSkill();
        ASSERT_TRUE(b.run_until([&] { return on_screen[0]->_State == State_Freeze; }, 5));
        const float frozen_at = b.rt().time().time;
        for (size_t i = 0; i < on_screen.size(); ++i) {
            EXPECT_EQ(on_screen[i]->_State, State_Freeze);
            EXPECT_TRUE(on_screen[i]->Freaze->active_self());
            EXPECT_FLOAT_EQ(on_screen[i]->_Hp, hp[i]);  // the value is only shown, not dealt
        }
        EXPECT_EQ(numbers_showing("1"), 3);  // the Ice Age value of a player without the ability
        EXPECT_EQ(walking_in._State, State_Move);

        // Arriving after the freeze: walks on.
        Monster& late = b.spawn_at(3, k_on_the_start_line + pk::Vec3{-1.5f, 0, 0});
        std::vector<float> y;
        for (Monster* m : on_screen) y.push_back(m->object().world_position().y);
        const float late_y = late.object().world_position().y, walking_y = walking_in.object().world_position().y;

        b.run(2 * stun - 0.1f);
        for (size_t i = 0; i < on_screen.size(); ++i) {
            EXPECT_TRUE(on_screen[i]->FreezeAni->is_playing("freeze"));
            EXPECT_FLOAT_EQ(on_screen[i]->object().world_position().y, y[i]);  // held in place
        }
        b.run(0.2f);
        for (Monster* m : on_screen) EXPECT_TRUE(m->FreezeAni->is_playing("break"));
        EXPECT_NEAR(b.rt().time().time - frozen_at, 2 * stun + 0.1f, 0.03f);

        for (Monster* m : {&late, &walking_in}) {
            EXPECT_EQ(m->_State, State_Move);
            EXPECT_FALSE(m->Freaze->active_self());
        }
        EXPECT_LT(late.object().world_position().y, late_y);
        EXPECT_LT(walking_in.object().world_position().y, walking_y);

        b.run(1.1f);  // a second after the break they walk again
        for (Monster* m : on_screen) EXPECT_EQ(m->_State, State_Move);
    }
}

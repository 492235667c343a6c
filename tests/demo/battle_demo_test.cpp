// The named demo screens stage what their name says in time for a 400-frame screenshot.
#include <gtest/gtest.h>

#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "demo/battle_demo.h"
#include "platform/runtime.h"
#include "scenes/startup_screen.h"

TEST(BattleDemo, SkillScreensShowTheirMagicCircleByFrame400) {
    struct Case {
        const char* screen;
        const char* hold;
    };
    for (auto [name, hold] : {Case{"battle-meteor", Meteo_Contorl::k_circle_hold}, Case{"battle-iceage", IceAge::k_circle_hold}}) {
        pk::Runtime rt;
        scenes::register_screens(rt);
        int screen = scenes::prepare_battle_demo(rt, name);
        ASSERT_GE(screen, 0) << name;
        rt.boot(screen);
        rt.step(1.f / 60.f, 400);
        EXPECT_TRUE(rt.time_holds().held(hold)) << name;
    }
}

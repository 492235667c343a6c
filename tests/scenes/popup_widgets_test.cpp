// The pop-up and toast builders every screen uses: a pop-up closes itself (backdrop and all) at
// the end of "Pop_Off" and holds time while open; a toast lets taps through and hides itself,
// also while time stands still.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "scenes/widgets.h"

TEST(PopupWidgets, APopUpOpensClosesItselfAndHoldsTimeOnlyWhileOpen) {
    pk::Runtime rt;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 200);
    int backs = 0;
    scenes::Popup pop = scenes::make_popup(rt, canvas, {.name = "Box_Pop", .title = "BOX", .size = {600, 400},
                                                        .on_back = [&] { ++backs; }, .time_hold = "box"});
    rt.wake_pending();
    EXPECT_FALSE(pop.root.active_self());
    pop.root.set_active(true);
    pop.panel.get<pk::Animator>()->play_from_start("Pop_On");
    EXPECT_EQ(rt.time_scale(), 0.f);
    rt.input().back();
    rt.run_for(0.3f);
    EXPECT_EQ(backs, 1);
    EXPECT_FLOAT_EQ(pop.root.get<pk::Image>()->color.a, pk::k_backdrop_alpha);
    EXPECT_FLOAT_EQ(pop.panel.local_scale.x, 1);

    pop.panel.get<pk::Animator>()->play_from_start("Pop_Off");
    rt.run_for(0.3f);  // unscaled: it closes although time stands still
    EXPECT_FALSE(pop.root.active_self());
    EXPECT_FALSE(rt.is_modal_open());
    EXPECT_EQ(rt.time_scale(), 1.f);
}

TEST(PopupWidgets, AToastLetsTapsThroughAndHidesItselfWhileTimeStandsStill) {
    pk::Runtime rt;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 200);
    int clicks = 0;
    scenes::make_button(rt, canvas, "Under", "", {0, 0}, {900, 400}, true, [&] { ++clicks; });
    pk::Object& toast = scenes::make_toast(rt, canvas, "EmptyGold_Pop", "Not enough gold");
    rt.wake_pending();
    rt.time_holds().hold("test");
    toast.get<pk::Toast>()->show();
    EXPECT_FALSE(rt.is_modal_open());
    rt.input().pointer_down({0, 0});
    rt.input().pointer_up({0, 0});
    rt.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toast.active_self());
    rt.run_for(2.f);
    EXPECT_FALSE(toast.active_self());
}

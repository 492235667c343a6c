// The keyboard's shortcuts click a button exactly when a tap on it would; the mouse wheel moves
// the scroll view under the pointer and nothing else.
#include <gtest/gtest.h>

#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

struct Scene {
    pk::Runtime rt;
    pk::Object* canvas = nullptr;
    pk::Object* button = nullptr;
    pk::Object* modal = nullptr;
    pk::ScrollView* list = nullptr;
    int clicks = 0;

    Scene() {
        canvas = &pk::make_canvas(rt, "Canvas", 100);
        button = &rt.create("Button", canvas);
        button->local_position = {0, -500, 0};
        pk::add_image(*button, "", {200, 100}).raycast_target = true;
        button->add<pk::Button>([this](pk::Button& b) { b.add_listener([this] { ++clicks; }); });
        button->add<pk::KeyShortcut>([](pk::KeyShortcut& k) { k.key = ' '; });

        pk::Object& view = rt.create("List", canvas);
        view.local_position = {0, 300, 0};
        pk::add_image(view, "", {600, 400}).raycast_target = true;
        pk::Object& content = rt.create("Content", &view);
        pk::add_image(content, "", {600, 1200}).raycast_target = true;
        list = &view.add<pk::ScrollView>([&](pk::ScrollView& s) {
            s.content = &content;
            s.viewport_height = 400;
            s.content_height = 1200;
        });
        modal = &pk::make_modal(rt, *canvas, "Pop", -1);
        rt.wake_pending();
        rt.step();
    }
    void key(char k) {
        rt.input().key(k);
        rt.step();
    }
    void wheel(pk::Vec2 at, float notches) {
        rt.input().wheel(at, notches);
        rt.step();
    }
};

TEST(KeyShortcut, ClicksOnlyWhatATapWouldReach) {
    Scene s;
    s.key('p');  // no button carries it
    EXPECT_EQ(s.clicks, 0);
    s.key(' ');
    EXPECT_EQ(s.clicks, 1);
    s.button->get<pk::Button>()->interactable = false;
    s.key(' ');
    EXPECT_EQ(s.clicks, 1);
    s.button->get<pk::Button>()->interactable = true;
    s.modal->set_active(true);  // a pop-up over the battle
    s.key(' ');
    EXPECT_EQ(s.clicks, 1);
    s.modal->set_active(false);
    s.button->set_active(false);
    s.key(' ');
    EXPECT_EQ(s.clicks, 1);
}

TEST(MouseWheel, ScrollsTheListUnderThePointerWithinItsEnds) {
    Scene s;
    EXPECT_EQ(s.list->normalized_position(), 1);
    s.wheel({0, 300}, -1);  // towards the player: down the list
    const float one = s.list->normalized_position();
    EXPECT_NEAR(one, 1 - pk::ScrollView::k_wheel_step / 800, 1e-4);
    s.wheel({0, -500}, -1);  // over the button, not the list
    EXPECT_EQ(s.list->normalized_position(), one);
    s.wheel({0, 300}, -50);
    EXPECT_EQ(s.list->normalized_position(), 0);
    s.wheel({0, 300}, 50);
    EXPECT_EQ(s.list->normalized_position(), 1);
    s.modal->set_active(true);  // the backdrop takes the wheel
    s.wheel({0, 300}, -1);
    EXPECT_EQ(s.list->normalized_position(), 1);
}

}  // namespace

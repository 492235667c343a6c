// Who hears a drag: the nearest drag taker at or above the press target, once the pointer has
// moved past the threshold; the press target (a button) then drops its press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

struct DragSpy : pk::Component, pk::PointerHandler {
    bool takes = true;
    std::vector<std::string> events;
    bool takes_drag() const override { return takes; }
    void on_pointer_down(const pk::PointerEvent&) override { events.push_back("down"); }
    void on_begin_drag(const pk::PointerEvent&) override { events.push_back("begin"); }
    void on_drag(const pk::PointerEvent&) override { events.push_back("drag"); }
    void on_end_drag(const pk::PointerEvent&) override { events.push_back("end"); }
    void on_pointer_up(const pk::PointerEvent&) override { events.push_back("up"); }
};

struct Scene {
    pk::Runtime rt;
    DragSpy* row = nullptr;
    int clicks = 0;

    explicit Scene(bool row_takes_drags) {
        pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
        pk::Object& row_object = rt.create("Row", &canvas);
        pk::add_image(row_object, "", {1000, 1000}).raycast_target = true;
        row = &row_object.add<DragSpy>([&](DragSpy& s) { s.takes = row_takes_drags; });
        pk::Object& button = rt.create("Button", &row_object);
        pk::add_image(button, "", {200, 100}).raycast_target = true;
        button.add<pk::Button>([this](pk::Button& b) { b.add_listener([this] { ++clicks; }); });
        rt.wake_pending();
        rt.step();
    }
    // Down on the button, moves of `dx` each, up where the last move ended.
    void press_and_move(std::initializer_list<float> xs) {
        rt.input().pointer_down({0, 0});
        rt.step();
        float x = 0;
        for (float dx : xs) {
            x += dx;
            rt.input().pointer_drag({x, 0});
            rt.step();
        }
        rt.input().pointer_up({x, 0});
        rt.step();
    }
};

}  // namespace

TEST(PointerDrag, ASwipeOverAButtonGoesToTheRowAndNeverClicks) {
    Scene s(true);
    s.press_and_move({5, 5, 5, 30});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.row->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));  // from the move past 12 units
    EXPECT_EQ(s.rt.input().press_canvas().x, 0);
}

TEST(PointerDrag, AJitterUnderTheThresholdStillClicks) {
    Scene s(true);
    s.press_and_move({4, 4});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.row->events.empty());
}

TEST(PointerDrag, WithoutADragTakerThePressTargetGetsEveryDrag) {
    Scene s(false);
    s.press_and_move({5, 30});
    EXPECT_EQ(s.clicks, 1);  // released over the button: a click, as before drags were handed on
    EXPECT_TRUE(s.row->events.empty());
}

TEST(PointerDrag, APressOnTheTakerItselfBeginsAndEndsItsDrag) {
    Scene s(true);
    s.rt.input().pointer_down({400, 400});
    s.rt.step();
    s.rt.input().pointer_drag({430, 400});
    s.rt.step();
    s.rt.input().pointer_up({430, 400});
    s.rt.step();
    EXPECT_EQ(s.row->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

// The modal stack (input, drawing, the back key) and the time holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/modal.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// A canvas with a full-width button under where the pop-ups go, and two pop-ups over it.
struct ModalTest : ::testing::Test {
    pk::Runtime rt;
    pk::Object* hud = nullptr;
    pk::Object* pops = nullptr;
    int under_clicks = 0;
    std::vector<std::string> closed;

    ModalTest() {
        hud = &pk::make_canvas(rt, "Hud", 300);  // a higher canvas order than the pop-ups' own
        button(*hud, "Under", {0, 0}, {1080, 1920}, &under_clicks);
        pops = &pk::make_canvas(rt, "Pops", 200);
        rt.wake_pending();
    }

    pk::Object& button(pk::Object& parent, const char* name, pk::Vec2 at, pk::Vec2 size, int* clicks) {
        pk::Object& o = rt.create(name, &parent);
        o.local_position = {at.x, at.y, 0};
        o.add<pk::Image>([&](pk::Image& i) {
            i.size = size;
            i.raycast_target = true;
        });
        o.add<pk::Button>([&](pk::Button& b) { b.add_listener([clicks] { ++*clicks; }); });
        return o;
    }

    // A modal with a 400 x 400 panel at the centre carrying a button.
    pk::Object& modal(const char* name, int* panel_clicks, bool closes_on_back = true, const char* hold = "") {
        pk::Object& root = pk::make_modal(rt, *pops, name, -1);
        auto* m = root.get<pk::Modal>();
        if (closes_on_back)
            m->on_back = [this, &root] {
                closed.push_back(root.name);
                root.set_active(false);
            };
        m->time_hold = hold;
        button(root, "Panel", {0, 0}, {400, 400}, panel_clicks);
        rt.wake_pending();
        return root;
    }

    void tap(pk::Vec2 at) {
        rt.input().pointer_down(at);
        rt.input().pointer_up(at);
        rt.step();
    }

    // Draw position of the first item of an object.
    size_t draw_index(const pk::Object& o) {
        std::vector<pk::DrawItem> items;
        collect_draw_items(rt.roots(), items);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].graphic && &items[i].graphic->object() == &o) return i;
        return SIZE_MAX;
    }
};

}  // namespace

TEST_F(ModalTest, AnOpenModalTakesEveryTapOutsideItsPanelAndItsPanelStillWorks) {
    int panel_clicks = 0;
    pk::Object& pop = modal("Pop", &panel_clicks);
    tap({300, 600});
    EXPECT_EQ(under_clicks, 1);  // closed: the button under it works
    pop.set_active(true);
    EXPECT_TRUE(rt.is_modal_open());
    tap({300, 600});  // outside the panel
    tap({0, 0});      // on it
    EXPECT_EQ(under_clicks, 1);
    EXPECT_EQ(panel_clicks, 1);
    // A drag begun on the backdrop never reaches what is under it either.
    rt.input().pointer_down({300, 600});
    rt.input().pointer_drag({0, 0});
    rt.input().pointer_up({0, 0});
    rt.step();
    EXPECT_EQ(under_clicks + panel_clicks, 2);
    pop.set_active(false);
    EXPECT_FALSE(rt.is_modal_open());

    // Pressed before the modal opened, released after: the press is cancelled, not a click.
    rt.input().pointer_down({300, 600});
    rt.step();
    EXPECT_TRUE(hud->find("Under")->get<pk::Button>()->pressed());
    pop.set_active(true);
    EXPECT_FALSE(hud->find("Under")->get<pk::Button>()->pressed());
    rt.input().pointer_up({300, 600});
    rt.step();
    EXPECT_EQ(under_clicks, 1);
}

TEST_F(ModalTest, ModalsDrawAboveEverythingElseNewestOnTopAndToastsAboveThem) {
    int clicks = 0;
    pk::Object& first = modal("First", &clicks);
    pk::Object& second = modal("Second", &clicks);
    pk::Object& lifted = rt.create("Lifted", hud);  // a sorting override, like a dragged die
    lifted.add<pk::Image>([](pk::Image& i) {
        i.override_sorting = true;
        i.sorting_order = 9999;
    });
    pk::Object& toast = pk::make_toast(rt, *hud, "Toast");
    toast.add<pk::Image>([](pk::Image& i) { i.raycast_target = true; });
    rt.wake_pending();
    second.set_active(true);
    first.set_active(true);  // opened last: on top, although built first
    toast.get<pk::Toast>()->show();
    EXPECT_EQ(first.get<pk::Modal>()->depth(), 1);
    EXPECT_EQ(rt.modals().top(), first.get<pk::Modal>());
    const size_t under = draw_index(*hud->find("Under")), lift = draw_index(lifted);
    const size_t low = draw_index(second), high = draw_index(first), panel = draw_index(*first.find("Panel"));
    EXPECT_LT(under, low);
    EXPECT_LT(lift, low);
    EXPECT_LT(low, high);
    EXPECT_LT(high, panel);
    EXPECT_LT(panel, draw_index(toast));
    // The toast is drawn on top but is no pointer target: the tap reaches the top panel.
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ModalTest, TheBackKeyGoesToTheTopModalOnlyOrToTheScreenWhenNoneIsOpen) {
    int clicks = 0;
    pk::Object& lower = modal("Lower", &clicks);
    pk::Object& upper = modal("Upper", &clicks, /*closes_on_back=*/false);
    rt.input().back();
    rt.step();
    EXPECT_TRUE(rt.input().back_pressed());  // nothing open: the screen sees it

    lower.set_active(true);
    upper.set_active(true);
    rt.input().back();
    rt.step();
    EXPECT_FALSE(rt.input().back_pressed());
    EXPECT_TRUE(closed.empty());  // the top one has no close: nothing happens
    EXPECT_TRUE(lower.active_self());

    upper.set_active(false);
    rt.input().back();
    rt.step();
    EXPECT_EQ(closed, std::vector<std::string>{"Lower"});
    EXPECT_FALSE(rt.input().back_pressed());
    EXPECT_FALSE(rt.is_modal_open());
}

TEST_F(ModalTest, AModalHoldsTimeWhileOpenAndReleasesItWhenHiddenOrDestroyed) {
    int clicks = 0;
    pk::Object& a = modal("A", &clicks, true, "pause");
    pk::Object& b = modal("B", &clicks, true, "result");
    a.set_active(true);
    b.set_active(true);
    EXPECT_EQ(rt.time_scale(), 0.f);
    a.set_active(false);
    EXPECT_EQ(rt.time_scale(), 0.f);  // B still holds
    b.destroy();
    rt.step();
    EXPECT_EQ(rt.time_scale(), 1.f);
    EXPECT_FALSE(rt.is_modal_open());
}

TEST(TimeHolds, TheLowestHeldScaleWinsAndEachHoldIsKeyedByOwnerAndReason) {
    pk::Runtime rt;
    pk::Object& hub = rt.create("Hub");
    pk::Object& battle = rt.create("Battle");
    pk::TimeHolds& holds = rt.time_holds();
    struct Step {
        const char* what;
        pk::Object* owner;
        const char* reason;
        float scale;     // for hold
        float expected;  // the time scale after the step
    };
    const Step steps[] = {
        {"hold", &hub, "slow motion", 0.2f, 0.2f},
        {"hold", &battle, "circle", 0, 0},
        {"hold", &battle, "circle", 0, 0},      // the same hold again
        {"hold", &hub, "circle", 0, 0},         // another owner's
        {"release", &battle, "circle", 0, 0},   // the hub's still holds
        {"release", &battle, "pause", 0, 0},    // not held: nothing
        {"release", &hub, "circle", 0, 0.2f},   // the slow motion shows once no stop is left
        {"hold", &hub, "slow motion", 1.5f, 1}, // clamped to 1: never faster than real time
        {"release", &hub, "slow motion", 0, 1},
    };
    for (const Step& s : steps) {
        if (std::string(s.what) == "hold")
            holds.hold(s.reason, s.scale, s.owner->id());
        else
            holds.release(s.reason, s.owner->id());
        EXPECT_EQ(rt.time_scale(), s.expected) << s.what << " " << s.owner->name << " " << s.reason;
    }
    holds.hold("pause", 0, battle.id());
    EXPECT_TRUE(holds.held("pause"));
    battle.destroy();
    rt.step();  // a hold goes with its owner
    EXPECT_FALSE(holds.held("pause"));
    EXPECT_EQ(rt.time_scale(), 1.f);
}

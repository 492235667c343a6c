// Trigger enter / stay / exit and the sweep broad phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"

namespace {

// Each entry reads "own event other", such as "a enter b". The name of the other object is read
// inside the callback, so that object must still be readable even on exit.
struct Listener : pk::Component {
    std::vector<std::string>* log;
    void on_trigger_enter(pk::TriggerArea& o) override { log->push_back(object().name + " enter " + o.object().name); }
    void on_trigger_stay(pk::TriggerArea& o) override { log->push_back(object().name + " stay " + o.object().name); }
    void on_trigger_exit(pk::TriggerArea& o) override { log->push_back(object().name + " exit " + o.object().name); }
};

// log is declared before rt and so destroyed after it; a listener called while the runtime is torn
// down would still have a list to write to.
struct TriggerTest : ::testing::Test {
    std::vector<std::string> log;
    pk::Runtime rt;
    pk::Object& circle(const char* name, pk::Vec3 at, float r) {
        pk::Object& o = rt.create(name);
        o.local_position = at;
        o.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = r; });
        o.add<Listener>([&](Listener& l) { l.log = &log; });
        rt.wake_pending();
        return o;
    }
    // Empties the log as it returns it, so each check sees only the events since the one before.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // One frame of 0.02 s is one fixed step, and so one trigger pass.
    void fixed() { rt.step(0.02f); }
};

using Log = std::vector<std::string>;

TEST_F(TriggerTest, EnterThenStayThenExitWhenApart) {
    pk::Object& a = circle("a", {0, 0, 0}, 0.5f);
    // The centres are 0.8 apart and the radii add up to 1, so the circles overlap from the first
    // pass.
    circle("b", {0.8f, 0, 0}, 0.5f);
    fixed();
    EXPECT_EQ(take(), (Log{"a enter b", "b enter a"}));
    fixed();
    EXPECT_EQ(take(), (Log{"a stay b", "b stay a"}));
    a.local_position.x = -5;
    fixed();
    EXPECT_EQ(take(), (Log{"a exit b", "b exit a"}));
    // A further pass checks that the ended pair is forgotten and its exit is not sent twice.
    fixed();
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, DeactivationEndsThePairForTheOtherSide) {
    pk::Object& a = circle("a", {0, 0, 0}, 0.5f);
    circle("b", {0.5f, 0, 0}, 0.5f);
    fixed();
    take();
    // The object itself goes inactive, so it does not hear its own exit; only b does.
    a.set_active(false);
    fixed();
    EXPECT_EQ(take(), (Log{"b exit a"}));
    a.set_active(true);
    fixed();
    // Coming back counts as a new pair: both sides get an enter, not a stay.
    EXPECT_EQ(take(), (Log{"a enter b", "b enter a"}));
}

TEST_F(TriggerTest, DisabledAreaEndsThePairForBothLivingSides) {
    pk::Object& a = circle("a", {0, 0, 0}, 0.5f);
    circle("b", {0.5f, 0, 0}, 0.5f);
    fixed();
    take();
    // Only the area is switched off. The object stays active, so its listener hears the exit as
    // well.
    a.get<pk::TriggerArea>()->set_enabled(false);
    fixed();
    EXPECT_EQ(take(), (Log{"a exit b", "b exit a"}));
}

TEST_F(TriggerTest, DestructionSendsExitWhileTheLeaverCanStillBeRead) {
    pk::Object& a = circle("a", {0, 0, 0}, 0.5f);
    circle("b", {0.5f, 0, 0}, 0.5f);
    fixed();
    take();
    a.destroy();
    // A frame of 0.001 s is too short for a fixed step, so the exit must come from the destruction
    // itself and not from a trigger pass.
    rt.step(0.001f);
    EXPECT_EQ(take(), (Log{"b exit a"}));
    fixed();
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, AreasOfOneObjectNeverPairAndBoxesMeetCircles) {
    pk::Object& a = circle("a", {0, 0, 0}, 0.5f);
    // This box spans -1 to 1 and encloses the circle of the same object, so the two would pair on
    // every pass if the owner were not checked.
    a.add<pk::TriggerArea>([](pk::TriggerArea& t) { t.shape = pk::TriggerArea::Shape::Box; t.size = {2, 2}; });
    pk::Object& bar = rt.create("bar");
    bar.local_position = {1.2f, 0, 0};
    bar.add<pk::TriggerArea>([](pk::TriggerArea& t) { t.shape = pk::TriggerArea::Shape::Box; t.size = {0.2f, 10}; });
    bar.add<Listener>([&](Listener& l) { l.log = &log; });
    rt.wake_pending();
    fixed();
    // a's box reaches x = 1, its circle 0.5: only the box... which ends at 1 < 1.1. No pair.
    EXPECT_TRUE(take().empty());
    // The bar now spans 0.95 to 1.15 and overlaps the box, which ends at 1, but not the circle,
    // which ends at 0.5. That makes one pair, so one enter for each side.
    bar.local_position.x = 1.05f;
    fixed();
    EXPECT_EQ(take(), (Log{"a enter bar", "bar enter a"}));
}

TEST_F(TriggerTest, PairsUseWorldTransformsOfScaledParents) {
    pk::Object& canvas = rt.create("canvas");
    canvas.local_scale = {0.01f, 0.01f, 1};
    pk::Object& die = rt.create("die", &canvas);
    die.local_position = {100, 0, 0};  // world x = 1
    die.add<pk::TriggerArea>([](pk::TriggerArea& t) { t.radius = 30; });  // world radius 0.3
    die.add<Listener>([&](Listener& l) { l.log = &log; });
    // The centres are 0.5 apart and the world radii add up to 0.55, so they meet. In local units
    // the die would sit at x = 100, far out of reach.
    circle("m", {1.5f, 0, 0}, 0.25f);
    fixed();
    EXPECT_EQ(take(), (Log{"die enter m", "m enter die"}));
}

// The sweep must report exactly the pairs brute force reports.
TEST(TriggerSweep, MatchesBruteForceOnRandomScenes) {
    pk::SeededRandom random(42);
    for (int scene = 0; scene < 2000; ++scene) {
        pk::Runtime rt;
        // The upper end is left out, so a scene has 2 to 59 objects.
        int n = random.range(2, 60);
        for (int i = 0; i < n; ++i) {
            pk::Object& o = rt.create("o");
            o.local_position = {random.range(-6.f, 6.f), random.range(-12.f, 12.f), 0};
            // About one object in three carries its box on a child, with scales on both levels, so
            // the bounds depend on the combined transform.
            if (random.range(0, 3) == 0) {
                pk::Object* child = &rt.create("c", &o);
                child->local_scale = {random.range(0.2f, 2.f), random.range(0.2f, 2.f), 1};
                o.local_scale = {random.range(0.5f, 1.5f), 1, 1};
                child->add<pk::TriggerArea>([&](pk::TriggerArea& t) {
                    t.shape = pk::TriggerArea::Shape::Box;
                    t.size = {random.range(0.1f, 4.f), random.range(0.1f, 4.f)};
                });
            } else {
                o.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = random.range(0.05f, 3.f); });
            }
            // About one object in ten is switched off, along with its child, so both methods must
            // leave out inactive areas.
            if (random.range(0, 10) == 0) o.set_active(false);
        }
        rt.wake_pending();
        // Both lists are computed from the same resting scene without a step, so any difference
        // comes from the search and not from movement.
        ASSERT_EQ(rt.triggers().swept_pairs(), rt.triggers().brute_force_pairs()) << "scene " << scene;
    }
}

}  // namespace

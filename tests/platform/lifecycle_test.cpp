// Lifecycle order, screens, handles and named operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"

namespace {

// Records every callback with the object's name, so tests assert the order.
struct Spy : pk::Component {
    // Must be set before the first callback, since note() uses it unchecked. The fixture's spy()
    // sets it in the initialiser it passes to add().
    std::vector<std::string>* log = nullptr;
    void note(const char* what) { log->push_back(object().name + "." + what); }
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the runtime, whose teardown still reports
    pk::Runtime rt;
    // Makes an object with one Spy that reports to the fixture's log. Nothing is woken by hand
    // here; tests do that through boot(), wake_pending(), step() or set_active().
    pk::Object& spy(const char* name, pk::Object* parent = nullptr, bool active = true) {
        pk::Object& o = rt.create(name, parent, active);
        o.add<Spy>([&](Spy& s) { s.log = &log; });
        return o;
    }
    // Empties the log as it reads it, so each comparison covers only what happened since the one
    // before.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// Waking finishes for one object, awake then on_enable, before the next begins. Starting is
// interleaved in the same way: b starts only after a has had its first update. The inactive object
// does not report at all.
TEST_F(LifecycleTest, ScreenBuildWakesInCreationOrderThenStartsBeforeFirstUpdate) {
    rt.register_screen(3, [&](pk::Runtime&) {
        pk::Object& a = spy("a");
        spy("b", &a);
        spy("hidden", nullptr, false);
    });
    rt.boot(3);
    EXPECT_EQ(take(), (Log{"a.awake", "a.on_enable", "b.awake", "b.on_enable"}));
    rt.step();
    EXPECT_EQ(take(), (Log{"a.start", "a.update", "b.start", "b.update"}));
    rt.step();
    EXPECT_EQ(take(), (Log{"a.update", "b.update"}));
}

// The first activation wakes the object inside set_active() itself, but start waits for the next
// step. Switching off and on again brings on_disable and on_enable, with no second awake or start.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndReactivationOnlyEnables) {
    pk::Object& o = spy("late", nullptr, false);
    rt.wake_pending();
    rt.step();
    EXPECT_TRUE(take().empty());
    o.set_active(true);
    EXPECT_EQ(take(), (Log{"late.awake", "late.on_enable"}));
    rt.step();
    EXPECT_EQ(take(), (Log{"late.start", "late.update"}));
    o.set_active(false);
    o.set_active(true);
    rt.step();
    EXPECT_EQ(take(), (Log{"late.on_disable", "late.on_enable", "late.update"}));
}

// The child is active in its own right, yet wake_pending() passes it over while its parent is off.
// Activating the parent wakes both at once, parent first.
TEST_F(LifecycleTest, ChildOfInactiveParentWakesWhenParentActivates) {
    pk::Object& parent = spy("parent", nullptr, false);
    spy("child", &parent);
    rt.wake_pending();
    EXPECT_TRUE(take().empty());
    parent.set_active(true);
    EXPECT_EQ(take(), (Log{"parent.awake", "parent.on_enable", "child.awake", "child.on_enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    pk::Object& o = spy("doomed");
    rt.wake_pending();
    pk::Handle<pk::Object> h = o.handle();
    // Throws away the awake and on_enable entries so that the comparison below sees only the
    // destruction.
    take();
    o.destroy();
    EXPECT_TRUE(h);  // still there until the flush
    rt.step();
    EXPECT_EQ(take(), (Log{"doomed.on_disable", "doomed.on_destroy"}));  // no update once marked
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
}

// Told of the application going to the background.
struct PauseSpy : pk::Component {
    std::vector<std::string>* log = nullptr;
    void on_application_pause(bool paused) override { log->push_back(object().name + (paused ? ".pause" : ".resume")); }
};

TEST_F(LifecycleTest, BackgroundReachesTheLivingInCreationOrderAfterDestroysOfAnyAge) {
    auto pauser = [&](const std::string& name) -> pk::Object& {
        pk::Object& o = rt.create(name);
        o.add<PauseSpy>([&](PauseSpy& s) { s.log = &log; });
        return o;
    };
    // These are plain pointers, which dangle once a step has removed the object, so each index is
    // destroyed once and not touched again.
    std::vector<pk::Object*> made;
    for (int i = 0; i < 12; ++i) made.push_back(&pauser("o" + std::to_string(i)));
    rt.wake_pending();
    rt.step();
    // Destroyed over three frames, oldest, newest and middle ones, while new ones come.
    for (int i : {0, 11}) made[size_t(i)]->destroy();
    rt.step();
    pauser("late");
    for (int i : {3, 4, 7}) made[size_t(i)]->destroy();
    rt.step();
    made[5]->destroy();
    pauser("later");
    // The background event is only queued here; the step that follows passes it on. Of the 14
    // objects made, five are gone and o5 is marked, which leaves the eight names below. The object
    // "later" is told although it was made after the last frame.
    rt.input().background();
    rt.step();  // o5, marked but not yet gone, is not told either
    EXPECT_EQ(take(), (Log{"o1.pause", "o2.pause", "o6.pause", "o8.pause", "o9.pause", "o10.pause", "late.pause", "later.pause"}));
}

// The handle to scenery is taken before the load because it can be tested safely after its object
// is gone, where a plain pointer could not. The hub is looked up by name again, and its position
// of 7 shows that it is the old object and was not rebuilt.
TEST_F(LifecycleTest, ScreenLoadKeepsPersistentObjectsAndTheirState) {
    rt.register_screen(1, [&](pk::Runtime&) {
        pk::Object& hub = spy("hub");
        hub.persistent = true;
        hub.local_position = {7, 0, 0};
        spy("scenery");
    });
    rt.register_screen(2, [&](pk::Runtime&) { spy("battle"); });
    rt.boot(1);
    pk::Handle<pk::Object> scenery = rt.find("scenery")->handle();
    take();
    rt.load_screen(2);
    EXPECT_EQ(rt.current_screen(), 1);  // not before the end of the frame
    rt.step();
    EXPECT_EQ(rt.current_screen(), 2);
    EXPECT_FALSE(scenery);
    ASSERT_NE(rt.find("hub"), nullptr);
    EXPECT_EQ(rt.find("hub")->local_position.x, 7);
    EXPECT_NE(rt.find("battle"), nullptr);
}

// Operations are registered per component, so two components on one object can share a name
// without one replacing the other, and send() runs both.
TEST_F(LifecycleTest, NamedOperationsReachEveryComponentThatHasThem) {
    pk::Object& o = rt.create("o");
    int a = 0, b = 0;
    o.add<pk::Component>([&](pk::Component& c) { c.op("Ping", [&] { ++a; }); });
    o.add<pk::Component>([&](pk::Component& c) { c.op("Ping", [&] { ++b; }); });
    o.send("Ping");
    o.send("NoSuchOperation");  // ignored
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// A name without a slash is matched against direct children only. Each slash goes down one level,
// so the grandchild is reached by its path but not by its bare name, which gives null.
TEST_F(LifecycleTest, ChildLookupIsDirectFirstThenByPath) {
    pk::Object& root = rt.create("root");
    pk::Object& box = rt.create("InnerTextBox", &root);
    pk::Object& bar = rt.create("Scrollbar", &box);
    EXPECT_EQ(root.find("InnerTextBox"), &box);
    EXPECT_EQ(root.find("InnerTextBox/Scrollbar"), &bar);
    EXPECT_EQ(root.find("Scrollbar"), nullptr);
}

}  // namespace

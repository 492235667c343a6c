// The per-frame passes walk only live components: these cases change what is live in the
// middle of a pass and check that the pass runs exactly what the lifecycle order says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/runtime.h"

namespace {

using Log = std::vector<std::string>;

// Records its callbacks; `during_update` / `during_fixed` run inside its own pass.
struct Actor : pk::Component {
    Log* log = nullptr;
    std::function<void()> during_update, during_fixed;
    void note(const char* what) { log->push_back(object().name + "." + what); }
    void on_enable() override { note("on_enable"); }
    void on_disable() override { note("on_disable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (during_update) during_update();
    }
    void fixed_update() override {
        note("fixed");
        if (during_fixed) during_fixed();
    }
};

// Only a start of its own: it must still start in its first active frame.
struct StartOnly : pk::Component {
    Log* log = nullptr;
    void start() override { log->push_back(object().name + ".start"); }
};

struct Counter : pk::Advancing {
    int* advanced = nullptr;
    void advance(float, float) override { ++*advanced; }
};

struct LiveListsTest : ::testing::Test {
    Log log;
    pk::Runtime rt;
    Actor& actor(const char* name, pk::Object* parent = nullptr, bool active = true) {
        return rt.create(name, parent, active).add<Actor>([&](Actor& a) { a.log = &log; });
    }
    Log take() { return std::exchange(log, {}); }
    // A frame with no fixed step, so only update passes run.
    void frame() { rt.step(0.001f); }
};

TEST_F(LiveListsTest, EnabledDisabledAndReenabledInOneFrameRunsAsTheRulesSay) {
    // Creation order z, a, b: while its update runs, a toggles z (already visited), itself,
    // or b (still ahead of the pass).
    Actor& z = actor("z");
    Actor& a = actor("a");
    Actor& b = actor("b");
    rt.wake_pending();
    frame();
    take();

    struct Case {
        const char* name;
        std::function<void()> during_a;
        Log expected;
    };
    const std::vector<Case> cases = {
        // b is ahead of the pass: toggled off and on again it still updates, once.
        {"later, off and on", [&] { b.set_enabled(false); b.set_enabled(true); b.set_enabled(false); b.set_enabled(true); },
         {"z.update", "a.update", "b.on_disable", "b.on_enable", "b.on_disable", "b.on_enable", "b.update"}},
        // Left off, it is skipped this frame.
        {"later, on and off", [&] { b.set_enabled(false); b.set_enabled(true); b.set_enabled(false); },
         {"z.update", "a.update", "b.on_disable", "b.on_enable", "b.on_disable"}},
        // z was already visited: re-enabling it does not run it a second time.
        {"earlier, off and on", [&] { z.set_enabled(false); z.set_enabled(true); },
         {"z.update", "a.update", "z.on_disable", "z.on_enable", "b.update"}},
        // a switches itself off and on: the pass goes on with b, nobody runs twice.
        {"itself, off and on", [&] { a.set_enabled(false); a.set_enabled(true); },
         {"z.update", "a.update", "a.on_disable", "a.on_enable", "b.update"}},
        // Through its object instead of its flag.
        {"later object, off and on", [&] { b.object().set_active(false); b.object().set_active(true); },
         {"z.update", "a.update", "b.on_disable", "b.on_enable", "b.update"}},
    };
    for (const Case& c : cases) {
        b.set_enabled(true);
        z.set_enabled(true);
        take();
        a.during_update = c.during_a;
        frame();
        a.during_update = nullptr;
        EXPECT_EQ(take(), c.expected) << c.name;
        frame();  // and the next frame is ordinary again
        Log next = take();
        Log ordinary = {"z.update", "a.update"};
        if (b.enabled()) ordinary.push_back("b.update");
        EXPECT_EQ(next, ordinary) << c.name << " (next frame)";
    }
}

TEST_F(LiveListsTest, ComponentEnabledForTheFirstTimeMidPassStartsBeforeItsFirstUpdate) {
    Actor& a = actor("a");
    Actor& b = actor("b");
    b.set_enabled(false);
    rt.wake_pending();
    frame();
    EXPECT_EQ(take(), (Log{"a.on_enable", "a.start", "a.update"}));
    a.during_update = [&] {
        b.set_enabled(true);
        b.set_enabled(false);
        b.set_enabled(true);
    };
    frame();
    EXPECT_EQ(take(), (Log{"a.update", "b.on_enable", "b.on_disable", "b.on_enable", "b.start", "b.update"}));
}

TEST_F(LiveListsTest, FixedPassFollowsTheSameRulesAndStartRunsOnceInWhicheverPassComesFirst) {
    Actor& a = actor("a");
    Actor& b = actor("b");
    rt.create("s").add<StartOnly>([&](StartOnly& s) { s.log = &log; });
    rt.wake_pending();
    take();
    a.during_fixed = [&] {
        b.set_enabled(false);
        b.set_enabled(true);
    };
    rt.step(pk::Time::fixed_step);  // one fixed step, then the update pass
    EXPECT_EQ(take(), (Log{"a.start", "a.fixed", "b.on_disable", "b.on_enable", "b.start", "b.fixed", "s.start",
                           "a.update", "b.update"}));
    a.during_fixed = nullptr;
    rt.step(pk::Time::fixed_step);
    EXPECT_EQ(take(), (Log{"a.fixed", "b.fixed", "a.update", "b.update"}));
}

TEST_F(LiveListsTest, ObjectsMadeDuringAPassWaitForTheNextOneAndParkedObjectsCostNothing) {
    Actor& a = actor("a");
    std::vector<Actor*> parked;
    for (int i = 0; i < 200; ++i) parked.push_back(&actor("parked", nullptr, false));
    rt.wake_pending();
    frame();
    take();
    a.during_update = [&] {
        actor("made");
        a.during_update = nullptr;
    };
    frame();
    EXPECT_EQ(take(), (Log{"a.update", "made.on_enable"}));  // woken after the pass, not run in it
    frame();
    EXPECT_EQ(take(), (Log{"a.update", "made.start", "made.update"}));
    parked[7]->object().set_active(true);
    frame();
    EXPECT_EQ(take(), (Log{"parked.on_enable", "a.update", "parked.start", "parked.update", "made.update"}));
}

TEST_F(LiveListsTest, DestroyMarkedObjectSkipsUpdatesButItsChildrenRunUntilTheFlush) {
    Actor& parent = actor("parent");
    actor("child", &parent.object());
    rt.wake_pending();
    frame();
    take();
    parent.during_update = [&] {
        parent.object().destroy();
        parent.during_update = nullptr;
    };
    frame();
    EXPECT_EQ(take(), (Log{"parent.update", "child.update", "child.on_disable", "parent.on_disable"}));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(LiveListsTest, ActiveAndEnabledTurnsFalseWithTheDestroyMarkOnlyForTheMarkedObject) {
    Actor& parent = actor("parent");
    Actor& child = actor("child", &parent.object());
    rt.wake_pending();
    parent.object().destroy();
    // Added after the mark: it goes with its object, and counts as going at once.
    Actor& late = parent.object().add<Actor>([&](Actor& a) { a.log = &log; });
    EXPECT_FALSE(parent.is_active_and_enabled());
    EXPECT_FALSE(late.is_active_and_enabled());
    EXPECT_TRUE(child.is_active_and_enabled());  // its own object is not marked until the flush takes it
}

// Can be put to rest from outside (the game's components rest themselves).
struct Sleeper : Actor {
    void rest(bool at_rest) { set_resting(at_rest); }
};

TEST_F(LiveListsTest, RestingComponentSkipsThePassesAndWakesInItsPlaceOfTheOrder) {
    Actor& a = actor("a");
    Sleeper& s = rt.create("s").add<Sleeper>([&](Sleeper& x) { x.log = &log; });
    Actor& b = actor("b");
    Sleeper& late = rt.create("late").add<Sleeper>([&](Sleeper& x) { x.log = &log; });
    late.rest(true);  // before its first frame: it starts, and then waits
    rt.wake_pending();
    frame();
    EXPECT_EQ(take(), (Log{"a.on_enable", "s.on_enable", "b.on_enable", "late.on_enable", "a.start", "a.update", "s.start",
                           "s.update", "b.start", "b.update", "late.start"}));
    s.during_update = [&] { s.rest(true); };
    frame();
    s.during_update = nullptr;
    EXPECT_EQ(take(), (Log{"a.update", "s.update", "b.update"}));
    rt.step(pk::Time::fixed_step);  // neither pass runs it while it rests
    EXPECT_EQ(take(), (Log{"a.fixed", "b.fixed", "a.update", "b.update"}));
    EXPECT_TRUE(s.enabled() && s.resting());

    // Woken by one before it in the order, it runs in that pass; by one after it, in the next.
    a.during_update = [&] { s.rest(false); };
    frame();
    a.during_update = nullptr;
    EXPECT_EQ(take(), (Log{"a.update", "s.update", "b.update"}));
    s.rest(true);
    b.during_update = [&] { s.rest(false); };
    frame();
    b.during_update = nullptr;
    EXPECT_EQ(take(), (Log{"a.update", "b.update"}));
    frame();
    EXPECT_EQ(take(), (Log{"a.update", "s.update", "b.update"}));
}

// Animators whose states send the names that note the frame they fired in, and can start a
// state of the other animator.
struct Noter : pk::Component {
    Log* log = nullptr;
    pk::Animator* other = nullptr;
    Noter() {
        op("Fire", [this] { log->push_back(object().name + ".Fire"); });
        op("Wake", [this] {
            log->push_back(object().name + ".Wake");
            other->play_from_start("once");
        });
    }
};

TEST_F(LiveListsTest, FinishedAnimatorsRestAndWakeInTheirPlaceOfTheOrder) {
    auto make = [&](const char* name) -> pk::Animator& {
        pk::Object& o = rt.create(name);
        o.add<Noter>([&](Noter& n) { n.log = &log; });
        return o.add<pk::Animator>([](pk::Animator& an) {
            an.add_state("once", 0.05f).events.push_back({0, "Fire"});
            an.add_state("poke", 0.05f).events.push_back({0, "Wake"});
        });
    };
    pk::Animator& a = make("a");  // advanced before b
    pk::Animator& b = make("b");
    a.object().get<Noter>()->other = &b;
    b.object().get<Noter>()->other = &a;
    rt.wake_pending();
    a.play("once");
    b.play("once");
    rt.run_for(0.5f);  // both finished: at rest
    EXPECT_EQ(take(), (Log{"a.Fire", "b.Fire"}));
    ASSERT_TRUE(a.finished() && b.finished());

    // Woken by one ahead of it in the frame's order, b advances in that same frame...
    a.play("poke");
    frame();
    EXPECT_EQ(take(), (Log{"a.Wake", "b.Fire"}));
    rt.run_for(0.5f);
    take();
    // ...while a, woken by b after its own turn, waits for the next frame.
    b.play("poke");
    frame();
    EXPECT_EQ(take(), (Log{"b.Wake"}));
    frame();
    EXPECT_EQ(take(), (Log{"a.Fire"}));
    // A stopped animator rests too, and a play wakes it.
    a.stop();
    rt.run_for(0.2f);
    a.play("once");
    frame();
    EXPECT_EQ(take(), (Log{"a.Fire"}));
}

TEST_F(LiveListsTest, SpentParticleEffectRestsAndPlaysAgain) {
    pk::Object& o = rt.create("fx");
    auto& fx = o.add<pk::ParticleSystem>([](pk::ParticleSystem& p) {
        p.config.rate = 120;
        p.config.duration = 0.1f;
        p.config.lifetime = 0.2f;
    });
    rt.wake_pending();
    fx.play();
    rt.run_for(0.05f);
    EXPECT_GT(fx.live_count(), 0);
    rt.run_for(0.5f);
    ASSERT_FALSE(fx.is_alive());
    rt.run_for(0.5f);
    fx.play();
    rt.run_for(0.05f);
    EXPECT_GT(fx.live_count(), 0);  // advanced again: it emits at its rate
    rt.run_for(0.5f);
    EXPECT_FALSE(fx.is_alive());
}

TEST_F(LiveListsTest, AdvancingComponentsStandStillWhileInactiveAndResumeInOrder) {
    int advanced = 0;
    pk::Object& o = rt.create("anim");
    o.add<Counter>([&](Counter& c) { c.advanced = &advanced; });
    rt.wake_pending();
    frame();
    EXPECT_EQ(advanced, 1);
    o.set_active(false);
    frame();
    EXPECT_EQ(advanced, 1);
    o.set_active(true);
    o.get<Counter>()->set_enabled(false);
    frame();
    EXPECT_EQ(advanced, 1);
    o.get<Counter>()->set_enabled(true);
    frame();
    EXPECT_EQ(advanced, 2);
}

}  // namespace

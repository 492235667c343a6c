// Trigger pass on a battle-shaped scene: ours (uniform grid), brute force, and Box2D sensors.
//
// 102 monster circles (r 0.5) walk down a 12 x 24 field, 450 shots (r 0.2) home on them and
// about 30 explosions (r 3) are alive at a time. Each pass reports enter and exit events.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

#ifdef PIPKEEP_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr int k_monsters = 102, k_shots = 450, k_blasts = 30;
constexpr int k_warmup = 50, k_passes = 1500;
constexpr float k_half_w = 6, k_half_h = 12;

struct Body { pk::Vec3 pos; float r; };

// The moving scene, independent of who finds the pairs.
struct Scene {
    pk::SeededRandom rng{7};
    std::vector<Body> bodies;
    Scene() {
        for (int i = 0; i < k_monsters; ++i) bodies.push_back({{rng.range(-k_half_w, k_half_w), rng.range(-k_half_h, k_half_h), 0}, 0.5f});
        for (int i = 0; i < k_shots; ++i) bodies.push_back({{rng.range(-k_half_w, k_half_w), rng.range(-k_half_h, k_half_h), 0}, 0.2f});
        for (int i = 0; i < k_blasts; ++i) bodies.push_back({{rng.range(-k_half_w, k_half_w), rng.range(-k_half_h, k_half_h), 0}, 3.f});
    }
    void step() {
        for (int i = 0; i < k_monsters; ++i) {
            auto& p = bodies[size_t(i)].pos;
            p.y -= 0.03f;
            if (p.y < -k_half_h) p.y = k_half_h;
        }
        for (int i = 0; i < k_shots; ++i) {
            auto& p = bodies[size_t(k_monsters + i)].pos;
            const auto& t = bodies[size_t(i % k_monsters)].pos;
            p = p + (t - p) * 0.08f;
            if (pk::distance(p, t) < 0.3f) p = {rng.range(-k_half_w, k_half_w), -k_half_h, 0};
        }
        for (int i = 0; i < k_blasts; ++i)
            if (rng.range(0, 15) == 0)
                bodies[size_t(k_monsters + k_shots + i)].pos = {rng.range(-k_half_w, k_half_w), rng.range(-k_half_h, k_half_h), 0};
    }
};

struct Figures { double mean_us, p99_us; uint64_t events; };

Figures summarise(std::vector<double>& us, uint64_t events) {
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    return {sum / double(us.size()), us[size_t(double(us.size()) * 0.99)], events};
}

template <class F>
double time_us(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

struct Counting : pk::Component {
    uint64_t* events;
    void on_trigger_enter(pk::TriggerArea&) override { ++*events; }
    void on_trigger_exit(pk::TriggerArea&) override { ++*events; }
};

Figures run_ours(bool brute) {
    Scene scene;
    pk::Runtime rt;
    uint64_t events = 0;
    std::vector<pk::Object*> objects;
    for (const auto& b : scene.bodies) {
        pk::Object& o = rt.create("b");
        o.local_position = b.pos;
        float r = b.r;
        o.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = r; });
        o.add<Counting>([&](Counting& c) { c.events = &events; });
        objects.push_back(&o);
    }
    rt.wake_pending();
    std::vector<double> us;
    std::vector<uint64_t> previous, now;
    for (int pass = 0; pass < k_warmup + k_passes; ++pass) {
        scene.step();
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->local_position = scene.bodies[i].pos;
        double t = time_us([&] {
            if (!brute) { rt.triggers().pass(); return; }
            // Brute force with the same diff: every pair tested, then enter/exit by comparison.
            now = rt.triggers().brute_force_pairs();
            size_t i = 0, j = 0;
            while (i < previous.size() || j < now.size()) {
                if (j == now.size() || (i < previous.size() && previous[i] < now[j])) { ++events; ++i; }
                else if (i == previous.size() || now[j] < previous[i]) { ++events; ++j; }
                else { ++i; ++j; }
            }
            previous.swap(now);
        });
        if (pass >= k_warmup) us.push_back(t);
    }
    if (!brute) std::printf("  (live pairs at the end: %zu)\n", rt.triggers().pair_count());
    return summarise(us, events);
}

#ifdef PIPKEEP_HAVE_BOX2D
struct Listener : b2ContactListener {
    uint64_t events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

Figures run_box2d() {
    Scene scene;
    b2World world(b2Vec2(0, 0));
    Listener listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    for (const auto& b : scene.bodies) {
        b2BodyDef def;
        def.type = b2_dynamicBody;  // sensors only meet when one side is dynamic
        def.gravityScale = 0;
        def.allowSleep = false;
        def.position.Set(b.pos.x, b.pos.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = b.r;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    std::vector<double> us;
    for (int pass = 0; pass < k_warmup + k_passes; ++pass) {
        scene.step();
        // Moved by velocity, as a game would drive bodies (teleports would rebuild contacts).
        for (size_t i = 0; i < bodies.size(); ++i) {
            b2Vec2 want(scene.bodies[i].pos.x, scene.bodies[i].pos.y);
            bodies[i]->SetLinearVelocity(50.f * (want - bodies[i]->GetPosition()));
        }
        double t = time_us([&] { world.Step(0.02f, 1, 1); });
        if (pass >= k_warmup) us.push_back(t);
    }
    return summarise(us, listener.events);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Figures grid = run_ours(false);
    if (argc > 1 && std::string_view(argv[1]) == "--ours-only") {
        std::printf("ours (grid) %.1f us mean, %.1f us p99\n", grid.mean_us, grid.p99_us);
        return 0;
    }
    Figures brute = run_ours(true);
    std::printf("trigger pass, %d areas, %d passes (mean / p99 per pass)\n", k_monsters + k_shots + k_blasts, k_passes);
    std::printf("  ours (grid)   %8.1f us  %8.1f us  events %llu\n", grid.mean_us, grid.p99_us, (unsigned long long)grid.events);
    std::printf("  brute force   %8.1f us  %8.1f us  events %llu  (%.2fx ours)\n", brute.mean_us, brute.p99_us,
                (unsigned long long)brute.events, brute.mean_us / grid.mean_us);
#ifdef PIPKEEP_HAVE_BOX2D
    Figures box = run_box2d();
    std::printf("  Box2D sensors %8.1f us  %8.1f us  events %llu  (%.2fx ours)\n", box.mean_us, box.p99_us,
                (unsigned long long)box.events, box.mean_us / grid.mean_us);
#else
    std::printf("  Box2D sensors: not built (libbox2d-dev missing)\n");
#endif
    return 0;
}

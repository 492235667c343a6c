// Trigger pass on a battle-shaped scene: ours (sort and sweep), brute force, and Box2D sensors.
//
// 102 monster circles (r 0.5) walk down a 12 x 24 field, 450 shots (r 0.2) home on them and
// about 30 explosions (r 3) are alive at a time. Each pass reports enter and exit events.
// - All three see the same positions: Box2D bodies are placed where the scene puts them
//   (a respawn driven by velocity would sweep across the field, at most 2 units a step, and
//   meet everything on its way).
// - After every pass, outside the timed region, our pair set and Box2D's touching contacts are
//   compared with brute force's; mismatches are counted (ours must have none).
// - Allocations are counted per pass: neither our pass nor the brute-force floor allocates.
#include "alloc_counter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/trigger_sweep.h"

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

struct Figures {
    double mean_us = 0, p99_us = 0;
    uint64_t events = 0, mismatched_passes = 0, allocations = 0;
};

Figures summarise(std::vector<double>& us, uint64_t events) {
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    Figures f;
    f.mean_us = sum / double(us.size());
    f.p99_us = us[size_t(double(us.size()) * 0.99)];
    f.events = events;
    return f;
}

// Brute force over the scene's own bodies: what every finder must report.
void reference_pairs(const Scene& scene, std::vector<uint64_t>& out) {
    out.clear();
    const auto& b = scene.bodies;
    for (size_t i = 0; i < b.size(); ++i)
        for (size_t j = i + 1; j < b.size(); ++j) {
            const float dx = b[i].pos.x - b[j].pos.x, dy = b[i].pos.y - b[j].pos.y, rr = b[i].r + b[j].r;
            if (dx * dx + dy * dy < rr * rr) out.push_back((uint64_t(i) << 32) | j);
        }
}

template <class F>
double time_us(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Listens for enters and exits, as the game's monsters and shots do.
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
    std::vector<uint64_t> previous, now, ours, reference;
    previous.reserve(8192);
    now.reserve(8192);
    ours.reserve(8192);
    uint64_t mismatched = 0, allocations = 0;
    for (int pass = 0; pass < k_warmup + k_passes; ++pass) {
        scene.step();
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->local_position = scene.bodies[i].pos;
        const unsigned long long a0 = bench::allocations();
        double t = time_us([&] {
            if (!brute) { rt.triggers().pass(); return; }
            // Brute force with the same diff: every pair tested, then enter/exit by comparison.
            rt.triggers().brute_force_pairs(now);
            size_t i = 0, j = 0;
            while (i < previous.size() || j < now.size()) {
                if (j == now.size() || (i < previous.size() && previous[i] < now[j])) { ++events; ++i; }
                else if (i == previous.size() || now[j] < previous[i]) { ++events; ++j; }
                else { ++i; ++j; }
            }
            previous.swap(now);
        });
        if (pass < k_warmup) continue;
        allocations += bench::allocations() - a0;
        us.push_back(t);
        // Areas were created in body order, so slot i is body i and the keys compare directly.
        if (brute) ours = previous;
        else rt.triggers().current_pairs(ours);
        reference_pairs(scene, reference);
        mismatched += ours != reference ? 1 : 0;
    }
    if (!brute) std::printf("  (live pairs at the end: %zu)\n", rt.triggers().pair_count());
    // Ours: events per pair, as brute force and Box2D count them (each side heard its own).
    if (!brute) events /= 2;
    Figures f = summarise(us, events);
    f.mismatched_passes = mismatched;
    f.allocations = allocations;
    return f;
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
    for (size_t index = 0; index < scene.bodies.size(); ++index) {
        const Body& b = scene.bodies[index];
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
        fd.userData.pointer = index;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    std::vector<double> us;
    std::vector<uint64_t> touching, reference;
    uint64_t mismatched = 0;
    for (int pass = 0; pass < k_warmup + k_passes; ++pass) {
        scene.step();
        // Placed exactly where the scene is: the same positions ours and brute force see.
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(scene.bodies[i].pos.x, scene.bodies[i].pos.y), 0);
        double t = time_us([&] { world.Step(0.02f, 1, 1); });
        if (pass < k_warmup) continue;
        us.push_back(t);
        touching.clear();
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            uint64_t a = c->GetFixtureA()->GetUserData().pointer, b = c->GetFixtureB()->GetUserData().pointer;
            if (a > b) std::swap(a, b);
            touching.push_back((a << 32) | b);
        }
        std::sort(touching.begin(), touching.end());
        reference_pairs(scene, reference);
        mismatched += touching != reference ? 1 : 0;
    }
    Figures f = summarise(us, listener.events);
    f.mismatched_passes = mismatched;
    return f;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Figures ours = run_ours(false);
    if (argc > 1 && std::string_view(argv[1]) == "--ours-only") {
        std::printf("ours (sweep) %.1f us mean, %.1f us p99\n", ours.mean_us, ours.p99_us);
        return 0;
    }
    Figures brute = run_ours(true);
    std::printf("trigger pass, %d areas, %d passes (mean / p99 per pass; passes whose pairs differ from brute force)\n",
                k_monsters + k_shots + k_blasts, k_passes);
    std::printf("  (our sweep takes %s)\n", pk::detail::sweep_avx2_usable() ? "eight lanes, AVX2" : "four lanes, SSE2");
    auto row = [](const char* who, const Figures& f, double ratio) {
        std::printf("  %-13s %8.1f us  %8.1f us  events %llu  mismatched passes %llu", who, f.mean_us, f.p99_us,
                    (unsigned long long)f.events, (unsigned long long)f.mismatched_passes);
        if (ratio > 0) std::printf("  (%.2fx ours)", ratio);
        std::printf("\n");
    };
    row("ours (sweep)", ours, 0);
    row("brute force", brute, brute.mean_us / ours.mean_us);
    // Lines for bench/run: figure NAME VALUE UNIT GOAL.
    std::printf("figure triggers.ours_mismatched_passes %llu passes =0\n", (unsigned long long)ours.mismatched_passes);
    std::printf("figure triggers.ours_allocations_per_pass %.3f allocations =0\n", double(ours.allocations) / k_passes);
    std::printf("figure triggers.brute_allocations_per_pass %.3f allocations =0\n", double(brute.allocations) / k_passes);
    std::printf("figure triggers.brute_over_ours %.2f x >=1.5\n", brute.mean_us / ours.mean_us);
#ifdef PIPKEEP_HAVE_BOX2D
    Figures box = run_box2d();
    row("Box2D sensors", box, box.mean_us / ours.mean_us);
    std::printf("figure triggers.box2d_over_ours %.2f x >=30\n", box.mean_us / ours.mean_us);
    std::printf("figure triggers.box2d_events_over_ours %.3f x info\n", double(box.events) / double(ours.events));
#else
    std::printf("  Box2D sensors: not built (libbox2d-dev missing)\n");
    std::printf("figure triggers.box2d_over_ours missing x >=30\n");
#endif
    return 0;
}

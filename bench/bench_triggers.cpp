// Trigger pass on a battle-shaped scene: ours (sort and sweep), brute force, and Box2D sensors.
//
// 102 monster circles (r 0.5) walk down a 12 x 24 field, 450 shots (r 0.2) home on them and
// about 30 explosions (r 3) are alive at a time. Each pass reports enter and exit events.
// - All three see the same positions: Box2D bodies are placed where the scene puts them
//   (a respawn driven by velocity would sweep across the field, at most 2 units a step, and
//   meet everything on its way).
// - A pass is timed from handing over the new positions to the last event: Box2D updates its
//   broad phase as a body is placed (the work a velocity step did inside Step), ours reads
//   the positions in its pass. The place-free Box2D step is shown as information.
// - The three take turns of k_turn passes, so a machine that slows down for a while slows
//   them all alike and the ratios hold.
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
constexpr int k_warmup = 50, k_passes = 1500, k_turn = 100;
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

template <class F>
double time_us(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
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

// One finder on its own copy of the scene, run a stretch of passes at a time so the finders
// can take turns: a machine that slows down for a while then slows all of them alike.
struct Contender {
    Scene scene;
    std::vector<double> us;
    std::vector<uint64_t> pairs, reference;
    uint64_t events = 0, mismatched = 0, allocations = 0;
    double place_us = 0;
    int passes_run = 0;

    virtual ~Contender() = default;
    virtual double timed_pass() = 0;            // the finder's step, timed, on the areas as placed
    virtual void read_pairs(std::vector<uint64_t>& out) = 0;  // its pairs after the step, sorted

    void run(int passes) {
        for (int k = 0; k < passes; ++k, ++passes_run) {
            scene.step();
            const unsigned long long a0 = bench::allocations();
            const double moved = time_us([&] { place(); });
            const double found = timed_pass();
            if (passes_run < k_warmup) continue;
            allocations += bench::allocations() - a0;
            us.push_back(moved + found);
            place_us += moved;
            // Outside the timed region: the pairs against brute force over the scene itself.
            read_pairs(pairs);
            reference_pairs(scene, reference);
            mismatched += pairs != reference ? 1 : 0;
        }
    }
    virtual void place() = 0;  // puts the finder's areas where the scene's bodies are

    Figures figures() {
        Figures f;
        double sum = 0;
        for (double v : us) sum += v;
        std::sort(us.begin(), us.end());
        f.mean_us = sum / double(us.size());
        f.p99_us = us[size_t(double(us.size()) * 0.99)];
        f.events = events;
        f.mismatched_passes = mismatched;
        f.allocations = allocations;
        return f;
    }
};

// Listens for enters and exits, as the game's monsters and shots do.
struct Counting : pk::Component {
    uint64_t* events;
    void on_trigger_enter(pk::TriggerArea&) override { ++*events; }
    void on_trigger_exit(pk::TriggerArea&) override { ++*events; }
};

// Our pass, or brute force over the same areas with the same diff.
struct Ours : Contender {
    bool brute;
    pk::Runtime rt;
    std::vector<pk::Object*> objects;
    std::vector<uint64_t> previous, now;
    uint64_t heard = 0;  // each side of a pair hears its own event

    explicit Ours(bool brute_force) : brute(brute_force) {
        for (const auto& b : scene.bodies) {
            pk::Object& o = rt.create("b");
            o.local_position = b.pos;
            float r = b.r;
            o.add<pk::TriggerArea>([&](pk::TriggerArea& t) { t.radius = r; });
            o.add<Counting>([&](Counting& c) { c.events = &heard; });
            objects.push_back(&o);
        }
        rt.wake_pending();
        for (auto* v : {&previous, &now, &pairs, &reference}) v->reserve(8192);
    }
    void place() override {
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->local_position = scene.bodies[i].pos;
    }
    double timed_pass() override {
        return time_us([&] {
            if (!brute) { rt.triggers().pass(); return; }
            rt.triggers().brute_force_pairs(now);
            size_t i = 0, j = 0;
            while (i < previous.size() || j < now.size()) {
                if (j == now.size() || (i < previous.size() && previous[i] < now[j])) { ++events; ++i; }
                else if (i == previous.size() || now[j] < previous[i]) { ++events; ++j; }
                else { ++i; ++j; }
            }
            previous.swap(now);
        });
    }
    // Areas were created in body order, so slot i is body i and the keys compare directly.
    void read_pairs(std::vector<uint64_t>& out) override {
        if (brute) out = previous;
        else rt.triggers().current_pairs(out);
    }
    Figures figures_of_run() {
        if (!brute) events = heard / 2;  // per pair, as brute force and Box2D count them
        return figures();
    }
};

#ifdef PIPKEEP_HAVE_BOX2D
struct Listener : b2ContactListener {
    uint64_t* events;
    void BeginContact(b2Contact*) override { ++*events; }
    void EndContact(b2Contact*) override { ++*events; }
};

struct Box2d : Contender {
    b2World world{b2Vec2(0, 0)};
    Listener listener;
    std::vector<b2Body*> bodies;

    Box2d() {
        listener.events = &events;
        world.SetContactListener(&listener);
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
        for (auto* v : {&pairs, &reference}) v->reserve(8192);
    }
    // Placed exactly where the scene is: the same positions ours and brute force see.
    void place() override {
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(scene.bodies[i].pos.x, scene.bodies[i].pos.y), 0);
    }
    double timed_pass() override { return time_us([&] { world.Step(0.02f, 1, 1); }); }
    void read_pairs(std::vector<uint64_t>& out) override {
        out.clear();
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            uint64_t a = c->GetFixtureA()->GetUserData().pointer, b = c->GetFixtureB()->GetUserData().pointer;
            if (a > b) std::swap(a, b);
            out.push_back((a << 32) | b);
        }
        std::sort(out.begin(), out.end());
    }
};
#endif

// Runs the contenders in turns of `k_turn` passes, the order rotating, until each has run
// the warm-up and `k_passes` timed passes.
void take_turns(const std::vector<Contender*>& all) {
    for (Contender* c : all) c->run(k_warmup);
    for (int turn = 0; turn * k_turn < k_passes; ++turn)
        for (size_t k = 0; k < all.size(); ++k) all[(k + size_t(turn)) % all.size()]->run(k_turn);
}

}  // namespace

int main(int argc, char** argv) {
    Ours ours(false);
    if (argc > 1 && std::string_view(argv[1]) == "--ours-only") {
        ours.run(k_warmup + k_passes);
        const Figures f = ours.figures_of_run();
        std::printf("ours (sweep) %.1f us mean, %.1f us p99\n", f.mean_us, f.p99_us);
        return 0;
    }
    Ours brute(true);
    std::vector<Contender*> all{&ours, &brute};
#ifdef PIPKEEP_HAVE_BOX2D
    Box2d box;
    all.push_back(&box);
#endif
    take_turns(all);
    const Figures mine = ours.figures_of_run(), floor = brute.figures_of_run();
    std::printf("trigger pass, %d areas, %d passes in turns of %d (mean / p99 per pass; passes whose pairs differ from brute force)\n",
                k_monsters + k_shots + k_blasts, k_passes, k_turn);
    std::printf("  (our sweep takes %s; live pairs at the end: %zu)\n",
                pk::detail::sweep_avx2_usable() ? "eight lanes, AVX2" : "four lanes, SSE2", ours.rt.triggers().pair_count());
    auto row = [](const char* who, const Figures& f, double ratio) {
        std::printf("  %-13s %8.1f us  %8.1f us  events %llu  mismatched passes %llu", who, f.mean_us, f.p99_us,
                    (unsigned long long)f.events, (unsigned long long)f.mismatched_passes);
        if (ratio > 0) std::printf("  (%.2fx ours)", ratio);
        std::printf("\n");
    };
    row("ours (sweep)", mine, 0);
    row("brute force", floor, floor.mean_us / mine.mean_us);
    // Lines for bench/run: figure NAME VALUE UNIT GOAL.
    std::printf("figure triggers.ours_mismatched_passes %llu passes =0\n", (unsigned long long)mine.mismatched_passes);
    std::printf("figure triggers.ours_allocations_per_pass %.3f allocations =0\n", double(mine.allocations) / k_passes);
    std::printf("figure triggers.brute_allocations_per_pass %.3f allocations =0\n", double(floor.allocations) / k_passes);
    std::printf("figure triggers.brute_over_ours %.2f x >=1.5\n", floor.mean_us / mine.mean_us);
#ifdef PIPKEEP_HAVE_BOX2D
    const Figures theirs = box.figures();
    row("Box2D sensors", theirs, theirs.mean_us / mine.mean_us);
    // Box2D moves its broad phase when a body is placed, so placing is part of its pass; ours
    // only writes the positions, which its pass reads. Both are timed, and shown apart here.
    std::printf("  of which placing the areas: ours %.1f us, Box2D %.1f us\n", ours.place_us / k_passes, box.place_us / k_passes);
    std::printf("figure triggers.box2d_step_only_over_ours %.2f x info\n", (theirs.mean_us - box.place_us / k_passes) / mine.mean_us);
    std::printf("figure triggers.box2d_over_ours %.2f x >=30\n", theirs.mean_us / mine.mean_us);
    std::printf("figure triggers.box2d_events_over_ours %.3f x info\n", double(theirs.events) / double(mine.events));
#else
    std::printf("  Box2D sensors: not built (libbox2d-dev missing)\n");
    std::printf("figure triggers.box2d_over_ours missing x >=30\n");
#endif
    return 0;
}

// Trigger pass on battle-shaped scenes of N areas: ours, brute force, an AVX2 all-pairs floor
// and Box2D sensors.
//
// The scene is a battle's mix, scaled: three fixed boxes (start line, dead line, the shots'
// zone), monsters walking down (20 %, their area on a hit box child: three levels deep), land
// mines that rest where they were laid and are now and then laid elsewhere (55 %), shots homing
// on monsters (20 %) and explosions popping up (5 %), the last three in pools (two levels).
// Tags and listeners as in the game: a monster hears the lines, a mine and an explosion hear
// monsters, a shot hears everything, the lines hear nothing. The field grows with N so the
// crowding stays that of a battle.
// - All see the same positions each pass, and each reports the pairs that entered and exited.
//   Those sets are compared, pass by pass and outside the timed region, with a reference over
//   the scene's own positions (only pairs one side hears); mismatches are counted (ours must
//   have none).
// - The floor is the least a pass can do: the positions handed over as flat arrays, every
//   pair tested eight at a time (AVX2), the listener filter included, and the pairs diffed
//   against the last pass's. Brute force is the runtime's own scalar loop with a sort.
// - Box2D runs twice: as a port would first set it up (every sensor on a dynamic body, no
//   filter; the events nobody hears are dropped as they arrive, before the comparison), and
//   tuned (the same filter as category and mask bits, the resting areas on static bodies).
// - The contenders take turns of k_turn passes, so a machine that slows down for a while slows
//   them all alike and the ratios hold. Allocations are counted per pass.
// Usage: bench_triggers [--areas N]... [--profile]   (default: 64, 150, 580 and 2,300)
//   --profile: only our pass, many times over and unchecked, for a profiler to look at.
#include "alloc_counter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/runtime.h"
#include "platform/trigger_sweep.h"

#ifdef PIPKEEP_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr int k_turn = 50;

enum Kind : uint8_t { k_line, k_monster, k_mine, k_shot, k_blast };

struct Body {
    pk::Vec3 pos;
    float r;           // 0 for a box
    pk::Vec2 size;     // a box's
    Kind kind;
    const char* name;  // the tag
    uint32_t listen = 0;
    uint32_t tag = pk::tag_bit(name);
};

uint64_t key(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

bool meet(const Body& p, const Body& q) {
    if (p.r > 0 && q.r > 0) {
        const float dx = p.pos.x - q.pos.x, dy = p.pos.y - q.pos.y, rr = p.r + q.r;
        return dx * dx + dy * dy < rr * rr;
    }
    if (p.r == 0 && q.r == 0)
        return std::abs(p.pos.x - q.pos.x) * 2 < p.size.x + q.size.x && std::abs(p.pos.y - q.pos.y) * 2 < p.size.y + q.size.y;
    const Body& c = p.r > 0 ? p : q;
    const Body& b = p.r > 0 ? q : p;
    if (!(std::abs(c.pos.x - b.pos.x) < c.r + b.size.x / 2 && std::abs(c.pos.y - b.pos.y) < c.r + b.size.y / 2)) return false;
    const float nx = std::clamp(c.pos.x, b.pos.x - b.size.x / 2, b.pos.x + b.size.x / 2);
    const float ny = std::clamp(c.pos.y, b.pos.y - b.size.y / 2, b.pos.y + b.size.y / 2);
    const float dx = c.pos.x - nx, dy = c.pos.y - ny;
    return dx * dx + dy * dy < c.r * c.r;
}

// The moving scene, independent of who finds the pairs.
struct Scene {
    pk::SeededRandom rng{7};
    std::vector<Body> bodies;
    float half_w, half_h;
    int monsters = 0;

    explicit Scene(int n) {
        const float grow = std::sqrt(float(n) / 100.f);
        half_w = 6 * std::max(grow, 1.f);
        half_h = 12 * std::max(grow, 1.f);
        const uint32_t start = pk::tag_bit("StartLine"), dead = pk::tag_bit("DeadLine"), monster = pk::tag_bit("Monster");
        bodies.push_back({{0, half_h - 1, 0}, 0, {2 * half_w, 0.5f}, k_line, "StartLine"});
        bodies.push_back({{0, -half_h + 2, 0}, 0, {2 * half_w, 0.5f}, k_line, "DeadLine"});
        bodies.push_back({{0, 0, 0}, 0, {2 * half_w, 2 * half_h}, k_line, "NonTarget"});
        const int rest = std::max(n - 3, 4);
        monsters = std::max(1, rest / 5);
        const int mines = rest * 55 / 100, shots = rest / 5, blasts = std::max(0, rest - monsters - mines - shots);
        auto spot = [&] { return pk::Vec3{rng.range(-half_w, half_w), rng.range(-half_h, half_h), 0}; };
        for (int i = 0; i < monsters; ++i) bodies.push_back({spot(), 0.5f, {}, k_monster, "Monster", start | dead});
        for (int i = 0; i < mines; ++i) bodies.push_back({spot(), 0.35f, {}, k_mine, "Skill", monster});
        for (int i = 0; i < shots; ++i) bodies.push_back({spot(), 0.2f, {}, k_shot, "Skill", pk::k_every_tag});
        for (int i = 0; i < blasts; ++i) bodies.push_back({spot(), 2.f, {}, k_blast, "Skill", monster});
    }
    void step() {
        for (size_t i = 3; i < bodies.size(); ++i) {
            Body& b = bodies[i];
            if (b.kind == k_monster) {
                b.pos.y -= 0.03f;
                if (b.pos.y < -half_h) b.pos.y = half_h;
            } else if (b.kind == k_shot) {
                const pk::Vec3& t = bodies[3 + i % size_t(monsters)].pos;
                b.pos = b.pos + (t - b.pos) * 0.08f;
                if (pk::distance(b.pos, t) < 0.3f) b.pos = {rng.range(-half_w, half_w), -half_h, 0};
            } else if (b.kind == k_mine ? rng.range(0, 400) == 0 : rng.range(0, 15) == 0) {
                b.pos = {rng.range(-half_w, half_w), rng.range(-half_h, half_h), 0};
            }
        }
    }
};

// The pairs one side hears, sorted, by the plainest scan over the scene itself.
void reference_pairs(const Scene& scene, std::vector<uint64_t>& out) {
    out.clear();
    const auto& b = scene.bodies;
    for (size_t i = 0; i < b.size(); ++i)
        for (size_t j = i + 1; j < b.size(); ++j)
            if (((b[i].listen & b[j].tag) | (b[j].listen & b[i].tag)) && meet(b[i], b[j])) out.push_back(key(uint32_t(i), uint32_t(j)));
}

// Entered and exited pairs between two sorted sets.
void diff(const std::vector<uint64_t>& was, const std::vector<uint64_t>& now, std::vector<uint64_t>& entered,
          std::vector<uint64_t>& exited) {
    entered.clear();
    exited.clear();
    size_t i = 0, j = 0;
    while (i < was.size() || j < now.size()) {
        if (j == now.size() || (i < was.size() && was[i] < now[j])) exited.push_back(was[i++]);
        else if (i == was.size() || now[j] < was[i]) entered.push_back(now[j++]);
        else ++i, ++j;
    }
}

template <class F>
double time_us(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

struct Figures {
    double mean_us = 0, p99_us = 0;
    uint64_t events = 0, mismatched_passes = 0, allocations = 0;
};

// One finder on its own copy of the scene, a stretch of passes at a time.
struct Contender {
    Scene scene;
    std::vector<double> us;
    std::vector<uint64_t> entered, exited;              // the finder's, this pass (any order)
    std::vector<uint64_t> ref_was, ref_now, ref_in, ref_out;
    uint64_t events = 0, mismatched = 0, allocations = 0;
    int passes_run = 0, warmup;

    Contender(int n, int warm) : scene(n), warmup(warm) {
        for (auto* v : {&entered, &exited, &ref_was, &ref_now, &ref_in, &ref_out}) v->reserve(size_t(n) * 64);
    }
    virtual ~Contender() = default;
    virtual void place() = 0;        // hands the scene's positions over
    virtual void timed_pass() = 0;   // finds the pairs and reports what entered and exited

    void run(int passes) {
        for (int k = 0; k < passes; ++k, ++passes_run) {
            scene.step();
            entered.clear();
            exited.clear();
            const unsigned long long a0 = bench::allocations();
            const double spent = time_us([&] {
                place();
                timed_pass();
            });
            const unsigned long long a1 = bench::allocations();
            // Outside the timed region: the sets against the reference's.
            reference_pairs(scene, ref_now);
            diff(ref_was, ref_now, ref_in, ref_out);
            ref_was.swap(ref_now);
            if (passes_run < warmup) continue;
            allocations += a1 - a0;
            us.push_back(spent);
            for (auto* v : {&entered, &exited}) {
                std::sort(v->begin(), v->end());
                v->erase(std::unique(v->begin(), v->end()), v->end());
            }
            events += entered.size() + exited.size();
            mismatched += entered != ref_in || exited != ref_out;
        }
    }
    Figures figures() {
        Figures f;
        double sum = 0;
        for (double v : us) sum += v;
        std::sort(us.begin(), us.end());
        f.mean_us = sum / double(us.size());
        f.p99_us = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
        f.events = events;
        f.mismatched_passes = mismatched;
        f.allocations = allocations;
        return f;
    }
};

// Notes each enter and exit it hears (both sides of a pair may: the sets are made unique).
struct Recording : pk::Component {
    Contender* to = nullptr;
    uint32_t self = 0;
    void on_trigger_enter(pk::TriggerArea& o) override { to->entered.push_back(key(self, o.serial())); }
    void on_trigger_exit(pk::TriggerArea& o) override { to->exited.push_back(key(self, o.serial())); }
};

// Our pass over objects laid out as a battle's: lines at the root, pools of mines, shots and
// explosions, monsters with their area on a hit box child.
struct Ours : Contender {
    pk::Runtime rt;
    std::vector<pk::Object*> movers;  // what a body's position moves

    Ours(int n, int warm) : Contender(n, warm) {
        pk::Object& monsters = rt.create("Monsters");
        pk::Object& pool = rt.create("Pool");
        pool.local_position = {0.25f, -0.5f, 0};  // the pool is offset; the bodies are placed in world space
        for (size_t i = 0; i < scene.bodies.size(); ++i) {
            const Body& b = scene.bodies[i];
            pk::Object& o = rt.create(b.kind == k_line ? "Line" : "Body");
            pk::Object* area = &o;
            if (b.kind == k_monster) {
                o.set_parent(&monsters);
                area = &rt.create("HitBox");
                area->set_parent(&o);
            } else if (b.kind != k_line) {
                o.set_parent(&pool);
            }
            area->tag = b.name;
            area->add<pk::TriggerArea>([&](pk::TriggerArea& t) {
                if (b.r > 0) {
                    t.radius = b.r;
                } else {
                    t.shape = pk::TriggerArea::Shape::Box;
                    t.size = b.size;
                }
            });
            if (b.listen) {
                area->add<Recording>([&](Recording& r) {
                    r.to = this;
                    r.self = uint32_t(i);
                    if (b.kind == k_monster) r.listen_for_tags({"StartLine", "DeadLine"});
                    if (b.kind == k_mine || b.kind == k_blast) r.listen_for_tags({"Monster"});
                });
            }
            movers.push_back(&o);
        }
        rt.wake_pending();
    }
    void place() override {
        const pk::Vec3 pool{0.25f, -0.5f, 0};
        for (size_t i = 0; i < movers.size(); ++i) {
            const Body& b = scene.bodies[i];
            movers[i]->local_position = b.kind == k_line || b.kind == k_monster ? b.pos : b.pos - pool;
        }
    }
    void timed_pass() override { rt.triggers().pass(); }
};

// The runtime's brute force over the same objects, diffed against its last pass.
struct Brute : Ours {
    std::vector<uint64_t> was, now;
    Brute(int n, int warm) : Ours(n, warm) {
        was.reserve(size_t(n) * 64);
        now.reserve(size_t(n) * 64);
    }
    void timed_pass() override {
        rt.triggers().brute_force_pairs(now);
        diff(was, now, entered, exited);
        was.swap(now);
    }
};

// The floor: flat arrays of positions, every pair tested, eight at a time where AVX2 is.
struct Floor : Contender {
    std::vector<float> x, y, r;
    std::vector<uint32_t> tag, listen;
    std::vector<uint32_t> boxes;  // the few box areas, tested one by one
    std::vector<uint64_t> was, now;
    size_t n;

    Floor(int count, int warm) : Contender(count, warm), n(scene.bodies.size()) {
        for (auto* v : {&x, &y, &r}) v->assign(n + 8, 0.f);
        tag.assign(n + 8, 0);
        listen.assign(n + 8, 0);
        for (size_t i = 0; i < n; ++i) {
            tag[i] = scene.bodies[i].tag;
            listen[i] = scene.bodies[i].listen;
            if (scene.bodies[i].r == 0) boxes.push_back(uint32_t(i));
        }
        was.reserve(n * 64);
        now.reserve(n * 64);
    }
    void place() override {
        for (size_t i = 0; i < n; ++i) {
            x[i] = scene.bodies[i].pos.x;
            y[i] = scene.bodies[i].pos.y;
            r[i] = scene.bodies[i].r;
        }
    }
    static bool avx2() {
#if defined(__x86_64__)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
#if defined(__x86_64__)
    [[gnu::target("avx2")]] void circles_avx2() {
        for (size_t i = 0; i < n; ++i) {
            if (r[i] == 0) continue;
            const __m256 xi = _mm256_set1_ps(x[i]), yi = _mm256_set1_ps(y[i]), ri = _mm256_set1_ps(r[i]);
            const __m256i ti = _mm256_set1_epi32(int(tag[i])), li = _mm256_set1_epi32(int(listen[i])), zero = _mm256_setzero_si256();
            for (size_t j = i + 1; j < n; j += 8) {
                const __m256 dx = _mm256_sub_ps(xi, _mm256_loadu_ps(&x[j])), dy = _mm256_sub_ps(yi, _mm256_loadu_ps(&y[j]));
                const __m256 rj = _mm256_loadu_ps(&r[j]), rr = _mm256_add_ps(ri, rj);
                const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
                __m256 hit = _mm256_and_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(rr, rr), _CMP_LT_OQ), _mm256_cmp_ps(rj, _mm256_setzero_ps(), _CMP_GT_OQ));
                const __m256i heard = _mm256_or_si256(_mm256_and_si256(li, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&tag[j]))),
                                                      _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&listen[j])), ti));
                hit = _mm256_andnot_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(heard, zero)), hit);
                for (unsigned m = unsigned(_mm256_movemask_ps(hit)); m; m &= m - 1) {
                    const size_t k = j + size_t(__builtin_ctz(m));
                    if (k < n) now.push_back((uint64_t(i) << 32) | k);
                }
            }
        }
    }
#endif
    void circles_scalar() {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n && r[i] > 0; ++j) {
                const float dx = x[i] - x[j], dy = y[i] - y[j], rr = r[i] + r[j];
                if (r[j] > 0 && dx * dx + dy * dy < rr * rr && ((listen[i] & tag[j]) | (listen[j] & tag[i])))
                    now.push_back((uint64_t(i) << 32) | j);
            }
    }
    void timed_pass() override {
        now.clear();
        static const bool wide = avx2();
#if defined(__x86_64__)
        if (wide) circles_avx2();
        else circles_scalar();
#else
        circles_scalar();
#endif
        for (uint32_t b : boxes)
            for (uint32_t j = 0; j < n; ++j)
                if (j != b && !(scene.bodies[j].r == 0 && j < b) && ((listen[b] & tag[j]) | (listen[j] & tag[b])) &&
                    meet(scene.bodies[b], scene.bodies[j]))
                    now.push_back(key(b, j));
        if (!boxes.empty()) std::sort(now.begin(), now.end());
        diff(was, now, entered, exited);
        was.swap(now);
    }
};

#ifdef PIPKEEP_HAVE_BOX2D
struct Listener : b2ContactListener {
    Contender* to = nullptr;
    bool heard(b2Contact* c) const {
        const Body& p = to->scene.bodies[c->GetFixtureA()->GetUserData().pointer];
        const Body& q = to->scene.bodies[c->GetFixtureB()->GetUserData().pointer];
        return (p.listen & q.tag) | (q.listen & p.tag);
    }
    static uint64_t pair_of(b2Contact* c) {
        return key(uint32_t(c->GetFixtureA()->GetUserData().pointer), uint32_t(c->GetFixtureB()->GetUserData().pointer));
    }
    void BeginContact(b2Contact* c) override {
        if (heard(c)) to->entered.push_back(pair_of(c));
    }
    void EndContact(b2Contact* c) override {
        if (heard(c)) to->exited.push_back(pair_of(c));
    }
};

struct Box2d : Contender {
    b2World world{b2Vec2(0, 0)};
    Listener listener;
    std::vector<b2Body*> bodies;

    Box2d(int n, int warm, bool tuned) : Contender(n, warm) {
        listener.to = this;
        world.SetContactListener(&listener);
        // A fixture's mask: the tags it hears and the tags of those that hear it (each kind
        // hears the same tags, so that is exactly "one side hears the other").
        for (size_t index = 0; index < scene.bodies.size(); ++index) {
            const Body& b = scene.bodies[index];
            uint32_t mask = b.listen;
            for (const Body& o : scene.bodies)
                if (o.listen & b.tag) mask |= o.tag;
            b2BodyDef def;
            def.type = tuned && (b.kind == k_line || b.kind == k_mine) ? b2_staticBody : b2_dynamicBody;
            def.gravityScale = 0;
            def.allowSleep = false;
            def.position.Set(b.pos.x, b.pos.y);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            b2PolygonShape box;
            if (b.r > 0) circle.m_radius = b.r;
            else box.SetAsBox(b.size.x / 2, b.size.y / 2);
            b2FixtureDef fd;
            fd.shape = b.r > 0 ? static_cast<b2Shape*>(&circle) : &box;
            fd.isSensor = true;
            fd.userData.pointer = index;
            if (tuned) {
                fd.filter.categoryBits = uint16_t(b.tag | (b.tag >> 16));
                fd.filter.maskBits = uint16_t(mask | (mask >> 16));
            }
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
    }
    void place() override {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Body& b = scene.bodies[i];
            const b2Vec2 at(b.pos.x, b.pos.y);
            if (bodies[i]->GetPosition() != at) bodies[i]->SetTransform(at, 0);
        }
    }
    void timed_pass() override { world.Step(0.02f, 1, 1); }
};
#endif

void take_turns(const std::vector<Contender*>& all, int warmup, int passes) {
    for (Contender* c : all) c->run(warmup);
    for (int turn = 0; turn * k_turn < passes; ++turn)
        for (size_t k = 0; k < all.size(); ++k) all[(k + size_t(turn)) % all.size()]->run(k_turn);
}

void profile_size(int n) {
    Ours ours(n, 0);
    const int passes = 4000000 / n;
    double spent = 0;
    for (int k = 0; k < passes; ++k) {
        ours.scene.step();
        ours.entered.clear();
        ours.exited.clear();
        spent += time_us([&] {
            ours.place();
            ours.timed_pass();
        });
    }
    std::printf("trigger pass, %d areas, %d passes unchecked: %.2f us mean\n", n, passes, spent / passes);
}

void run_size(int n) {
    // Fewer passes for the big scenes: the reference is quadratic.
    const int passes = std::clamp(400000 / n / k_turn * k_turn, 200, 1500), warmup = 50;
    Ours ours(n, warmup);
    Brute brute(n, warmup);
    Floor floor(n, warmup);
    std::vector<Contender*> all{&ours, &brute, &floor};
#ifdef PIPKEEP_HAVE_BOX2D
    Box2d box(n, warmup, false), tuned(n, warmup, true);
    all.push_back(&box);
    all.push_back(&tuned);
#endif
    take_turns(all, warmup, passes);
    const Figures mine = ours.figures(), scalar = brute.figures(), least = floor.figures();
    std::printf("trigger pass, %d areas (%zu in the scene), %d passes in turns of %d; live pairs at the end: %zu\n", n,
                ours.scene.bodies.size(), passes, k_turn, ours.rt.triggers().pair_count());
    auto row = [&](const char* who, const Figures& f) {
        std::printf("  %-14s %9.2f us mean %9.2f us p99  events %9llu  mismatched passes %4llu  allocations %llu  (%.2fx ours)\n", who,
                    f.mean_us, f.p99_us, (unsigned long long)f.events, (unsigned long long)f.mismatched_passes,
                    (unsigned long long)f.allocations, f.mean_us / mine.mean_us);
    };
    row("ours", mine);
    row("brute force", scalar);
    row(Floor::avx2() ? "floor (AVX2)" : "floor (scalar)", least);
    const std::string at = "triggers." + std::to_string(n);
    std::printf("figure %s.ours_mismatched_passes %llu passes =0\n", at.c_str(), (unsigned long long)mine.mismatched_passes);
    std::printf("figure %s.ours_allocations_per_pass %.3f allocations =0\n", at.c_str(), double(mine.allocations) / passes);
    std::printf("figure %s.floor_mismatched_passes %llu passes =0\n", at.c_str(), (unsigned long long)least.mismatched_passes);
    std::printf("figure %s.brute_over_ours %.2f x info\n", at.c_str(), scalar.mean_us / mine.mean_us);
    std::printf("figure %s.floor_over_ours %.2f x >=1\n", at.c_str(), least.mean_us / mine.mean_us);
#ifdef PIPKEEP_HAVE_BOX2D
    const Figures theirs = box.figures(), theirs_tuned = tuned.figures();
    row("Box2D sensors", theirs);
    row("Box2D, tuned", theirs_tuned);
    // Box2D's polygons carry a skin, so its line contacts differ a little: shown, not held.
    std::printf("figure %s.box2d_mismatched_passes %llu passes info\n", at.c_str(), (unsigned long long)theirs.mismatched_passes);
    const char* goal = n == 580 ? ">=30" : n == 64 ? ">=20" : "info";
    std::printf("figure %s.box2d_over_ours %.2f x %s\n", at.c_str(), theirs.mean_us / mine.mean_us, goal);
    std::printf("figure %s.box2d_tuned_over_ours %.2f x info\n", at.c_str(), theirs_tuned.mean_us / mine.mean_us);
#else
    std::printf("  Box2D sensors: not built (libbox2d-dev missing)\n");
    if (n == 580 || n == 64) std::printf("figure %s.box2d_over_ours missing x >=%d\n", at.c_str(), n == 580 ? 30 : 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    bool profile = false;
    for (int k = 1; k < argc; ++k) {
        if (std::string_view(argv[k]) == "--profile") {
            profile = true;
        } else if (std::string_view(argv[k]) == "--areas" && k + 1 < argc) {
            const int n = std::atoi(argv[++k]);
            if (n < 8 || n > 100000) {
                std::fprintf(stderr, "bench_triggers: --areas takes 8 to 100000\n");
                return 2;
            }
            sizes.push_back(n);
        } else {
            std::fprintf(stderr, "usage: bench_triggers [--areas N]... [--profile]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {64, 150, 580, 2300};
    std::printf("(our sweep takes %s)\n", pk::detail::sweep_avx2_usable() ? "eight lanes, AVX2" : "four lanes, SSE2");
    for (int n : sizes) profile ? profile_size(n) : run_size(n);
    return 0;
}

// Trigger pass on battle-shaped scenes of N areas: ours, brute force, an AVX2 all-pairs floor
// and Box2D sensors.
//
// The scene is a battle's mix, scaled. Measured in the headless battles (pipkeep sim, worlds 1-4,
// the casual player (the greedy bot) and the expert player, seeds 1-3: 24 battles, every
// trigger pass counted):
//   areas live at a pass: 48 on average (36 in world 4 to 63 in world 1), at most 99; 12 % of
//     the passes have under 32, 42 % 32-47, 30 % 48-63, 16 % 64-99;
//   areas that moved since the pass before: 17.5 % (10 % in world 1 to 25 % in world 4);
//   of the areas, and how often each kind moves:
//     land mines 27 % (laid once, then still: 1 pass in 2,000 moves), dice on the board 22 %
//     (1 in 300: dragged), the bars' row and column cells 22 % (never), monsters 14 % (80 %
//     of the passes; they stop to attack), the start, dead and spawn lines 7 % (never), shots
//     5 % (every pass), the timing bar 2 % (every pass), explosions 0.5 % (1 in 37: popped
//     elsewhere);
//   nesting, ancestors above an area: the lines 1, monsters, dice, cells and the bar 2, mines,
//     shots and explosions 3 (their pools).
// Tags and listeners as in the game: a monster hears the start and dead lines, a mine and an
// explosion hear monsters, a die hears skills (the other dice and the shots), the bar hears the
// column cells, a shot hears everything; the lines and cells hear nothing. Sizes and places are
// the game's: the monsters' field above, the board of dice with its cells and the bar below,
// the shots flying up from the wizard. The field grows with N (both ways by sqrt(N / 48)) so
// the crowding stays that of a battle.
// - All see the same positions each pass, and each reports the pairs that entered and exited.
//   Those sets are compared, pass by pass and outside the timed region, with a reference over
//   the scene's own positions (only pairs one side hears); mismatches are counted (ours must
//   have none).
// - The floor is the least a pass can do: the positions handed over as flat arrays, every
//   pair tested eight at a time (AVX2), circles and boxes alike (in a battle's mix the boxes
//   are half the areas: the board's dice and cells, the lines, the bar), the listener filter
//   included, and the pairs diffed against the last pass's. Brute force is the runtime's own
//   scalar loop with a sort.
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

enum Kind : uint8_t { k_line, k_monster, k_mine, k_shot, k_blast, k_die, k_cell, k_bar };

struct Body {
    pk::Vec3 pos;
    float r;           // 0 for a box
    pk::Vec2 size;     // a box's
    Kind kind;
    const char* name;  // the tag
    uint32_t listen = 0;
    uint32_t tag = pk::tag_bit(name);
    int pause = 0;     // a monster's passes left standing; a die's board cell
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

// The moving scene, independent of who finds the pairs. Places in a battle's units, times g.
struct Scene {
    pk::SeededRandom rng{7};
    std::vector<Body> bodies;
    std::vector<uint32_t> monster_at;  // the monsters' bodies, for the shots to home on
    std::vector<uint8_t> board_taken;  // by board cell: a die lies there
    int board_cols = 0, board_rows = 0;
    float g;

    explicit Scene(int n) : g(std::max(1.f, std::sqrt(float(n) / 48.f))) {
        const uint32_t start = pk::tag_bit("StartLine"), dead = pk::tag_bit("DeadLine"), monster = pk::tag_bit("Monster");
        const uint32_t skill = pk::tag_bit("Skill"), column = pk::tag_bit("CollBar_Vertical");
        // The kinds' shares of the areas; the mines take what rounding leaves.
        auto share = [&](float of) { return std::max(1, int(std::lround(of * float(n)))); };
        const int lines = std::max(3, share(0.066f)), monsters = share(0.143f), shots = share(0.051f), blasts = share(0.005f);
        const int dice = share(0.224f), cells = share(0.220f), bars = share(0.022f);
        const int mines = std::max(1, n - lines - monsters - shots - blasts - dice - cells - bars);
        for (int i = 0; i < lines; ++i) {
            static constexpr const char* names[3] = {"StartLine", "DeadLine", "NonTarget"};
            static constexpr float ys[3] = {9.5f, 0.8f, 11.f}, heights[3] = {0.2f, 0.5f, 1.2f};
            const float y = i < 3 ? ys[i] * g : rng.range(0.8f * g, 12.f * g);
            bodies.push_back({{0, y, 0}, 0, {15.25f * g, heights[i % 3]}, k_line, names[i % 3]});
        }
        for (int i = 0; i < monsters; ++i) {
            monster_at.push_back(uint32_t(bodies.size()));
            bodies.push_back({{rng.range(-4.8f * g, 4.8f * g), rng.range(1.f * g, 12.f * g), 0}, rng.range(0.36f, 0.6f), {}, k_monster, "Monster",
                              start | dead});
        }
        for (int i = 0; i < mines; ++i) bodies.push_back({mine_spot(), 0.6f, {}, k_mine, "Skill", monster});
        for (int i = 0; i < shots; ++i) bodies.push_back({shot_spot(), 0.3f, {}, k_shot, "Skill", pk::k_every_tag});
        for (int i = 0; i < blasts; ++i) bodies.push_back({field_spot(), i % 2 ? 1.7f : 3.f, {}, k_blast, "Skill", monster});
        // The board: a grid of die cells 1.52 apart, about half of them taken.
        board_cols = int(9.12f * g / 1.52f) + 1;
        board_rows = std::max(int(3.04f * g / 1.52f) + 1, (dice + board_cols - 1) / board_cols);
        board_taken.assign(size_t(board_cols * board_rows), 0);
        for (int i = 0; i < dice; ++i) {
            Body die{{}, 0, {1.25f, 1.25f}, k_die, "Skill", skill};
            lay_die(die);
            bodies.push_back(die);
        }
        const int columns = std::max(1, cells * 7 / 10), rows = std::max(1, cells - columns);
        for (int i = 0; i < columns; ++i) {
            const float x = columns > 1 ? (-4.56f + 9.12f * float(i) / float(columns - 1)) * g : 0;
            bodies.push_back({{x, -3.75f * g, 0}, 0, {0.42f, 4.58f * g}, k_cell, "CollBar_Vertical"});
        }
        for (int i = 0; i < rows; ++i) {
            const float y = rows > 1 ? (-5.27f + 3.04f * float(i) / float(rows - 1)) * g : -3.75f * g;
            bodies.push_back({{0, y, 0}, 0, {10.42f * g, 0.42f}, k_cell, "CollBar_Horizontal"});
        }
        for (int i = 0; i < bars; ++i)
            bodies.push_back({{rng.range(-5.62f * g, 5.62f * g), -3.75f * g, 0}, 0, {0.13f, 4.58f * g}, k_bar, "Untagged", column});
    }
    pk::Vec3 field_spot() { return {rng.range(-4.f * g, 4.f * g), rng.range(1.f * g, 12.f * g), 0}; }
    pk::Vec3 mine_spot() { return {rng.range(-3.8f * g, 3.8f * g), rng.range(1.1f * g, 7.3f * g), 0}; }
    pk::Vec3 shot_spot() { return {rng.range(-0.5f * g, 0.5f * g), -8.7f * g, 0}; }
    void lay_die(Body& die) {
        int cell = rng.range(0, int(board_taken.size()));
        while (board_taken[size_t(cell)]) cell = (cell + 1) % int(board_taken.size());
        board_taken[size_t(cell)] = 1;
        die.pause = cell;
        die.pos = {-4.56f * g + 1.52f * float(cell % board_cols), -5.27f * g + 1.52f * float(cell / board_cols), 0};
    }
    void step() {
        for (Body& b : bodies) {
            switch (b.kind) {
            case k_monster:
                if (b.pause > 0) {
                    --b.pause;
                } else if (rng.range(0, 100) == 0) {
                    b.pause = 25;  // stands to attack: a fifth of its passes
                } else {
                    b.pos.y -= 0.03f;
                    if (b.pos.y < 0.8f * g - 1) b.pos.y = 12.f * g;
                }
                break;
            case k_shot: {
                const pk::Vec3& t = bodies[monster_at[size_t(&b - bodies.data()) % monster_at.size()]].pos;
                b.pos = b.pos + (t - b.pos) * 0.08f;
                if (pk::distance(b.pos, t) < 0.3f) b.pos = shot_spot();
                break;
            }
            case k_mine:
                if (rng.range(0, 2000) == 0) b.pos = mine_spot();
                break;
            case k_blast:
                if (rng.range(0, 37) == 0) b.pos = field_spot();
                break;
            case k_die:
                if (rng.range(0, 300) == 0) {
                    board_taken[size_t(b.pause)] = 0;
                    lay_die(b);
                }
                break;
            case k_bar:
                b.pos.x += 0.0345f;  // across the board in 6.5 s of fixed steps
                if (b.pos.x > 5.62f * g) b.pos.x = -5.62f * g;
                break;
            case k_line:
            case k_cell:
                break;
            }
            // On a grid of 1/1024: the parents' offsets then come off and back on exactly, so our
            // world positions are the scene's to the bit.
            b.pos = {std::round(b.pos.x * 1024) / 1024, std::round(b.pos.y * 1024) / 1024, 0};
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

// Our pass over objects laid out as a battle's: the field with its lines and monsters, the
// pools of mines, shots and explosions under the attacks, the dice, cells and bar on the board.
struct Ours : Contender {
    pk::Runtime rt;
    std::vector<pk::Object*> movers;  // what a body's position moves
    std::vector<pk::Vec3> offsets;    // where a body's parents put it: its local position is the rest

    Ours(int n, int warm) : Contender(n, warm) {
        // The parents are offset, and the bodies placed in world space.
        pk::Object& field = rt.create("Field");
        pk::Object& monsters = rt.create("Monsters", &field);
        monsters.local_position = {0, 0.25f, 0};
        pk::Object& attacks = rt.create("Attacks", &field);
        attacks.local_position = {0.25f, 0, 0};
        pk::Object& pool = rt.create("Pool", &attacks);
        pool.local_position = {0, -0.5f, 0};
        pk::Object& canvas = rt.create("Canvas");
        pk::Object& board = rt.create("Board", &canvas);
        board.local_position = {0, -0.25f, 0};
        for (size_t i = 0; i < scene.bodies.size(); ++i) {
            const Body& b = scene.bodies[i];
            pk::Object* parent = b.kind == k_line ? &field : b.kind == k_monster ? &monsters
                               : b.kind == k_die || b.kind == k_cell || b.kind == k_bar ? &board : &pool;
            pk::Object& o = rt.create("Body", parent);
            o.tag = b.name;
            o.add<pk::TriggerArea>([&](pk::TriggerArea& t) {
                if (b.r > 0) {
                    t.radius = b.r;
                } else {
                    t.shape = pk::TriggerArea::Shape::Box;
                    t.size = b.size;
                }
            });
            if (b.listen) {
                o.add<Recording>([&](Recording& r) {
                    r.to = this;
                    r.self = uint32_t(i);
                    if (b.kind == k_monster) r.listen_for_tags({"StartLine", "DeadLine"});
                    if (b.kind == k_mine || b.kind == k_blast) r.listen_for_tags({"Monster"});
                    if (b.kind == k_die) r.listen_for_tags({"Skill"});
                    if (b.kind == k_bar) r.listen_for_tags({"CollBar_Vertical"});
                });
            }
            pk::Vec3 offset{};
            for (const pk::Object* p = parent; p; p = p->parent()) offset = offset + p->local_position;
            movers.push_back(&o);
            offsets.push_back(offset);
        }
        rt.wake_pending();
    }
    void place() override {
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->local_position = scene.bodies[i].pos - offsets[i];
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
    std::vector<float> x, y, r, w, h;  // r 0 for a box; w, h a box's size (0 for a circle)
    std::vector<uint32_t> tag, listen;
    std::vector<uint64_t> was, now;
    size_t n;

    Floor(int count, int warm) : Contender(count, warm), n(scene.bodies.size()) {
        for (auto* v : {&x, &y, &r, &w, &h}) v->assign(n + 8, 0.f);
        tag.assign(n + 8, 0);
        listen.assign(n + 8, 0);
        for (size_t i = 0; i < n; ++i) {
            tag[i] = scene.bodies[i].tag;
            listen[i] = scene.bodies[i].listen;
        }
        was.reserve(n * 64);
        now.reserve(n * 64);
    }
    void place() override {
        for (size_t i = 0; i < n; ++i) {
            const Body& b = scene.bodies[i];
            x[i] = b.pos.x;
            y[i] = b.pos.y;
            r[i] = b.r;
            w[i] = b.r > 0 ? 0.f : b.size.x;
            h[i] = b.r > 0 ? 0.f : b.size.y;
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
    // Every pair of area i with the eight from j, each shape against each as `meet` tests it, in
    // the same operations so the results agree to the bit: two circles by their distance, two
    // boxes by their extents, a circle and a box by the box's point nearest to the circle.
    [[gnu::target("avx2")]] static __m256 meet8(__m256 cx, __m256 cy, __m256 cr, __m256 bx, __m256 by, __m256 bw, __m256 bh) {
        const __m256 half = _mm256_set1_ps(0.5f);
        const __m256 sign = _mm256_set1_ps(-0.f);
        const __m256 hw = _mm256_mul_ps(bw, half), hh = _mm256_mul_ps(bh, half);
        const __m256 ax = _mm256_andnot_ps(sign, _mm256_sub_ps(cx, bx)), ay = _mm256_andnot_ps(sign, _mm256_sub_ps(cy, by));
        const __m256 near = _mm256_and_ps(_mm256_cmp_ps(ax, _mm256_add_ps(cr, hw), _CMP_LT_OQ), _mm256_cmp_ps(ay, _mm256_add_ps(cr, hh), _CMP_LT_OQ));
        const __m256 nx = _mm256_min_ps(_mm256_max_ps(cx, _mm256_sub_ps(bx, hw)), _mm256_add_ps(bx, hw));
        const __m256 ny = _mm256_min_ps(_mm256_max_ps(cy, _mm256_sub_ps(by, hh)), _mm256_add_ps(by, hh));
        const __m256 dx = _mm256_sub_ps(cx, nx), dy = _mm256_sub_ps(cy, ny);
        const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        return _mm256_and_ps(near, _mm256_cmp_ps(d2, _mm256_mul_ps(cr, cr), _CMP_LT_OQ));
    }
    [[gnu::target("avx2")]] void all_avx2() {
        const __m256 zero_ps = _mm256_setzero_ps(), two = _mm256_set1_ps(2.f), sign = _mm256_set1_ps(-0.f);
        const __m256i zero = _mm256_setzero_si256();
        for (size_t i = 0; i < n; ++i) {
            const __m256 xi = _mm256_set1_ps(x[i]), yi = _mm256_set1_ps(y[i]), ri = _mm256_set1_ps(r[i]);
            const __m256 wi = _mm256_set1_ps(w[i]), hi = _mm256_set1_ps(h[i]);
            const __m256i ti = _mm256_set1_epi32(int(tag[i])), li = _mm256_set1_epi32(int(listen[i]));
            const bool round = r[i] > 0;
            for (size_t j = i + 1; j < n; j += 8) {
                const __m256 xj = _mm256_loadu_ps(&x[j]), yj = _mm256_loadu_ps(&y[j]), rj = _mm256_loadu_ps(&r[j]);
                const __m256 wj = _mm256_loadu_ps(&w[j]), hj = _mm256_loadu_ps(&h[j]);
                const __m256 round_j = _mm256_cmp_ps(rj, zero_ps, _CMP_GT_OQ);
                __m256 hit;
                if (round) {
                    const __m256 dx = _mm256_sub_ps(xi, xj), dy = _mm256_sub_ps(yi, yj), rr = _mm256_add_ps(ri, rj);
                    const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
                    const __m256 circles = _mm256_cmp_ps(d2, _mm256_mul_ps(rr, rr), _CMP_LT_OQ);
                    hit = _mm256_blendv_ps(meet8(xi, yi, ri, xj, yj, wj, hj), circles, round_j);
                } else {
                    const __m256 ax = _mm256_mul_ps(_mm256_andnot_ps(sign, _mm256_sub_ps(xi, xj)), two);
                    const __m256 ay = _mm256_mul_ps(_mm256_andnot_ps(sign, _mm256_sub_ps(yi, yj)), two);
                    const __m256 boxes = _mm256_and_ps(_mm256_cmp_ps(ax, _mm256_add_ps(wi, wj), _CMP_LT_OQ),
                                                       _mm256_cmp_ps(ay, _mm256_add_ps(hi, hj), _CMP_LT_OQ));
                    hit = _mm256_blendv_ps(boxes, meet8(xj, yj, rj, xi, yi, wi, hi), round_j);
                }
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
    void all_scalar() {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (((listen[i] & tag[j]) | (listen[j] & tag[i])) && meet(scene.bodies[i], scene.bodies[j]))
                    now.push_back((uint64_t(i) << 32) | j);
    }
    void timed_pass() override {
        now.clear();
        static const bool wide = avx2();
#if defined(__x86_64__)
        if (wide) all_avx2();
        else all_scalar();
#else
        all_scalar();
#endif
        diff(was, now, entered, exited);  // found in key order: no sort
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
            const bool resting = b.kind == k_line || b.kind == k_mine || b.kind == k_die || b.kind == k_cell;
            def.type = tuned && resting ? b2_staticBody : b2_dynamicBody;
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

// The trigger pass at scale: both sweep kernels against a plain scan, and the order of the
// callbacks over many passes against a model of the rules (creation order, new pairs by key,
// only what a listener hears).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/runtime.h"
#include "platform/trigger_sweep.h"

namespace {

using pk::detail::SweepLanes;
using pk::detail::SweepOut;
using pk::detail::SweepQuery;

// Areas in sweep order, padded as the kernels expect.
struct Lanes {
    std::vector<float> lo_a, hi_a, lo_b, hi_b, c_a, c_b, r;
    std::vector<int32_t> circle;
    std::vector<uint32_t> owner, tag, listen;
    std::vector<uint32_t> block_tag, block_listen;

    explicit Lanes(pk::SeededRandom& random, int n) {
        struct Area { float lo_a, hi_a, lo_b, hi_b, c_a, c_b, r; int32_t circle; uint32_t owner, tag = 1, listen = ~0u; };
        std::vector<Area> areas;
        for (int k = 0; k < n; ++k) {
            const float ca = random.range(-10.f, 10.f), cb = random.range(-5.f, 5.f);
            // A few areas share an object; some have no size at all.
            const uint32_t owner = uint32_t(random.range(0, 10) == 0 ? random.range(0, 4) : 100 + k);
            if (random.range(0, 4) == 0) {
                const float hw = random.range(0, 3) == 0 ? 0.f : random.range(0.05f, 2.f), hh = random.range(0.05f, 2.f);
                areas.push_back({ca - hw, ca + hw, cb - hh, cb + hh, ca, cb, 0, 0, owner});
            } else {
                const float radius = random.range(0.05f, 2.f);
                areas.push_back({ca - radius, ca + radius, cb - radius, cb + radius, ca, cb, radius, -1, owner});
            }
        }
        // One of three tags; listeners of everything, of one or two tags, or none at all.
        for (Area& a : areas) {
            a.tag = 1u << random.range(0, 3);
            const int listens = random.range(0, 4);
            a.listen = listens == 0 ? ~0u : listens == 1 ? 0u : (1u << random.range(0, 3)) | (listens == 3 ? 1u << random.range(0, 3) : 0u);
        }
        std::sort(areas.begin(), areas.end(), [](const Area& p, const Area& q) { return p.lo_a < q.lo_a; });
        for (const Area& a : areas) push(a);
        const float inf = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < pk::detail::k_sweep_padding; ++k) push(Area{inf, -inf, -inf, -inf, 0, 0, 0, 0, UINT32_MAX, 0, 0});
        block_tag.assign(lo_a.size() / pk::detail::k_sweep_block + 2, 0);
        block_listen.assign(block_tag.size(), 0);
        for (size_t k = 0; k < lo_a.size(); ++k) {
            block_tag[k / pk::detail::k_sweep_block] |= tag[k];
            block_listen[k / pk::detail::k_sweep_block] |= listen[k];
        }
    }
    template <class Area>
    void push(const Area& a) {
        lo_a.push_back(a.lo_a); hi_a.push_back(a.hi_a); lo_b.push_back(a.lo_b); hi_b.push_back(a.hi_b);
        c_a.push_back(a.c_a); c_b.push_back(a.c_b); r.push_back(a.r); circle.push_back(a.circle); owner.push_back(a.owner);
        tag.push_back(a.tag); listen.push_back(a.listen);
    }
    size_t size() const { return lo_a.size() - pk::detail::k_sweep_padding; }
    SweepLanes view() const {
        return {lo_a.data(), hi_a.data(), lo_b.data(), hi_b.data(), c_a.data(), c_b.data(), r.data(), circle.data(), owner.data(),
                tag.data(),  listen.data(), block_tag.data(), block_listen.data()};
    }

    // What a kernel must report for each area against the later ones before `end`, by the
    // plainest scan.
    std::vector<uint64_t> expected(size_t end) const {
        std::vector<uint64_t> out;
        for (size_t i = 0; i < size(); ++i)
            for (size_t j = i + 1; j < end; ++j) {
                if (!(lo_a[j] < hi_a[i] && lo_a[i] < hi_a[j] && lo_b[j] < hi_b[i] && lo_b[i] < hi_b[j])) continue;
                if (owner[i] == owner[j]) continue;
                if (!(listen[i] & tag[j]) && !(listen[j] & tag[i])) continue;
                if (circle[i] && circle[j]) {
                    const float da = c_a[i] - c_a[j], db = c_b[i] - c_b[j], rr = r[i] + r[j];
                    if (!(da * da + db * db < rr * rr)) continue;
                }
                out.push_back((uint64_t(i) << 32) | j);
            }
        return out;
    }
};

using Kernel = size_t (*)(const SweepLanes&, const SweepQuery*, size_t, size_t, bool, SweepOut&);

// Runs a kernel with room for `capacity` pairs, growing it whenever the kernel stops short.
std::vector<uint64_t> run(Kernel kernel, const Lanes& lanes, const std::vector<SweepQuery>& queries, bool sorted, size_t capacity) {
    std::vector<uint32_t> first(capacity), second(capacity);
    SweepOut out{first.data(), second.data(), capacity, 0};
    for (size_t from = 0;;) {
        from = kernel(lanes.view(), queries.data(), queries.size(), from, sorted, out);
        if (from >= queries.size()) break;
        first.resize(2 * first.size() + lanes.size() + pk::detail::k_sweep_padding);
        second.resize(first.size());
        out = {first.data(), second.data(), first.size(), out.count};
    }
    std::vector<uint64_t> pairs;
    for (size_t k = 0; k < out.count; ++k) pairs.push_back((uint64_t(first[k]) << 32) | second[k]);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(TriggerSweep, KernelsReportWhatAPlainScanFindsAndGoOnWhenTheirBufferIsFull) {
    pk::SeededRandom random(11);
    std::vector<Kernel> kernels{pk::detail::sweep_baseline};
    if (pk::detail::sweep_avx2_usable()) kernels.push_back(pk::detail::sweep_avx2);
    for (int scene = 0; scene < 300; ++scene) {
        const Lanes lanes(random, random.range(0, 120));
        // Each area against the later ones up to an end: all of them (sorted scans stop early,
        // all-pairs scans go on to the end), or a run that ends in the middle of a vector.
        const size_t n = lanes.size(), cut = n == 0 ? 0 : size_t(random.range(0, int(n)));
        for (const size_t end : {n, cut}) {
            std::vector<SweepQuery> queries;
            for (size_t i = 0; i < n; ++i) queries.push_back({uint32_t(i), uint32_t(std::min(i + 1, end)), uint32_t(end)});
            const std::vector<uint64_t> expected = lanes.expected(end);
            for (Kernel kernel : kernels)
                for (const bool sorted : {true, false}) {
                    ASSERT_EQ(run(kernel, lanes, queries, sorted, 4096), expected) << "scene " << scene << " end " << end << " sorted " << sorted;
                    ASSERT_EQ(run(kernel, lanes, queries, sorted, 1), expected) << "scene " << scene << ", a buffer of one";
                }
        }
    }
}

// Records every callback as (kind, own area, other area).
using Call = std::tuple<int, uint32_t, uint32_t>;
constexpr int k_enter = 0, k_stay = 1, k_exit = 2;

// All recorders write to one shared list, which keeps the order of calls across objects. self()
// looks up the object's area, so it expects one area per object.
struct Recorder : pk::Component {
    std::vector<Call>* calls;
    uint32_t self() const { return object().get<pk::TriggerArea>()->serial(); }
    void on_trigger_enter(pk::TriggerArea& o) override { calls->push_back({k_enter, self(), o.serial()}); }
    void on_trigger_stay(pk::TriggerArea& o) override { calls->push_back({k_stay, self(), o.serial()}); }
    void on_trigger_exit(pk::TriggerArea& o) override { calls->push_back({k_exit, self(), o.serial()}); }
};

// Whether the recorder on `self` (if any) hears areas of `other`'s object.
bool hears(const pk::Object& self, const pk::Object& other) {
    const Recorder* r = self.get<Recorder>();
    return r && (r->trigger_tags() & other.tag.bit()) && self.active_in_hierarchy();
}

// The rules, kept as plainly as they read: pairs in creation order; at each pass the old ones
// stay or exit in that order, then the new ones enter in key order; each event goes to the
// lower area's object, then the higher's, where that object is active and hears the other.
// Only pairs one side can hear are pairs at all (brute_force_pairs leaves out the others).
struct Model {
    std::vector<uint64_t> pairs;  // creation order

    std::vector<Call> pass(const std::vector<uint64_t>& now, const std::vector<pk::Object*>& by_slot) {
        std::vector<Call> calls;
        auto deliver = [&](int kind, uint64_t key) {
            const uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key);
            if (hears(*by_slot[lo], *by_slot[hi])) calls.push_back({kind, lo, hi});
            if (hears(*by_slot[hi], *by_slot[lo])) calls.push_back({kind, hi, lo});
        };
        std::vector<uint64_t> kept;
        for (uint64_t key : pairs) {
            const bool stays = std::binary_search(now.begin(), now.end(), key);
            deliver(stays ? k_stay : k_exit, key);
            if (stays) kept.push_back(key);
        }
        std::vector<uint64_t> sorted_kept = kept;
        std::sort(sorted_kept.begin(), sorted_kept.end());
        for (uint64_t key : now)  // sorted
            if (!std::binary_search(sorted_kept.begin(), sorted_kept.end(), key)) {
                deliver(k_enter, key);
                kept.push_back(key);
            }
        pairs = kept;
        return calls;
    }
};

constexpr const char* tags[] = {"red", "green", "blue"};

// Objects with an area of random shape, size and tag, and a recorder that hears everything,
// one tag or two, or no recorder at all; by_slot finds them by their area's slot.
struct Areas {
    pk::Runtime& rt;
    pk::SeededRandom& random;
    std::vector<Call>& calls;
    std::vector<pk::Object*> by_slot;

    pk::Object* make(pk::Object* parent, float spread, float least) {
        pk::Object& o = rt.create("o");
        if (parent) o.set_parent(parent);
        o.tag = tags[random.range(0, 3)];
        o.local_position = {random.range(-spread, spread), random.range(-spread, spread), 0};
        const int listens = random.range(0, 5);
        const bool box = random.range(0, 4) == 0;
        const float size = random.range(least, 1.6f);
        o.add<pk::TriggerArea>([&](pk::TriggerArea& t) {
            if (box) {
                t.shape = pk::TriggerArea::Shape::Box;
                t.size = {size, size * 0.7f};
            } else {
                t.radius = size * 0.5f;
            }
        });
        if (listens > 0)
            o.add<Recorder>([&](Recorder& r) {
                r.calls = &calls;
                if (listens == 2) r.listen_for_tags({tags[random.range(0, 3)]});
                if (listens == 3) r.listen_for_tags({tags[random.range(0, 3)], tags[random.range(0, 3)]});
            });
        rt.wake_pending();
        const uint32_t slot = o.get<pk::TriggerArea>()->serial();
        if (by_slot.size() <= slot) by_slot.resize(slot + 1);
        by_slot[slot] = &o;
        return &o;
    }

    // What the other sides hear when `leaving` is destroyed: its exits at once, in creation
    // order. The model forgets its pairs.
    std::vector<Call> exits_of(const pk::Object& leaving, Model& model) const {
        const uint32_t slot = leaving.get<pk::TriggerArea>()->serial();
        std::vector<Call> expected;
        std::vector<uint64_t> kept;
        for (uint64_t key : model.pairs) {
            const uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key);
            if (lo != slot && hi != slot) {
                kept.push_back(key);
                continue;
            }
            const uint32_t other = lo == slot ? hi : lo;
            if (hears(*by_slot[other], leaving)) expected.push_back({k_exit, other, slot});
        }
        model.pairs = kept;
        return expected;
    }
};

TEST(TriggerPass, CallbacksFollowTheRulesOverManyBusyPasses) {
    pk::SeededRandom random(5);
    pk::Runtime rt;
    std::vector<Call> calls;
    std::vector<pk::Object*> objects;
    Areas areas{rt, random, calls, {}};
    const std::vector<pk::Object*>& by_slot = areas.by_slot;
    auto make = [&] { return areas.make(nullptr, 6.f, 0.2f); };
    for (int k = 0; k < 160; ++k) objects.push_back(make());
    Model model;
    for (int pass = 0; pass < 60; ++pass) {
        for (pk::Object* o : objects) {
            o->local_position.x += random.range(-0.3f, 0.3f);
            o->local_position.y += random.range(-0.3f, 0.3f);
            if (random.range(0, 40) == 0) o->local_position = {random.range(-6.f, 6.f), random.range(-6.f, 6.f), 0};
            if (random.range(0, 30) == 0) o->set_active(!o->active_self());
        }
        calls.clear();
        rt.step(0.02f);
        const std::vector<uint64_t> pairs = rt.triggers().brute_force_pairs();
        ASSERT_EQ(calls, model.pass(pairs, by_slot)) << "pass " << pass;
        // The reference leaves out exactly the pairs neither side has a listener for.
        for (uint32_t lo = 0; lo < by_slot.size() && pass % 10 == 0; ++lo)
            for (uint32_t hi = lo + 1; hi < by_slot.size(); ++hi) {
                const pk::Object &p = *by_slot[lo], &q = *by_slot[hi];
                auto heard = [](const pk::Object& self, const pk::Object& other) {
                    const Recorder* r = self.get<Recorder>();
                    return r && (r->trigger_tags() & other.tag.bit());
                };
                const bool meet = p.active_in_hierarchy() && q.active_in_hierarchy() &&
                                  p.get<pk::TriggerArea>()->overlaps(*q.get<pk::TriggerArea>()) && (heard(p, q) || heard(q, p));
                ASSERT_EQ(meet, std::binary_search(pairs.begin(), pairs.end(), (uint64_t(lo) << 32) | hi)) << lo << " " << hi;
            }
        if (pass % 10 == 9) {
            // A destroyed area leaves at once: the other side hears its exits in creation order,
            // and its slot goes to the next area made.
            const size_t gone = size_t(random.range(0, int(objects.size())));
            pk::Object* leaving = objects[gone];
            const uint32_t slot = leaving->get<pk::TriggerArea>()->serial();
            const std::vector<Call> expected = areas.exits_of(*leaving, model);
            calls.clear();
            leaving->destroy();
            rt.step(0.001f);  // the end of the frame, no fixed step
            ASSERT_EQ(calls, expected) << "pass " << pass;
            objects[gone] = make();
            ASSERT_EQ(objects[gone]->get<pk::TriggerArea>()->serial(), slot);
        }
    }
}

// Most areas rest, under parents one or two levels up, and only a few move: pairs of two
// resting areas are carried over untested, so each way a resting area can change is tried on
// its own (and all at once), with the callbacks checked against the model at every pass.
TEST(TriggerPass, CallbacksFollowTheRulesWhileMostAreasRest) {
    enum Change { starts_moving, parent_moves, parent_scales, disabled, deactivated, destroyed, resized, retagged, listens_anew, all };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"a resting area starts to move", starts_moving},
        {"a parent moves its resting children", parent_moves},
        {"a parent scales its resting children", parent_scales},
        {"an area is disabled and enabled again", disabled},
        {"an object is deactivated and activated again", deactivated},
        {"a resting area is destroyed and another takes its slot", destroyed},
        {"a resting area is resized", resized},
        {"a resting object is given another tag", retagged},
        {"a listener declares other tags", listens_anew},
        {"all of these at once", all},
    };
    // Few areas, tested all against all, and enough to be sorted and swept.
    for (const int count : {60, 180})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " areas");
        pk::SeededRandom random(17);
        std::vector<Call> calls;  // before the runtime, whose teardown still sends exits
        pk::Runtime rt;
        // Three groups: one at the root's scale, one scaled, one holding its areas two levels down.
        std::vector<pk::Object*> groups, holders;
        for (int g = 0; g < 3; ++g) {
            pk::Object& group = rt.create("group");
            group.local_position = {float(g) - 1.f, 0.5f, 0};
            if (g == 1) group.local_scale = {1.5f, 1.5f, 1};
            pk::Object* holder = &group;
            if (g == 2) {
                holder = &rt.create("holder");
                holder->set_parent(&group);
                holder->local_position = {0.25f, -0.5f, 0};
            }
            groups.push_back(&group);
            holders.push_back(holder);
        }
        std::vector<pk::Object*> objects, movers;
        Areas areas{rt, random, calls, {}};
        const std::vector<pk::Object*>& by_slot = areas.by_slot;
        auto make = [&] { return areas.make(holders[size_t(random.range(0, 3))], 5.f, 0.3f); };
        for (int k = 0; k < count; ++k) objects.push_back(make());
        // A few areas far wider than the others, which the sweep keeps apart.
        for (int k = 0; k < 3; ++k) {
            pk::TriggerArea& t = *objects[size_t(k) * 7 + 1]->get<pk::TriggerArea>();
            t.radius *= 10;
            t.size = {t.size.x * 12, t.size.y * 3};
        }
        // And one out at infinity, which meets nothing and has no width to order.
        objects[4]->local_position.y = std::numeric_limits<float>::infinity();
        for (int k = 0; k < count / 15; ++k) movers.push_back(objects[size_t(k) * 15]);
        auto wants = [&](Change change) { return c.change == change || c.change == all; };
        auto any = [&] { return objects[size_t(random.range(0, int(objects.size())))]; };
        Model model;
        std::vector<pk::Object*> switched;  // switched off at the last pass, on again at this one
        for (int pass = 0; pass < 40; ++pass) {
            for (pk::Object* o : movers) {
                o->local_position.x += random.range(-0.3f, 0.3f);
                o->local_position.y += random.range(-0.3f, 0.3f);
            }
            for (pk::Object* o : switched) {
                if (!o->active_self()) o->set_active(true);
                else o->get<pk::TriggerArea>()->set_enabled(true);
            }
            switched.clear();
            if (pass >= 2) {
                if (wants(starts_moving)) movers.push_back(any());
                if (wants(parent_moves)) groups[size_t(random.range(0, 3))]->local_position.x += random.range(-0.4f, 0.4f);
                if (wants(parent_scales)) {
                    pk::Object* g = groups[size_t(random.range(0, 3))];
                    g->local_scale.x = g->local_scale.y = random.range(0.7f, 1.6f);
                }
                if (wants(disabled) || wants(deactivated))
                    for (int k = 0; k < 3; ++k) {
                        pk::Object* o = any();
                        if (!o->active_self() || !o->get<pk::TriggerArea>()->enabled()) continue;
                        if (wants(disabled) && (c.change != all || k % 2 == 0)) o->get<pk::TriggerArea>()->set_enabled(false);
                        else o->set_active(false);
                        switched.push_back(o);
                    }
                if (wants(resized))
                    for (int k = 0; k < 3; ++k) {
                        pk::TriggerArea& t = *any()->get<pk::TriggerArea>();
                        const float by = random.range(0, 2) == 0 ? 1.3f : 1 / 1.3f;
                        if (t.shape == pk::TriggerArea::Shape::Circle) t.radius *= by;
                        else t.size.x *= by;
                    }
                if (wants(retagged)) any()->tag = tags[random.range(0, 3)];
                if (wants(listens_anew))
                    if (Recorder* r = any()->get<Recorder>()) r->listen_for_tags({tags[random.range(0, 3)], tags[random.range(0, 3)]});
            }
            calls.clear();
            rt.step(0.02f);
            ASSERT_EQ(calls, model.pass(rt.triggers().brute_force_pairs(), by_slot)) << "pass " << pass;
            if (wants(destroyed) && pass >= 2) {
                // A resting area goes: its exits at once, in creation order; the next area made
                // takes its slot, and must not pass for the one that rested there.
                const size_t gone = size_t(random.range(0, int(objects.size())));
                pk::Object* leaving = objects[gone];
                if (std::find(switched.begin(), switched.end(), leaving) != switched.end()) continue;
                const uint32_t slot = leaving->get<pk::TriggerArea>()->serial();
                const std::vector<Call> expected = areas.exits_of(*leaving, model);
                calls.clear();
                const pk::Vec3 at = leaving->local_position;
                std::erase(movers, leaving);
                leaving->destroy();
                rt.step(0);  // the end of the frame, no fixed step
                ASSERT_EQ(calls, expected) << "pass " << pass;
                objects[gone] = make();
                objects[gone]->local_position = at;  // where the one before rested
                ASSERT_EQ(objects[gone]->get<pk::TriggerArea>()->serial(), slot);
            }
        }
    }
}

TEST(TriggerPass, AnAreaWhoseBoundsAreNotNumbersMeetsNothing) {
    pk::Runtime rt;
    std::vector<Call> calls;
    auto box = [&](pk::Vec3 at) -> pk::Object& {
        pk::Object& o = rt.create("box");
        o.local_position = at;
        o.add<pk::TriggerArea>([](pk::TriggerArea& t) { t.shape = pk::TriggerArea::Shape::Box; });
        o.add<Recorder>([&](Recorder& r) { r.calls = &calls; });
        return o;
    };
    pk::Object& lost = box({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    pk::Object& a = box({0, 0, 0});
    pk::Object& b = box({0.5f, 0, 0});
    rt.wake_pending();
    rt.step(0.02f);
    const uint32_t sa = a.get<pk::TriggerArea>()->serial(), sb = b.get<pk::TriggerArea>()->serial();
    EXPECT_EQ(calls, (std::vector<Call>{{k_enter, sa, sb}, {k_enter, sb, sa}}));
    EXPECT_EQ(rt.triggers().pair_count(), 1u);
    (void)lost;

    // A resting area that meets nothing for a pass and comes back to the very same place is not
    // still at its return: its pair with the other resting area is made again.
    rt.step(0.02f);
    const pk::Vec3 was = a.local_position;
    a.local_position.x = std::numeric_limits<float>::quiet_NaN();
    calls.clear();
    rt.step(0.02f);
    EXPECT_EQ(calls, (std::vector<Call>{{k_exit, sa, sb}, {k_exit, sb, sa}}));
    a.local_position = was;
    calls.clear();
    rt.step(0.02f);
    EXPECT_EQ(calls, (std::vector<Call>{{k_enter, sa, sb}, {k_enter, sb, sa}}));
    calls.clear();
    rt.step(0.02f);
    EXPECT_EQ(calls, (std::vector<Call>{{k_stay, sa, sb}, {k_stay, sb, sa}}));
}

}  // namespace

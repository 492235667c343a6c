/*
 * Checks the two random sources: the seeded generator and the scripted one that tests use to
 * dictate draws. The seeded tests pin the exact stream, then the limits and spread of integer,
 * real and sphere draws, all with fixed seeds so a result repeats on each run. The scripted tests
 * follow values through a queue, one per number and three per sphere point, until it runs dry and
 * a seeded generator takes over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/random.h"

namespace {

using pk::ScriptedRandom;
using pk::SeededRandom;

TEST(SeededRandom, MatchesReferenceSequence) {
    // A change here breaks every recorded replay: the stream must stay xoshiro256** seeded by
    // splitmix64, bit for bit.
    SeededRandom one(1);
    EXPECT_EQ(one.next_u64(), 0xb3f2af6d0fc710c5ull);
    EXPECT_EQ(one.next_u64(), 0x853b559647364ceaull);
    EXPECT_EQ(one.next_u64(), 0x92f89756082a4514ull);
    // An all-zero state would make xoshiro return zeros for ever, so seed 0 shows that the seeding
    // step spreads even this value.
    SeededRandom zero(0);
    EXPECT_EQ(zero.next_u64(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(zero.next_u64(), 0xbf6e1f784956452aull);
}

TEST(SeededRandom, SameSeedSameSequenceAndReseedRestarts) {
    SeededRandom a(42), b(42), other(43);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int x = a.range(0, 1000);
        first.push_back(x);
        EXPECT_EQ(x, b.range(0, 1000));
        EXPECT_EQ(a.range(-5.f, 5.f), b.range(-5.f, 5.f));
        differs |= x != other.range(0, 1000);
        // The value is thrown away, but the draw keeps this generator in step with a and b, so
        // each round compares draws at the same position.
        other.range(-5.f, 5.f);
    }
    EXPECT_TRUE(differs);
    a.reseed(42);
    for (int x : first) {
        EXPECT_EQ(a.range(0, 1000), x);
        // The first pass drew a float after each integer. Without the same draw here, the second
        // integer would be compared with the wrong place in the stream.
        a.range(-5.f, 5.f);
    }
}

TEST(SeededRandom, IntRangeExcludesUpperBoundAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 2}, Case{0, 6}, Case{-3, 4}, Case{-10, -7}, Case{100, 101}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        SeededRandom random(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int x = random.range(c.min, c.max);
            ASSERT_GE(x, c.min);
            ASSERT_LT(x, c.max);
            seen.insert(x);
        }
        // The assertions above keep x inside the range, so a full count means no value is missing:
        // [-3, 4) must yield exactly 7.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);  // every value, both ends included
    }
}

TEST(SeededRandom, IntRangeEdgeCases) {
    SeededRandom random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    // An inverted range counts as empty and gives min, like 5 to 5 above.
    EXPECT_EQ(random.range(9, 2), 9);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = random.range(INT_MIN, INT_MAX);  // the span does not fit an int
        ASSERT_LT(x, INT_MAX);
        negative |= x < 0;
        positive |= x > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(SeededRandom, IntRangeIsEvenlySpread) {
    // A modulo-biased or badly mixed draw shows up as a lopsided count.
    SeededRandom random(11);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i) ++counts[random.range(0, 6)];
    // Each face is expected 60000 / 6 = 10000 times with a standard deviation of about 91, so 500
    // leaves wide room for chance.
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(SeededRandom, RealStepsMapOntoBothEnds) {
    constexpr uint32_t steps = SeededRandom::k_real_steps;
    EXPECT_EQ(SeededRandom::real_from_step(-2.5f, 7.f, 0), -2.5f);
    // Step 0 gives min and the last step gives max exactly, so a real range includes its upper
    // bound, unlike an integer one.
    EXPECT_EQ(SeededRandom::real_from_step(-2.5f, 7.f, steps), 7.f);
    EXPECT_EQ(SeededRandom::real_from_step(0.f, 1.f, steps / 2), 0.5f);
    // Neither 0.1 nor 0.3 is exact in binary, so this shows that rounding near the top doesn't
    // carry the result past max.
    EXPECT_LE(SeededRandom::real_from_step(0.1f, 0.3f, steps - 1), 0.3f);
    EXPECT_EQ(SeededRandom::real_from_step(3.f, 3.f, steps / 3), 3.f);
}

TEST(SeededRandom, RealRangeStaysInsideAndSpansIt) {
    SeededRandom random(5);
    // Each starts beyond the opposite end of the range, so the first draw replaces both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 20000; ++i) {
        const float x = random.range(-1.f, 1.f);
        ASSERT_GE(x, -1.f);
        ASSERT_LE(x, 1.f);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(random.range(2.f, 2.f), 2.f);
}

TEST(SeededRandom, InsideUnitSphereStaysWithinRadiusOne) {
    SeededRandom random(9);
    int octants = 0;
    float longest = 0;
    for (int i = 0; i < 20000; ++i) {
        const pk::Vec3 p = random.inside_unit_sphere();
        ASSERT_LE(p.length(), 1.f);
        // Builds an octant number from the three signs and sets that bit. With x and z negative
        // the number is 1 + 4 = 5, which sets bit 32; all eight octants together give 0xFF.
        octants |= 1 << ((p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2);
        longest = std::max(longest, p.length());
    }
    EXPECT_EQ(octants, 0xFF);  // fills the whole ball, not one corner
    EXPECT_GT(longest, 0.99f);
}

TEST(ScriptedRandom, ReturnsScriptInOrderThenFallsBack) {
    ScriptedRandom random({3, 0.25, 7}, 99);
    EXPECT_EQ(random.remaining(), 3u);
    EXPECT_EQ(random.range(0, 10), 3);
    EXPECT_EQ(random.range(0.f, 1.f), 0.25f);
    random.push({1.5, 4});
    // Pushed values join the end of the queue, so the 7 from the constructor still comes first.
    EXPECT_EQ(random.range(0, 10), 7);
    EXPECT_EQ(random.range(0, 10), 1);  // truncated like a cast
    EXPECT_EQ(random.range(0, 10), 4);
    EXPECT_EQ(random.remaining(), 0u);

    // Scripted draws must not advance the fallback: it starts at the beginning of seed 99's stream
    // once the queue is empty.
    SeededRandom fallback(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.range(0, 1000), fallback.range(0, 1000));
}

TEST(ScriptedRandom, ClampsIntoTheRequestedRange) {
    ScriptedRandom random({10, -4, 1e12, 6, 2, -1, 0.5});
    EXPECT_EQ(random.range(0, 10), 9);   // the upper bound stays excluded
    EXPECT_EQ(random.range(0, 10), 0);
    EXPECT_EQ(random.range(0, 10), 9);   // far out of int range, still clamped
    EXPECT_EQ(random.range(3, 3), 3);    // empty range consumes the value and returns min
    EXPECT_EQ(random.range(0.f, 1.f), 1.f);
    EXPECT_EQ(random.range(0.f, 1.f), 0.f);
    EXPECT_EQ(random.range(0.f, 1.f), 0.5f);
}

TEST(ScriptedRandom, SphereTakesThreeValuesAndKeepsLengthAtMostOne) {
    ScriptedRandom random({0.1, -0.2, 0.3, 1, 1, 1});
    EXPECT_EQ(random.inside_unit_sphere(), (pk::Vec3{0.1f, -0.2f, 0.3f}));
    EXPECT_EQ(random.remaining(), 3u);
    const pk::Vec3 outside = random.inside_unit_sphere();
    EXPECT_LE(outside.length(), 1.f);
    // The point (1, 1, 1) has length 1.732, so it is scaled back to the surface: 1 / 1.732 = 0.577
    // on each axis.
    EXPECT_NEAR(outside.x, 0.577f, 1e-3f);
    EXPECT_LE(random.inside_unit_sphere().length(), 1.f);  // fallback
}

}  // namespace

// - xoshiro256** seeded through splitmix64: small, fast and the same on every compiler and
//   standard library, so a seed replays a battle bit for bit.
// - Integer draws reject the short tail of the 64-bit range instead of using a bare modulo,
//   which would favour low values.
// - Real draws pick one of 2^24 + 1 evenly spaced steps, so both ends are reachable.
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pk {

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float clamp_between(float value, float a, float b) {
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) { reseed(seed); }

void SeededRandom::reseed(uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    for (auto& word : m_state) word = splitmix64(seed);
}

uint64_t SeededRandom::next_u64() {
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

uint64_t SeededRandom::below(uint64_t bound) {
    // 2^64 mod bound values at the bottom would make some results one draw more likely.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = next_u64();
        if (r >= threshold) return r % bound;
    }
}

int SeededRandom::range(int min, int max) {
    if (min >= max) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(below(span)));
}

float SeededRandom::real_from_step(float min, float max, uint32_t k) {
    if (k == 0) return min;
    if (k >= k_real_steps) return max;
    const double t = static_cast<double>(k) / k_real_steps;
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return clamp_between(static_cast<float>(value), min, max);
}

float SeededRandom::range(float min, float max) {
    return real_from_step(min, max, static_cast<uint32_t>(below(uint64_t{k_real_steps} + 1)));
}

Vec3 SeededRandom::inside_unit_sphere() {
    // Rejection keeps the points uniform in the ball; about half of the cube draws are kept.
    for (;;) {
        const Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

ScriptedRandom::ScriptedRandom(std::initializer_list<double> values, uint64_t fallback_seed)
    : m_values(values), m_fallback(fallback_seed) {}

void ScriptedRandom::push(double value) { m_values.push_back(value); }

void ScriptedRandom::push(std::initializer_list<double> values) {
    m_values.insert(m_values.end(), values.begin(), values.end());
}

bool ScriptedRandom::pop(double& out) {
    if (m_values.empty()) return false;
    out = m_values.front();
    m_values.pop_front();
    return true;
}

int ScriptedRandom::range(int min, int max) {
    double value = 0;
    if (!pop(value)) return m_fallback.range(min, max);
    if (min >= max) return min;
    // Clamp as a double first: converting an out-of-range double to int is undefined.
    if (std::isnan(value)) return min;
    const double clamped = std::clamp(std::trunc(value), static_cast<double>(min), static_cast<double>(max) - 1);
    return static_cast<int>(clamped);
}

float ScriptedRandom::range(float min, float max) {
    double value = 0;
    if (!pop(value)) return m_fallback.range(min, max);
    if (std::isnan(value)) return min;
    const double lo = std::min(min, max);
    const double hi = std::max(min, max);
    return static_cast<float>(std::clamp(value, lo, hi));
}

Vec3 ScriptedRandom::inside_unit_sphere() {
    if (m_values.empty()) return m_fallback.inside_unit_sphere();
    // Missing coordinates read as 0; a scripted point outside the ball is pulled onto its
    // surface so callers can rely on length <= 1 either way.
    Vec3 p{};
    for (float* c : {&p.x, &p.y, &p.z}) {
        double value = 0;
        if (pop(value) && !std::isnan(value)) *c = static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
    const float length = p.length();
    if (length > 1.f) p = p * (1.f / length);
    // Rounding of the division may leave it a hair above 1.
    while (p.length() > 1.f) p = p * (1.f - std::numeric_limits<float>::epsilon());
    return p;
}

}  // namespace pk

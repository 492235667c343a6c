#pragma once
// The game's one source of randomness. Everything that rolls a die goes through here so a
// seed replays a battle exactly and a test can script the draws that matter.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/math.h"

namespace pk {

class Random {
public:
    virtual ~Random() = default;
    // Integer in [min, max): the upper bound is never returned. min >= max returns min.
    virtual int range(int min, int max) = 0;
    // Real in [min, max]: both ends can be returned.
    virtual float range(float min, float max) = 0;
    // A point inside (or on) the unit sphere.
    virtual Vec3 inside_unit_sphere() = 0;
};

// Seeded source with a fixed, portable algorithm (the standard distributions differ between
// library versions, which would break replays).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed = 1);
    void reseed(uint64_t seed);
    int range(int min, int max) override;
    float range(float min, float max) override;
    Vec3 inside_unit_sphere() override;
    uint64_t next_u64();

    // A real draw picks k uniformly in [0, k_real_steps] (inclusive) and maps it here:
    // k = 0 gives min, k = k_real_steps gives max exactly.
    static constexpr uint32_t k_real_steps = 1u << 24;
    static float real_from_step(float min, float max, uint32_t k);

private:
    // Uniform in [0, bound) without modulo bias; bound must be > 0.
    uint64_t below(uint64_t bound);
    uint64_t m_state[4]{};
};

// Returns the scripted values in order (an int draw returns int(value), clamped into its
// range; a real draw returns the value clamped into [min, max]; a sphere draw takes three),
// then falls back to a seeded source once the script runs out.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::initializer_list<double> values = {}, uint64_t fallback_seed = 1);
    void push(double value);
    void push(std::initializer_list<double> values);
    size_t remaining() const { return m_values.size(); }
    int range(int min, int max) override;
    float range(float min, float max) override;
    Vec3 inside_unit_sphere() override;

private:
    bool pop(double& out);
    std::deque<double> m_values;
    SeededRandom m_fallback;
};

}  // namespace pk

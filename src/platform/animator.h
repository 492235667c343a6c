#pragma once
// Animators (named states with events) and particle effects: both advance after the tweens,
// on scaled time unless marked unscaled, and stand still on inactive objects.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pk {

// A component advanced once a frame after tweens.
class Advancing : public Component {
public:
    void awake() override;
    void on_destroy() override;
    virtual void advance(float scaled_dt, float unscaled_dt) = 0;
};

struct AnimEvent {
    float time;
    std::string op;  // sent to the animator's object when playback crosses `time`
};

struct AnimState {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimEvent> events;
    std::vector<int> frames;  // sprite ids shown in turn over the length (may be empty)
    // Optional procedural motion over the state, applied by renderers: scale pulse and tint.
    float pulse = 0;          // scale amplitude (0.1 = ±10 %)
    Color tint{1, 1, 1, 1};   // multiplied in while the state plays
    float fade_to = 1;        // alpha at the end of the state (1 = no fade)
};

class Animator : public Advancing {
public:
    std::vector<AnimState> states;
    bool unscaled = false;
    std::string initial;  // played on enable when set

    void on_enable() override;
    // Switches to the state from its start, unless it is already the current state.
    void play(std::string_view state);
    // Always restarts.
    void play_from_start(std::string_view state);
    void stop() { m_current = -1; }

    const AnimState* current() const { return m_current >= 0 ? &states[size_t(m_current)] : nullptr; }
    std::string_view current_name() const { return m_current >= 0 ? std::string_view(states[size_t(m_current)].name) : std::string_view(); }
    bool is_playing(std::string_view state) const { return current_name() == state; }
    float state_time() const { return m_time; }
    float normalized_time() const;
    bool finished() const;  // a non-looping state at its end
    int frame_sprite() const;

    void advance(float scaled_dt, float unscaled_dt) override;

    AnimState& add_state(std::string name, float length, bool loop = false);

private:
    int find(std::string_view name) const;
    void start_state(int index);
    bool idle() const;  // stopped, or on the last frame of a finished state
    void advance_state(float scaled_dt, float unscaled_dt);
    int m_current = -1;
    float m_time = 0;
    bool m_fresh = false;  // just started: events at time 0 fire on the first advance
    uint32_t m_generation = 0;
};

// A procedural particle effect.
class ParticleSystem : public Advancing {
public:
    struct Config {
        float duration = 0.5f;     // emission time
        bool looping = false;
        float rate = 40;           // particles per second while emitting
        int burst = 0;             // emitted at once on play
        float lifetime = 0.6f;
        float speed_min = 1, speed_max = 3;
        float size_start = 0.3f, size_end = 0.05f;  // the object's units (world units on world objects)
        Color color_start{1, 1, 1, 1}, color_end{1, 1, 1, 0};
        float gravity = 0;         // world units / s², negative pulls down
        float spread_radius = 0.1f;
        int sprite = -1;
        bool unscaled = false;
    };
    Config config;
    bool play_on_enable = false;
    static constexpr int k_max_particles = 96;

    void on_enable() override;
    void play();
    void stop();  // emission stops; live particles finish
    void clear();
    bool is_alive() const { return m_emitting || m_live > 0; }
    bool is_emitting() const { return m_emitting; }

    struct Particle { Vec2 pos, vel; float age, life; };
    const std::array<Particle, k_max_particles>& particles() const { return m_particles; }
    int live_count() const { return m_live; }
    // World units per unit of the config, taken from the object's scale at emission.
    float scale() const { return m_scale; }

    void advance(float scaled_dt, float unscaled_dt) override;

private:
    void emit(int count);
    void advance_particles(float scaled_dt, float unscaled_dt);
    std::array<Particle, k_max_particles> m_particles{};
    int m_live = 0;
    bool m_emitting = false;
    float m_elapsed = 0, m_emit_carry = 0;
    float m_scale = 1;
    uint64_t m_rng = 0x9E3779B97F4A7C15ull;  // looks only: never the game's random source
};

}  // namespace pk

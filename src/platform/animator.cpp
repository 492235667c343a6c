/*
 * Steps named animation states and particle effects forward by one frame's time. An animator's
 * advance moves the current state's time, sends the events it crosses to the object, and marks the
 * component resting once nothing is left to play. The particle side moves live particles first,
 * then emits new ones from a fractional carry. Starting a state or effect clears the resting mark
 * again, so every start has to go through start_state or ParticleSystem::play.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"

namespace pk {

void Advancing::awake() { rt().register_advancing(this); }
void Advancing::on_destroy() { rt().unregister_advancing(this); }


// ---------------------------------------------------------------- Animator

AnimState& Animator::add_state(std::string name, float length, bool loop) {
    AnimState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    states.push_back(std::move(s));
    // The reference is good only until the next add_state, which may reallocate the vector.
    return states.back();
}

void Animator::on_enable() {
    // A state that is still current survives a re-enable; after stop() the initial state plays
    // again.
    if (!initial.empty() && m_current < 0) play(initial);
}

int Animator::find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

void Animator::start_state(int index) {
    m_current = index;
    m_time = 0;
    m_fresh = true;
    // Lets advance_state notice that an event handler started a state, even the same one again.
    ++m_generation;
    set_resting(false);
}

bool Animator::idle() const {
    if (m_current < 0) return true;
    const AnimState& s = states[size_t(m_current)];
    // A fresh state is never idle, so a zero-length one still gets the advance that fires its
    // events at time 0.
    return !m_fresh && (!s.loop || s.length <= 0) && m_time >= s.length;
}

void Animator::play(std::string_view state) {
    int i = find(state);
    // A finished state stays current, so asking for it again does nothing; play_from_start replays
    // it.
    if (i < 0 || i == m_current) return;
    start_state(i);
}

void Animator::play_from_start(std::string_view state) {
    int i = find(state);
    if (i >= 0) start_state(i);
}

float Animator::normalized_time() const {
    const AnimState* s = current();
    if (!s || s->length <= 0) return 1;
    return m_time / s->length;
}

bool Animator::finished() const {
    const AnimState* s = current();
    return s && !s->loop && m_time >= s->length;
}

int Animator::frame_sprite() const {
    const AnimState* s = current();
    if (!s || s->frames.empty()) return -1;
    // The cap keeps the index in range: with 4 frames, a finished state gives 0.9999 * 4 = 3.9996,
    // frame 3, where 1.0 would give 4.
    float t = s->length > 0 ? std::clamp(m_time / s->length, 0.f, 0.9999f) : 0.f;
    return s->frames[size_t(t * float(s->frames.size()))];
}

void Animator::advance(float scaled_dt, float unscaled_dt) {
    advance_state(scaled_dt, unscaled_dt);
    // Checked after the advance: an event may have started another state.
    if (idle()) set_resting(true);
}

void Animator::advance_state(float scaled_dt, float unscaled_dt) {
    if (m_current < 0) return;
    const AnimState& s = states[size_t(m_current)];
    const float dt = (unscaled ? unscaled_dt : scaled_dt) * s.speed;
    // A fresh state passes even with zero dt, so its events at time 0 fire while scaled time
    // stands still.
    if (dt <= 0 && !m_fresh) return;
    const uint32_t gen = m_generation;
    bool include_start = m_fresh;
    m_fresh = false;
    // Events crossed by this advance fire in time order; a loop fires them on every lap.
    // An event that switches the state ends the advance of the old one.
    auto fire = [&](float from, float to) {
        for (const auto& e : s.events) {
            // The start is normally excluded because the previous advance already fired events at
            // that exact time; a fresh state or new lap includes it.
            bool crossed = include_start ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
            if (!crossed) continue;
            object().send(e.op);
            if (m_generation != gen) return false;
        }
        return true;
    };
    float t = m_time;
    if (!s.loop || s.length <= 0) {
        if (t >= s.length && !include_start) return;
        float end = std::min(t + dt, s.length);
        // After a switch m_time belongs to the new state and must not be overwritten.
        if (fire(t, end)) m_time = end;
        return;
    }
    float remaining = dt;
    // With length 1, time 0.8 and dt 0.5, the first lap fires up to 1, leaves 0.3, and the second
    // ends at 0.3. The cap bounds the work for tiny lengths; time left after 64 laps is dropped.
    for (int lap = 0; lap < 64; ++lap) {
        if (t + remaining < s.length) {
            if (fire(t, t + remaining)) m_time = t + remaining;
            return;
        }
        if (!fire(t, s.length)) return;
        remaining = t + remaining - s.length;
        t = 0;
        include_start = true;
        m_time = 0;
    }
}

// ---------------------------------------------------------------- ParticleSystem

namespace {
float unit(uint64_t& s) {
    s ^= s << 13; s ^= s >> 7; s ^= s << 17;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1).
    return float(s >> 40) / float(1ull << 24);
}
}  // namespace

void ParticleSystem::on_enable() {
    if (play_on_enable) play();
}

void ParticleSystem::play() {
    set_resting(false);
    m_emitting = true;
    m_elapsed = 0;
    m_emit_carry = 0;
    if (config.burst > 0) emit(config.burst);
}

void ParticleSystem::stop() { m_emitting = false; }

void ParticleSystem::clear() {
    m_emitting = false;
    m_live = 0;
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;  // most frames of a slow emitter: no transform to read
    // One walk up the hierarchy for both the origin and the scale.
    const Affine world = object().world_matrix();
    const Vec2 origin{world.tx, world.ty};
    // Sizes, speeds and spread are in the object's own units: a glow on a canvas button is
    // sized in canvas units like the button.
    const Vec2 s = world.scale();
    m_scale = std::max(std::abs(s.x), std::abs(s.y));
    // Particles beyond the fixed array's capacity are dropped, not queued.
    for (int i = 0; i < count && m_live < k_max_particles; ++i) {
        float ang = unit(m_rng) * 6.2831853f;
        float spd = (config.speed_min + (config.speed_max - config.speed_min) * unit(m_rng)) * m_scale;
        float off = config.spread_radius * unit(m_rng) * m_scale;
        Particle& p = m_particles[size_t(m_live++)];
        // Offset and velocity share the angle, so particles fly straight out from the origin.
        p.pos = {origin.x + std::cos(ang) * off, origin.y + std::sin(ang) * off};
        p.vel = {std::cos(ang) * spd, std::sin(ang) * spd};
        p.age = 0;
        p.life = config.lifetime * (0.7f + 0.3f * unit(m_rng));
    }
}

void ParticleSystem::advance(float scaled_dt, float unscaled_dt) {
    advance_particles(scaled_dt, unscaled_dt);
    if (!is_alive()) set_resting(true);
}

void ParticleSystem::advance_particles(float scaled_dt, float unscaled_dt) {
    float dt = config.unscaled ? unscaled_dt : scaled_dt;
    if (dt <= 0) return;
    for (int i = 0; i < m_live;) {
        Particle& p = m_particles[size_t(i)];
        p.age += dt;
        // The last live particle fills the gap, and i stays put so that it is updated this frame
        // too.
        if (p.age >= p.life) { p = m_particles[size_t(--m_live)]; continue; }
        p.vel.y += config.gravity * m_scale * dt;
        p.pos = p.pos + p.vel * dt;
        ++i;
    }
    if (!m_emitting) return;
    m_elapsed += dt;
    m_emit_carry += config.rate * dt;
    // Fractions carry over: rate 40 at dt 0.016 adds 0.64, so the first frame emits none and the
    // second reaches 1.28, emits one and keeps 0.28.
    int n = int(m_emit_carry);
    m_emit_carry -= float(n);
    emit(n);
    if (!config.looping && m_elapsed >= config.duration) m_emitting = false;
}

}  // namespace pk

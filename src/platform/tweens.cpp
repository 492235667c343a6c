/*
 * Moves and scales objects over time. Starting a tween stores an entry with its start and end
 * values; advance then ages the live entries, writes the new values to their objects and gathers
 * the completion calls to run last. Stopping or finishing a tween only clears its alive flag, and
 * the erase near the end of advance drops it, so the list never shrinks under the loop. Objects
 * are held by handle and looked up again on each pass.
 */
#include "platform/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"

namespace pk {

// Clamping makes the curves start at 0 and end at exactly 1; OutExpo alone would reach only 1 -
// 2^-10, about 0.999, at t = 1.
float ease(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        // Passes the target and comes back: t = 0.5 gives about 1.09, so values may lie outside
        // from..to.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutExpo: return 1 - std::pow(2.f, -10.f * t);
    }
    return t;
}

Vec3 follow_step(Vec3 current, Vec3 target, float time_param, float dt) {
    // The floor keeps omega finite when time_param is 0.
    float smooth = std::max(0.0001f, 0.05f * time_param);
    float omega = 2.f / smooth;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // With the velocity restarting from rest, the damped step keeps this share of the gap.
    Vec3 change = current - target;
    Vec3 temp = change * (omega * dt);
    Vec3 out = target + (change + temp) * decay;
    // Never overshoot the target.
    Vec3 to_target = target - current, to_out = out - target;
    if (to_target.x * to_out.x + to_target.y * to_out.y + to_target.z * to_out.z > 0) out = target;
    return out;
}

Tweens::Tweens() {
    // Room for a full battle's moves (every monster knocked back at once, dice, bars), so
    // starting a tween in a frame never grows the list.
    m_tweens.reserve(512);
    m_finished.reserve(128);
}

TweenId Tweens::add(Tween t) {
    t.id = m_next_id++;
    // After the counter wraps, 0 is skipped because a TweenId of 0 tests as false.
    if (m_next_id == 0) m_next_id = 1;
    t.alive = true;
    m_tweens.push_back(std::move(t));
    return {m_tweens.back().id};
}

TweenId Tweens::move_to(Object& o, Vec3 target, float duration, Ease e, bool unscaled) {
    return add({0, Kind::WorldMove, o.handle(), {}, o.world_position(), target, duration, 0, e, unscaled, true, {}});
}

TweenId Tweens::local_move_to(Object& o, Vec3 target, float duration, Ease e, bool unscaled) {
    return add({0, Kind::LocalMove, o.handle(), {}, o.local_position, target, duration, 0, e, unscaled, true, {}});
}

// The end point is fixed here, from the position at the call: a second move_by started midway aims
// from where the object is then, not from the first one's end.
TweenId Tweens::move_by(Object& o, Vec3 offset, float duration, Ease e, bool unscaled) {
    return add({0, Kind::LocalMove, o.handle(), {}, o.local_position, o.local_position + offset, duration, 0, e, unscaled, true, {}});
}

TweenId Tweens::scale_to(Object& o, Vec3 scale, float duration, Ease e, bool unscaled) {
    return add({0, Kind::Scale, o.handle(), {}, o.local_scale, scale, duration, 0, e, unscaled, true, {}});
}

TweenId Tweens::follow(Object& o, Object& target, float time_param, float duration, bool unscaled) {
    return add({0, Kind::Follow, o.handle(), target.handle(), {}, {time_param, 0, 0}, duration, 0, Ease::Linear, unscaled, true, {}});
}

Tweens::Tween* Tweens::find(TweenId id) {
    for (auto& t : m_tweens)
        if (t.id == id.value && t.alive) return &t;
    return nullptr;
}

// Replaces an earlier call, and does nothing once the tween has ended. Even a tween of zero
// duration finishes only in advance, so there is time to attach one.
void Tweens::on_complete(TweenId id, std::function<void()> fn) {
    if (auto* t = find(id)) t->done = std::move(fn);
}

void Tweens::stop(TweenId id) {
    if (auto* t = find(id)) t->alive = false;
}

// Matches the moved object only; tweens of other objects that follow `o` go on.
void Tweens::stop_all(const Object& o) {
    for (auto& t : m_tweens)
        if (t.target.id() == o.id()) t.alive = false;
}

bool Tweens::is_running(TweenId id) const {
    for (const auto& t : m_tweens)
        if (t.id == id.value && t.alive) return true;
    return false;
}

size_t Tweens::running() const {
    return size_t(std::count_if(m_tweens.begin(), m_tweens.end(), [](const Tween& t) { return t.alive; }));
}

void Tweens::advance(float scaled_dt, float unscaled_dt) {
    m_finished.clear();
    for (size_t i = 0, n = m_tweens.size(); i < n; ++i) {
        Tween& t = m_tweens[i];
        if (!t.alive) continue;
        Object* o = t.target.get();
        // The object is gone: the tween ends without its completion call.
        if (!o) { t.alive = false; continue; }
        float dt = t.unscaled ? unscaled_dt : scaled_dt;
        t.elapsed += dt;
        // A duration of 0 finishes a move or scale on its first pass, but lets a follow run until
        // stopped.
        bool done = t.duration <= 0 ? t.kind != Kind::Follow : t.elapsed >= t.duration;
        if (t.kind == Kind::Follow) {
            Object* target = t.follow_target.get();
            if (!target) { t.alive = false; continue; }
            if (dt > 0) o->set_world_position(follow_step(o->world_position(), target->world_position(), t.to.x, dt));
        } else {
            float k = done ? 1.f : ease(t.ease, t.elapsed / t.duration);
            // Takes `to` itself at the end, as from + (to - from) can be off by rounding.
            Vec3 v = done ? t.to : t.from + (t.to - t.from) * k;
            switch (t.kind) {
                case Kind::WorldMove: o->set_world_position(v); break;
                case Kind::LocalMove: o->local_position = v; break;
                case Kind::Scale: o->local_scale = v; break;
                case Kind::Follow: break;
            }
        }
        if (done) {
            t.alive = false;
            if (t.done) m_finished.push_back(std::move(t.done));
        }
    }
    std::erase_if(m_tweens, [](const Tween& t) { return !t.alive; });
    // Completion calls run after the pass, so a call that starts a new tween sees a settled list.
    for (size_t i = 0; i < m_finished.size(); ++i) m_finished[i]();
    m_finished.clear();
}

}  // namespace pk

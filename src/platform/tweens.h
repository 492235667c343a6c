#pragma once
// Tweens: move to a point (world or local), move by an offset, scale to. Each runs over a
// duration on scaled time unless marked unscaled, with an easing and an optional completion
// call. A finished tween sets exactly its target value. Tweens keep running on inactive
// objects; a destroyed object's tweens are dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace pk {

class Object;

enum class Ease { Linear, InCubic, OutCubic, OutBack, OutExpo };

float ease(Ease e, float t);

// One step of the follow move: toward `target` by a critically damped smoothing step whose
// smoothing time is 5 % of `time_param`, starting from rest.
Vec3 follow_step(Vec3 current, Vec3 target, float time_param, float dt);

struct TweenId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Tweens {
public:
    Tweens();
    TweenId move_to(Object& o, Vec3 world_target, float duration, Ease e = Ease::OutExpo, bool unscaled = false);
    TweenId local_move_to(Object& o, Vec3 local_target, float duration, Ease e = Ease::OutExpo, bool unscaled = false);
    TweenId move_by(Object& o, Vec3 offset, float duration, Ease e = Ease::OutExpo, bool unscaled = false);
    TweenId scale_to(Object& o, Vec3 scale, float duration, Ease e = Ease::OutExpo, bool unscaled = false);
    // Follows target's current world position every frame for `duration` seconds (0: until stopped).
    TweenId follow(Object& o, Object& target, float time_param, float duration = 0, bool unscaled = false);
    void on_complete(TweenId id, std::function<void()> fn);
    void stop(TweenId id);
    void stop_all(const Object& o);
    bool is_running(TweenId id) const;
    size_t running() const;

    // Called by the frame loop.
    void advance(float scaled_dt, float unscaled_dt);

private:
    enum class Kind : uint8_t { WorldMove, LocalMove, Scale, Follow };
    struct Tween {
        uint32_t id;
        Kind kind;
        Handle<Object> target;
        Handle<Object> follow_target;
        Vec3 from, to;
        float duration, elapsed;
        Ease ease;
        bool unscaled;
        bool alive;
        std::function<void()> done;
    };
    TweenId add(Tween t);
    Tween* find(TweenId id);
    std::vector<Tween> m_tweens;
    std::vector<std::function<void()>> m_finished;  // scratch
    uint32_t m_next_id = 1;
};

}  // namespace pk

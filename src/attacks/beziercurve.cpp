/*
 * Moves an object along a cubic curve and destroys it on arrival. SetPoint stores both ends and
 * calls MoveStart, which draws new inner control points and a duration before starting the
 * sequence that places the object once per frame.
 */
#include "attacks/beziercurve.h"

#include "audio/sound_managers.h"
#include "platform/object.h"
#include "platform/runtime.h"

Beziercurve::Beziercurve() { op("MoveStart", [this] { MoveStart(); }); }

void Beziercurve::SetPoint(pk::Vec3 start, pk::Vec3 end) {
    StartPos = start;
    EndPos = end;
    MoveStart();
}

void Beziercurve::MoveStart() {
    SetRandomVia();
    start_sequence(Rutine());
}

// Needs StartPos and EndPos set first. With x running from 0 to 4 the bounds are -2 and 6, so the
// first point falls in -2 to 3 and the second in -2 to 6.
void Beziercurve::SetRandomVia() {
    pk::Random& random = rt().random();
    Rand_x_min = StartPos.x - 2;
    Rand_x_max = EndPos.x + 2;
    Rand_y_min = StartPos.y;
    Rand_y_max = EndPos.y;
    // The halving applies to the upper bound only: the first point leans towards the start.
    ViaPos_1.x = random.range(Rand_x_min, Rand_x_max * 0.5f);
    ViaPos_1.y = random.range(Rand_y_min, Rand_y_max * 0.5f);
    ViaPos_2.x = random.range(Rand_x_min, Rand_x_max);
    ViaPos_2.y = random.range(Rand_y_min, Rand_y_max);
    MoveTime = random.range(0.7f, 1.f);
}

// The four weights sum to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 mixes them 1/8, 3/8, 3/8,
// 1/8.
pk::Vec3 Beziercurve::CalculateCubicBezier_Three_Point(float t, pk::Vec3 p0, pk::Vec3 p1, pk::Vec3 p2, pk::Vec3 p3) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

pk::Vec3 Beziercurve::CalculateCubicBezier_Two_Point(float t, pk::Vec3 p0, pk::Vec3 p1, pk::Vec3 p3) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p3 * (t * t);
}

pk::Seq Beziercurve::Rutine() {
    float elapsed = 0;
    for (;;) {
        elapsed += dt();
        // Fields are read every frame: a second MoveStart re-draws the curve for every flight.
        const float t = elapsed / MoveTime;
        object().set_world_position(CalculateCubicBezier_Three_Point(t, StartPos, ViaPos_1, ViaPos_2, EndPos));
        if (t >= 1) {
            object().destroy();
            if (ArrivalCue) play_sound_cue("Sound_GetCoin");
            co_return;
        }
        co_await pk::next_frame();
    }
}

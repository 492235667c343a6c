/*
 * Moves its object along a quadratic Bezier curve, bent towards a control point that MoveStart
 * draws between the two ends before the coroutine starts.
 */
#include "attacks/beziertest.h"

#include "attacks/beziercurve.h"
#include "platform/object.h"
#include "platform/runtime.h"

BezierTest::BezierTest() { op("MoveStart", [this] { MoveStart(); }); }

void BezierTest::SetRandomVia() {
    pk::Random& random = rt().random();
    ViaPos_1.x = random.range(StartPos.x, EndPos.x);
    ViaPos_1.y = random.range(StartPos.y, EndPos.y);
    MoveTime = k_move_time;
}

void BezierTest::MoveStart() {
    SetRandomVia();
    start_sequence(Rutine());
}

pk::Seq BezierTest::Rutine() {
    float elapsed = 0;
    for (;;) {
        elapsed += dt();
        const float t = elapsed / MoveTime;
        object().set_world_position(Beziercurve::CalculateCubicBezier_Two_Point(t, StartPos, ViaPos_1, EndPos));
        // Tested after the move, so the final position is written before the sequence ends.
        if (t >= 1) co_return;
        co_await pk::next_frame();
    }
}

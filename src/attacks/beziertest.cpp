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

void BezierTest::Pos_At(float elapsed) {
    object().set_world_position(Beziercurve::CalculateCubicBezier_Two_Point(elapsed / MoveTime, StartPos, ViaPos_1, EndPos));
}

void BezierTest::MoveStart() {
    SetRandomVia();
    start_sequence(Rutine());
}

// Shaped as a loop with its condition on top: clang 14 (the browser build's) crashes splitting
// the same flight written as for (;;) with a co_return inside.
pk::Seq BezierTest::Rutine() {
    float elapsed = dt();
    Pos_At(elapsed);
    while (elapsed / MoveTime < 1) {
        co_await pk::next_frame();
        elapsed += dt();
        Pos_At(elapsed);
    }
}

#pragma once
// A development aid: the reward flight in quadratic form, from start through one random
// point to the end in 0.5 s. Nothing is removed and no sound plays.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/sequence.h"

class BezierTest : public pk::Component {
public:
    static constexpr float k_move_time = 0.5f;

    pk::Vec3 StartPos, EndPos;  // world
    pk::Vec3 ViaPos_1;
    float MoveTime = k_move_time;

    BezierTest();
    void MoveStart();
    void SetRandomVia();

private:
    pk::Seq Rutine();
    void Pos_At(float elapsed);
};

#pragma once
// A reward icon's flight to its counter along a random cubic Bezier curve; the icon removes
// itself on arrival.
#include "board/dice_battle_hooks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/sequence.h"

class Beziercurve : public pk::Component {
public:
    pk::Vec3 StartPos, EndPos;      // world
    pk::Vec3 ViaPos_1, ViaPos_2;    // inner control points; z keeps the template's value
    float Rand_x_min = 0, Rand_x_max = 0, Rand_y_min = 0, Rand_y_max = 0;
    float MoveTime = 1;

    // Scene data of our own: the title's coins ring as they land, the shop's fly silent.
    bool ArrivalCue = false;

    Beziercurve();

    void SetPoint(pk::Vec3 start, pk::Vec3 end);
    void MoveStart();
    void SetRandomVia();

    static pk::Vec3 CalculateCubicBezier_Three_Point(float t, pk::Vec3 p0, pk::Vec3 p1, pk::Vec3 p2, pk::Vec3 p3);
    static pk::Vec3 CalculateCubicBezier_Two_Point(float t, pk::Vec3 p0, pk::Vec3 p1, pk::Vec3 p3);

private:
    pk::Seq Rutine();
};

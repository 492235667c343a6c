#pragma once
// The normal timing bar: sweeps the board column by column and loops, one tween per sweep.
//
// - Crossing a column trigger ("CollBar_Vertical", number from the fifth character) fires
//   that column through the board.
// - Only one sweep tween runs at a time: a restart stops the running sweep first, so a wave
//   start during a sweep cannot leave two loops chasing each other.
// - The slice steps are delayed calls, so they survive the bar being hidden by an ultimate.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tweens.h"

namespace pk {
class Animator;
}
class Bar_Ctr;

class Vertical_Bar : public pk::Component {
public:
    static constexpr float k_slice_delay = 1.f;
    static constexpr float k_slice_time = 5.f;
    static constexpr float k_slice_height = 0.3f;
    static constexpr int k_name_prefix = 4;

    pk::Vec3 StartPos, EndPos;  // local; only x is used
    pk::Animator* Ani_Slice = nullptr;
    int Tutorialcount = 0;

    Vertical_Bar();
    void awake() override;
    void on_trigger_enter(pk::TriggerArea& other) override;

    void MoveBar();
    void StopBar();
    void SetInit();
    void MoveComplate();
    void Tutorial_Move();
    void Tutorial_Move_Complate();
    void StartNormalBar();
    void StartUltimate();
    void Initalize();
    void SliceBar_Ani();
    void SliceBar();
    void ReturnScale();

    bool sweeping() const;

private:
    Bar_Ctr* ctr() const;
    void sweep(bool tutorial);
    pk::TweenId m_sweep;
};

// Seconds one sweep of the vertical bar lasts (the bar-speed ability).
float bar_sweep_time();

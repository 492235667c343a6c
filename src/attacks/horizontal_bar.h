#pragma once
// The ultimate bar: one 4 s sweep across the board row by row, firing whole rows (locked dice
// included); its end hands the board back to the normal bar through the battle controller.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tweens.h"

class Bar_Ctr;

class Horizontal_Bar : public pk::Component {
public:
    static constexpr float k_sweep_time = 4.f;
    static constexpr int k_name_prefix = 4;

    pk::Vec3 StartPos, EndPos;  // local; only y is used
    ::Bar_Ctr* Bar_Ctr = nullptr;  // found on the parent when the bar is created
    int UltimateCount = 0;

    Horizontal_Bar();
    void awake() override;
    void on_trigger_enter(pk::TriggerArea& other) override;

    void MoveBar();
    void StopBar();
    void MoveComplate();
    void SetInit();
    void StartUltimate();
    void StartNormalBar();
    void Initalize();

    bool sweeping() const;

private:
    pk::TweenId m_sweep;
};

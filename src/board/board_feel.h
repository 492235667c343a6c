#pragma once
// How the board answers the finger, on top of its rules (nothing here changes a die):
//
// - While a die is held, every die it could merge with shows its glow frame.
// - A die let go that does not merge goes home drawn above its neighbours, not under them.
// - A drop on a die it cannot merge with shakes the die once on its way home (a drag cut short
//   by a lock or a pop-up does not).
// - A held die is drawn k_hold_raise above the contact point, so the finger does not hide it; its
//   area (which picks the drop target) stays at the contact point, where the target mark shows
//   the slot it is over: gold when the drop merges, grey when it goes home.
//
// Read from the slots every frame; the shake is a fixed rotation curve on real time.
#include <array>

#include "board/borad_ctr.h"
#include "platform/component.h"

namespace pk {
class Object;
}

class BoardFeel : public pk::Component {
public:
    static constexpr float k_shake_seconds = 0.35f;
    static constexpr float k_shake_degrees = 14;
    static constexpr float k_hold_raise = 100;  // die units (the held die is scaled 1.2 on the board)

    Borad_Ctr* board = nullptr;
    pk::Object* target_mark = nullptr;  // under the board's slots' parent, drawn over the dice

    void update() override;

    bool glowing(int idx) const;
    bool shaking(int idx) const { return idx >= 0 && idx < Borad_Ctr::k_slots && m_shake[size_t(idx)] > 0; }
    bool raised(int idx) const { return idx >= 0 && idx < Borad_Ctr::k_slots && m_returning[size_t(idx)]; }

private:
    void follow_release(int idx, Board& slot, float real_dt);
    void show_target(const Board* held);
    static void hold_raised(Board& b, bool on);

    std::array<pk::Object*, Borad_Ctr::k_slots> m_glow{};
    std::array<bool, Borad_Ctr::k_slots> m_held{}, m_returning{}, m_raised{};
    std::array<int, Borad_Ctr::k_slots> m_over{};
    std::array<float, Borad_Ctr::k_slots> m_shake{};
};

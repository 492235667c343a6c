#pragma once
// How the board answers the finger, on top of its rules (nothing here changes a die):
//
// - While a die is held, every die it could merge with shows its glow frame.
// - A die let go that does not merge goes home drawn above its neighbours, not under them.
// - A drop on a die it cannot merge with shakes the die once on its way home (a drag cut short
//   by a lock or a pop-up does not).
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

    Borad_Ctr* board = nullptr;

    void update() override;

    bool glowing(int idx) const;
    bool shaking(int idx) const { return idx >= 0 && idx < Borad_Ctr::k_slots && m_shake[size_t(idx)] > 0; }
    bool raised(int idx) const { return idx >= 0 && idx < Borad_Ctr::k_slots && m_returning[size_t(idx)]; }

private:
    void follow_release(int idx, Board& slot, float real_dt);

    std::array<pk::Object*, Borad_Ctr::k_slots> m_glow{};
    std::array<bool, Borad_Ctr::k_slots> m_held{}, m_returning{};
    std::array<int, Borad_Ctr::k_slots> m_over{};
    std::array<float, Borad_Ctr::k_slots> m_shake{};
};

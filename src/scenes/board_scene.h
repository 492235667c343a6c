#pragma once
// Scene building for the dice board, called by the battle screen builders (the timing bars over
// it are built by the attacks' bar scene). Positions are canvas units (the board zone of the
// battle screen).
#include "platform/math.h"

namespace pk {
class Animator;
class Object;
class Runtime;
class TriggerArea;
}  // namespace pk
class Borad_Ctr;

namespace board {

inline constexpr pk::Vec3 k_panel_position{0, -360, 0};  // the middle row; rows at -214, -360, -506
inline constexpr float k_slot_spacing = 146;
inline constexpr float k_board_width = 1000;
inline constexpr float k_board_height = 440;

// Home of slot i (row * 7 + column) within the board panel.
pk::Vec3 slot_position(int index);

// The board panel under the battle canvas: slot frames, the column and row sweep areas, the
// merge, re-roll and row-lock effects, the panel shake and the controller (its slots are made
// on its first frame, or at once by the battle start). canvas_sorting_order is the sorting
// order of `canvas`: a dragged die is drawn just above it.
Borad_Ctr& build_board(pk::Runtime& rt, pk::Object& canvas, int canvas_sorting_order);

// A box trigger area on `o`.
pk::TriggerArea& box_area(pk::Object& o, pk::Vec2 size);

// An animator whose resting state draws nothing; the other states show the picture.
pk::Animator& hidden_animator(pk::Object& o);

}  // namespace board

#pragma once
// Scene building for the dice board, the timing bars and the camera shake, called by the
// battle screen builders. Positions are canvas units (the board zone of the battle screen).
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Object;
class Runtime;
}  // namespace pk
class Bar_Ctr;
class Borad_Ctr;
class Camera_Effect;
struct DiceBattleHooks;

namespace board {

inline constexpr pk::Vec3 k_panel_position{0, -360, 0};  // the middle row; rows at -214, -360, -506
inline constexpr float k_slot_spacing = 146;

// Home of slot i (row * 7 + column) within the board panel.
pk::Vec3 slot_position(int index);

// The board panel under the battle canvas: slot frames, the column and row sweep areas, the
// merge, re-roll and row-lock effects, the panel shake and the controller (its slots are made
// on its first frame, or at once by the battle start). canvas_sorting_order is the sorting
// order of `canvas`: a dragged die is drawn just above it.
Borad_Ctr& build_board(pk::Runtime& rt, pk::Object& canvas, int canvas_sorting_order);

// The two timing bars over the board, built after it so they are drawn above the dice.
Bar_Ctr& build_bars(pk::Runtime& rt, pk::Object& canvas, Borad_Ctr& board);

// The camera shake on the object that holds the battle's world. Its rest position is taken
// when it is enabled, so the target must be an object nothing else moves.
Camera_Effect& build_camera_shake(pk::Runtime& rt, pk::Object& world_root);

// Points board and bars at the battle controller (and the board at the bars for the tutorial).
void link_battle(Borad_Ctr& board, Bar_Ctr& bars, pk::Handle<DiceBattleHooks> battle);

}  // namespace board

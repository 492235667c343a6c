#pragma once
// Scene building for the timing bars over the dice board and the battle camera's shake, called
// by the battle screen builders after the board. Positions are canvas units.
#include "platform/handle.h"

namespace pk {
class Object;
class Runtime;
}  // namespace pk
class Bar_Ctr;
class Borad_Ctr;
class Camera_Effect;
struct DiceBattleHooks;

namespace attacks {

// The two timing bars over the board, built after it so they are drawn above the dice.
Bar_Ctr& build_bars(pk::Runtime& rt, pk::Object& canvas, Borad_Ctr& board);

// The camera shake on the object that holds the battle's world. Its rest position is taken
// when it is enabled, so the target must be an object nothing else moves.
Camera_Effect& build_camera_shake(pk::Runtime& rt, pk::Object& world_root);

// Points board and bars at the battle controller (and the board at the bars for the tutorial).
void link_battle(Borad_Ctr& board, Bar_Ctr& bars, pk::Handle<DiceBattleHooks> battle);

}  // namespace attacks

#pragma once
// The timing bars' controller: the battle controller's one entry point to the vertical
// (normal) and horizontal (ultimate) bars, which are its children.
//
// - Ultimate is true from the start of an ultimate sweep until it completes; a normal start
//   asked meanwhile is ignored, and the end of the ultimate restarts the normal bar.
// - The bars reach the board and the battle controller through this controller's links.
#include "board/dice_battle_hooks.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace pk {
class Object;
}
class Borad_Ctr;
class Horizontal_Bar;
class Vertical_Bar;

class Bar_Ctr : public pk::Component, public BoardBarHooks {
public:
    pk::Handle<pk::Object> Vertical;    // carries Vertical_Bar
    pk::Handle<pk::Object> Horizontal;  // carries Horizontal_Bar
    bool Ultimate = false;

    // Scene data of our own: what the bars report to.
    pk::Handle<Borad_Ctr> board;
    pk::Handle<DiceBattleHooks> battle;

    Bar_Ctr();

    void StartNormalBar();
    void StartUltimate();
    void Tutorial_Move() override;
    void SliceBar();
    void Initalize();

    Vertical_Bar* vertical() const;
    Horizontal_Bar* horizontal() const;
};

// The bar controller above an object (its own, or an ancestor's), or null.
Bar_Ctr* bar_ctr_above(pk::Object& o);

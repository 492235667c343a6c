/*
 * Passes the slice animation's event on as the cut sound, staying silent while no controller or
 * battle is linked.
 */
#include "attacks/bar_slice.h"

#include "attacks/bar_ctr.h"

Bar_Slice::Bar_Slice() { op("Slice_Sound", [this] { Slice_Sound(); }); }

void Bar_Slice::Slice_Sound() {
    Bar_Ctr* c = bar_ctr_above(object());
    if (DiceBattleHooks* h = c ? c->battle.get() : nullptr) h->play_sound("Sound_BarCut");
}

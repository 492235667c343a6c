/*
 * Registers Slice_Sound under its name, so the slice animation can trigger the cue.
 */
#include "attacks/bar_slice.h"

#include "attacks/bar_ctr.h"
#include "audio/sound_managers.h"

Bar_Slice::Bar_Slice() { op("Slice_Sound", [this] { Slice_Sound(); }); }

void Bar_Slice::Slice_Sound() {
    play_sound_cue("Sound_BarCut");
}

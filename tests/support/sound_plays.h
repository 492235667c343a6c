#pragma once
// Sound cues heard, read from the audio backend's record of plays (the players must exist:
// ensure_sound_managers).
#include <string_view>

#include "platform/runtime.h"

namespace pk_test {

// Plays of the named cue since the backend's record was last cleared; 0 for a name that is not a cue.
int cue_plays(pk::Runtime& rt, std::string_view cue);

}  // namespace pk_test

#pragma once
// The three clip lists, synthesized on their own threads at a lowered priority: sounds are
// wanted once something plays, never for the first frame. A window starts this once its first
// frame is shown; its backend has the clips by name before, and gets the samples as each list
// is done.
#include <vector>

#include "platform/audio_clip.h"

// Starts synthesizing the music and both effect lists in parallel (once per process).
void start_clip_synthesis();

// A list in SoundPlayer order (0 music, 1 effects 1, 2 effects 2), kept for the process. Without
// `wait`: null until synthesis was started and that list is done. With it: starts the synthesis
// if need be and waits for the list.
const std::vector<pk::AudioClip>* synthesized_clips(int list, bool wait);

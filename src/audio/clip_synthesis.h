#pragma once
// The three clip lists, synthesized on their own threads. A window starts this as early as it
// can, so the lists are ready by the time the first screen builds its sound players; whoever
// asks first otherwise starts it and waits.
#include <array>
#include <vector>

#include "platform/audio_clip.h"

// Starts synthesizing the music and both effect lists in parallel (once per process).
void start_clip_synthesis();

// The lists in SoundPlayer order (music, effects 1, effects 2); waits for the synthesis. Once
// per process: the lists move to the caller.
std::array<std::vector<pk::AudioClip>, 3> take_synthesized_clips();

#pragma once
// The clip lists of the three audio players, synthesized at start-up. Each list is indexed by
// its cue enumeration in audio/cues.h and every clip carries its cue's name.
#include <vector>

#include "platform/audio_clip.h"

// EffectSound_1_Manager: interface, reward and battle-flow sounds, indexed by Effect1Cue.
std::vector<pk::AudioClip> make_effect_clips_1();

// EffectSound_2_Manager: combat sounds, indexed by Effect2Cue.
std::vector<pk::AudioClip> make_effect_clips_2();

// BGM_Manger: looping music, indexed by MusicClip.
std::vector<pk::AudioClip> make_music_clips();

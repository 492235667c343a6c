#pragma once
// The three audio players: menu music, interface/flow sounds and combat sounds.
//
// - Each is a persistent singleton that keeps the newest instance: a later screen that builds
//   one replaces the older one.
// - A cue is a named operation ("Sound_WaveStart") playing one fixed clip of its player's list,
//   once on top or as the source's main clip (audio/cues.h holds the table). Code calls the
//   static cue() so a screen without the player simply stays silent.
// - The sound setting mutes the sources; muted sources keep "playing" silently.
#include <string_view>
#include <vector>

#include "audio/cues.h"
#include "platform/audio.h"
#include "platform/component.h"

namespace pk {
class Runtime;
}

// Shared by the three players: the source, the clip list and the cue operations.
class SoundPlayerBase : public pk::Component {
public:
    pk::AudioSource* _Source = nullptr;
    std::vector<int> Clip_List;  // backend clip ids in the player's index order

    void Mute_Sound() { set_muted(true); }
    void Play_Sound() { set_muted(false); }

protected:
    void play_clip(int index, SoundMode mode);
    void set_muted(bool muted);
    void take_source();
    void mute_from_setting();
    void register_cue_ops(SoundPlayer player);
};

class BGM_Manger : public SoundPlayerBase {
public:
    static inline BGM_Manger* _Inst = nullptr;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void Mute_Bgm() { set_muted(true); }
    // Menu music from its beginning.
    void BGM_MainSound();
    // Battles run without music.
    void BGM_IngameSound();
};

class EffectSound_1_Manager : public SoundPlayerBase {
public:
    static inline EffectSound_1_Manager* _Inst = nullptr;

    EffectSound_1_Manager();
    void awake() override;
    void start() override;
    void on_destroy() override;

    void play(Effect1Cue cue);
    // Plays on the live player, if any.
    static void cue(Effect1Cue c) {
        if (_Inst) _Inst->play(c);
    }
};

class EffectSound_2_Manager : public SoundPlayerBase {
public:
    static inline EffectSound_2_Manager* _Inst = nullptr;

    EffectSound_2_Manager();
    void awake() override;
    void start() override;
    void on_destroy() override;

    void play(Effect2Cue cue);
    static void cue(Effect2Cue c) {
        if (_Inst) _Inst->play(c);
    }
};

// The clips of one player registered on the backend, in index order; a backend that already
// holds a clip of that name reuses its id. A backend that plays samples gets them at once when
// its list is synthesized, else the clips stay pending until deliver_sound_clips.
std::vector<int> register_sound_clips(pk::AudioBackend& backend, SoundPlayer player);

// Fills the backend's pending clips from the lists synthesized so far (with `wait`: from all
// of them, waiting). True once none is left pending. Whoever runs a backend that plays samples
// calls this each frame until then.
bool deliver_sound_clips(pk::AudioBackend& backend, bool wait = false);

// Builds the three players as persistent roots unless live ones exist (each on its own object,
// with its source and clip list).
void ensure_sound_managers(pk::Runtime& rt);

// Plays the cue of that name on its live player; false for a name that is not a cue.
bool play_sound_cue(std::string_view name);

// The sound setting: mutes or unmutes all three players.
void set_all_sound_muted(bool muted);

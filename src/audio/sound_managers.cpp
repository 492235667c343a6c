/*
 * Turns cue names and enumerators into playing clips through three player components. Clips are
 * registered on the backend by name, and a player keeps the resulting ids in clip order, so a cue
 * only has to carry an index. Clips whose samples are not ready are registered as pending and
 * filled later under the same id, which leaves the players' lists valid. Each player class shares
 * one static instance, set in awake and cleared in on_destroy. Playing and muting do nothing until
 * the player has taken its source.
 */
#include "audio/sound_managers.h"

#include <array>
#include <string>
#include <string_view>

#include "audio/clip_synthesis.h"
#include "audio/clips.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace {

constexpr SoundPlayer k_players[] = {SoundPlayer::BGM_Manger, SoundPlayer::EffectSound_1_Manager,
                                     SoundPlayer::EffectSound_2_Manager};

int clip_count(SoundPlayer player) {
    switch (player) {
        case SoundPlayer::BGM_Manger: return k_music_clip_count;
        case SoundPlayer::EffectSound_1_Manager: return k_effect_1_clip_count;
        case SoundPlayer::EffectSound_2_Manager: return k_effect_2_clip_count;
    }
    // Reached only by a value outside the enumerators; zero makes the callers' loops do nothing.
    return 0;
}

// The first match wins and -1 means absent. The name is the only link between registration and
// later delivery, so two players' clips must not share one.
int find_clip(const pk::AudioBackend& backend, std::string_view name) {
    for (int i = 0; i < backend.clip_count(); ++i)
        if (backend.clip(i)->name == name) return i;
    return -1;
}

// Keep the newest: the older player's object goes, the new one survives screen loads.
template <class T>
void take_over(T* self) {
    // The old player's on_destroy clears the instance only while it still points to itself, so the
    // assignment below holds whether that runs now or later.
    if (T::_Inst && T::_Inst != self) T::_Inst->object().destroy();
    T::_Inst = self;
    // Only a root object is kept across screens; a player placed under a parent is not marked
    // persistent itself.
    self->object().persistent = self->object().parent() == nullptr;
}

}  // namespace

std::vector<int> register_sound_clips(pk::AudioBackend& backend, SoundPlayer player) {
    // Every backend takes the clips by name in the same order, so every id and every recorded
    // play is the same whether they are heard or not. Where nothing is heard (headless runs, no
    // sound card) no samples are made; elsewhere a list not synthesized yet leaves its clips
    // pending until deliver_sound_clips.
    const bool heard = backend.plays_samples();
    const std::vector<pk::AudioClip>* made = heard ? synthesized_clips(int(player), false) : nullptr;
    std::vector<int> ids;
    for (int i = 0; i < clip_count(player); ++i) {
        const std::string_view name = sound_clip_name(player, i);
        int id = find_clip(backend, name);
        if (id < 0) {
            pk::AudioClip clip;
            if (made && size_t(i) < made->size()) {
                clip = (*made)[size_t(i)];
            } else {
                clip.name = std::string(name);
                clip.loop = player == SoundPlayer::BGM_Manger;
                clip.pending = heard;
            }
            id = backend.add_clip(std::move(clip));
        }
        // Reused ids are appended too, so position i always holds clip i, which play_clip relies
        // on.
        ids.push_back(id);
    }
    return ids;
}

bool deliver_sound_clips(pk::AudioBackend& backend, bool wait) {
    if (!backend.plays_samples()) return true;
    bool done = true;
    for (SoundPlayer player : k_players) {
        const std::vector<pk::AudioClip>* made = nullptr;
        for (int i = 0; i < clip_count(player); ++i) {
            const int id = find_clip(backend, sound_clip_name(player, i));
            // Clips not registered here or already filled are passed over, so repeated calls are
            // harmless and a finished player never asks for its list.
            if (id < 0 || !backend.clip(id)->pending) continue;
            if (!made && !(made = synthesized_clips(int(player), wait))) {
                done = false;  // this list is still being made
                // Leaves only this player's loop: if the music list is ready and an effects list
                // is not, the music is still filled and the result is false.
                break;
            }
            if (size_t(i) < made->size()) backend.fill_clip(id, (*made)[size_t(i)]);
        }
    }
    return done;
}

// ---- shared

void SoundPlayerBase::play_clip(int index, SoundMode mode) {
    if (!_Source || index < 0 || index >= int(Clip_List.size())) return;
    if (mode == SoundMode::one_shot) {
        _Source->play_one_shot(Clip_List[size_t(index)]);
        return;
    }
    // A main clip takes the place of the previous one, so Sound_Map_Bttn replaces Sound_Click_On,
    // while one-shots leave the source's clip alone.
    _Source->clip = Clip_List[size_t(index)];
    _Source->play();
}

void SoundPlayerBase::set_muted(bool muted) {
    if (_Source) _Source->set_mute(muted);
}

void SoundPlayerBase::take_source() { _Source = object().get<pk::AudioSource>(); }

// Must follow take_source, since muting without a source is ignored. It only ever mutes; with the
// setting on, or no Data_Manager, the source stays as it was.
void SoundPlayerBase::mute_from_setting() {
    if (Data_Manager::_Inst && !Data_Manager::_Inst->Sound) set_muted(true);
}

void SoundPlayerBase::register_cue_ops(SoundPlayer player) {
    op("Mute_Sound", [this] { Mute_Sound(); });
    op("Play_Sound", [this] { Play_Sound(); });
    for (const SoundCue& c : k_sound_cues) {
        if (c.player != player) continue;
        // The operation holds its own copy of the cue and plays on this instance, not on whichever
        // player is current.
        op(std::string(c.name), [this, c] { play_clip(c.clip, c.mode); });
    }
}

// ---- music

void BGM_Manger::awake() {
    take_over(this);
    // Taken here rather than in start, as the effect players do, so music can be requested before
    // start has run.
    take_source();
    op("Mute_Bgm", [this] { Mute_Bgm(); });
    op("Play_Sound", [this] { Play_Sound(); });
    op("BGM_MainSound", [this] { BGM_MainSound(); });
    op("BGM_IngameSound", [this] { BGM_IngameSound(); });
}

void BGM_Manger::start() { mute_from_setting(); }

void BGM_Manger::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

void BGM_Manger::BGM_MainSound() { play_clip(int(MusicClip::menu), SoundMode::main_clip); }

void BGM_Manger::BGM_IngameSound() {
    if (_Source) _Source->stop();
}

// ---- effects

EffectSound_1_Manager::EffectSound_1_Manager() { register_cue_ops(SoundPlayer::EffectSound_1_Manager); }

void EffectSound_1_Manager::awake() { take_over(this); }

void EffectSound_1_Manager::start() {
    take_source();
    mute_from_setting();
}

void EffectSound_1_Manager::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

void EffectSound_1_Manager::play(Effect1Cue c) {
    // The table's first block is this player's in clip order, so Sound_WaveStart (22) is entry 22.
    // The mode must come from the table because the first four cues are main clips.
    const SoundCue& cue = k_sound_cues[size_t(c)];
    play_clip(cue.clip, cue.mode);
}

EffectSound_2_Manager::EffectSound_2_Manager() { register_cue_ops(SoundPlayer::EffectSound_2_Manager); }

void EffectSound_2_Manager::awake() { take_over(this); }

void EffectSound_2_Manager::start() {
    take_source();
    mute_from_setting();
}

void EffectSound_2_Manager::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

// Needs no table lookup, which would have to skip the first player's 35 entries: this player's
// cues are all one-shots and their values are the clip indexes.
void EffectSound_2_Manager::play(Effect2Cue c) { play_clip(int(c), SoundMode::one_shot); }

// ---- scene data

namespace {

template <class T>
void build_player(pk::Runtime& rt, const char* name, SoundPlayer player, bool loop) {
    if (T::_Inst) return;
    pk::Object& o = rt.create(name);
    o.persistent = true;
    // The source is added before the player, which looks it up on the same object.
    o.add<pk::AudioSource>([&](pk::AudioSource& s) { s.loop = loop; });
    o.add<T>([&](T& m) { m.Clip_List = register_sound_clips(rt.audio(), player); });
}

}  // namespace

void ensure_sound_managers(pk::Runtime& rt) {
    build_player<BGM_Manger>(rt, "BGM_Manger", SoundPlayer::BGM_Manger, true);
    build_player<EffectSound_1_Manager>(rt, "EffectSound_1_Manager", SoundPlayer::EffectSound_1_Manager, false);
    build_player<EffectSound_2_Manager>(rt, "EffectSound_2_Manager", SoundPlayer::EffectSound_2_Manager, false);
}

void set_all_sound_muted(bool muted) {
    // Play_Sound only lifts the mute; it starts no clip.
    if (auto* m = BGM_Manger::_Inst) muted ? m->Mute_Bgm() : m->Play_Sound();
    if (auto* m = EffectSound_1_Manager::_Inst) muted ? m->Mute_Sound() : m->Play_Sound();
    if (auto* m = EffectSound_2_Manager::_Inst) muted ? m->Mute_Sound() : m->Play_Sound();
}

// True means the name is known, not that something played. "Sound_BossWarning" resolves to the
// second effect player and clip 27, which is cast back to its enumerator.
bool play_sound_cue(std::string_view name) {
    const std::optional<SoundCue> cue = find_sound_cue(name);
    if (!cue) return false;
    if (cue->player == SoundPlayer::EffectSound_1_Manager)
        EffectSound_1_Manager::cue(Effect1Cue(cue->clip));
    else if (cue->player == SoundPlayer::EffectSound_2_Manager)
        EffectSound_2_Manager::cue(Effect2Cue(cue->clip));
    return true;
}

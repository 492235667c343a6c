// The three sound players: cue indexes and modes, muting, and the newest instance winning.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace {

// A runtime with the three players up and its play log emptied, so that the plays a test sees are
// its own. The tests reach the players through their static _Inst pointers, which belong to this
// runtime, so it must outlive their use.
struct Players {
    pk::Runtime rt;
    Players() {
        ensure_sound_managers(rt);
        rt.step();
        rt.audio().clear_plays();
    }
    // Call only after something has played: the log starts empty, and back() on an empty list is
    // undefined.
    const pk::AudioPlay& last() { return rt.audio().plays().back(); }
    // Turns a position in a player's list into the backend's clip id, which is what the play log
    // and the source hold.
    int clip_of(SoundPlayer p, int index) const {
        const SoundPlayerBase* m = p == SoundPlayer::BGM_Manger ? static_cast<const SoundPlayerBase*>(BGM_Manger::_Inst)
                                   : p == SoundPlayer::EffectSound_1_Manager
                                       ? static_cast<const SoundPlayerBase*>(EffectSound_1_Manager::_Inst)
                                       : static_cast<const SoundPlayerBase*>(EffectSound_2_Manager::_Inst);
        return m->Clip_List[size_t(index)];
    }
};

}  // namespace

TEST(SoundPlayers, EveryCueOperationPlaysItsOwnClipInItsMode) {
    Players p;
    for (const SoundCue& cue : k_sound_cues) {
        pk::Object& o = cue.player == SoundPlayer::EffectSound_1_Manager ? EffectSound_1_Manager::_Inst->object()
                                                                         : EffectSound_2_Manager::_Inst->object();
        // Sent by name to the object, not through play(), so this also proves that each name in
        // the table reaches a handler.
        o.send(cue.name);
        const pk::AudioPlay& play = p.last();
        EXPECT_EQ(play.clip, p.clip_of(cue.player, cue.clip)) << cue.name;
        EXPECT_EQ(p.rt.audio().clip(play.clip)->name, cue.name);
        EXPECT_EQ(play.one_shot, cue.mode == SoundMode::one_shot) << cue.name;
    }
}

TEST(SoundPlayers, AMainClipCueReplacesTheSourcesClipAndAOneShotDoesNot) {
    Players p;
    auto& fx = *EffectSound_1_Manager::_Inst;
    fx.play(Effect1Cue::Sound_Ability_Loop);
    fx.play(Effect1Cue::Sound_PopOn);
    // The one-shot in between must leave the looping tick as the source's clip; only the next
    // main-clip cue may replace it.
    EXPECT_EQ(fx._Source->clip, p.clip_of(SoundPlayer::EffectSound_1_Manager, int(Effect1Cue::Sound_Ability_Loop)));
    fx.play(Effect1Cue::Sound_Ability_Result);
    EXPECT_EQ(fx._Source->clip, p.clip_of(SoundPlayer::EffectSound_1_Manager, int(Effect1Cue::Sound_Ability_Result)));
    EXPECT_FALSE(p.last().one_shot);
}

TEST(SoundPlayers, TheSoundSettingMutesAllThreeAndCuesStillPlaySilently) {
    Players p;
    set_all_sound_muted(true);
    BGM_Manger::_Inst->BGM_MainSound();
    // A muted play is still logged, with its flag set, so muting can be told apart from a cue that
    // was dropped.
    EXPECT_TRUE(p.last().muted);
    EffectSound_2_Manager::cue(Effect2Cue::Sound_Player_Hit);
    EXPECT_TRUE(p.last().muted);
    set_all_sound_muted(false);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
    EXPECT_FALSE(p.last().muted);
    EXPECT_FALSE(BGM_Manger::_Inst->_Source->mute);
}

TEST(SoundPlayers, StartMutedWhenTheRecordSaysSoundIsOff) {
    // Players isn't used here because it would create the sound players first. The record has to
    // be awake, with Sound already off, before ensure_sound_managers runs.
    pk::Runtime rt;
    pk::Object& record = rt.create("Data_Manager");
    record.add<Data_Manager>();
    rt.wake_pending();
    rt.step();
    Data_Manager::_Inst->Sound = false;
    ensure_sound_managers(rt);
    rt.step();
    EXPECT_TRUE(BGM_Manger::_Inst->_Source->mute);
    EXPECT_TRUE(EffectSound_1_Manager::_Inst->_Source->mute);
    EXPECT_TRUE(EffectSound_2_Manager::_Inst->_Source->mute);
}

TEST(SoundPlayers, MusicRestartsFromItsBeginningAndBattlesStopIt) {
    Players p;
    BGM_Manger::_Inst->BGM_MainSound();
    EXPECT_EQ(p.last().clip, p.clip_of(SoundPlayer::BGM_Manger, int(MusicClip::menu)));
    EXPECT_TRUE(p.last().loop);
    EXPECT_FALSE(p.last().one_shot);
    // The log only grows with plays, so an unchanged size shows that the battle call started no
    // clip of its own.
    const size_t plays = p.rt.audio().plays().size();
    BGM_Manger::_Inst->BGM_IngameSound();
    EXPECT_EQ(p.rt.audio().plays().size(), plays);  // stopping plays nothing
}

TEST(SoundPlayers, ALaterPlayerReplacesTheFirstAndReusesTheClips) {
    Players p;
    // Kept only to compare addresses later; it is not dereferenced after the second player
    // arrives.
    auto* first = EffectSound_1_Manager::_Inst;
    const int clips = p.rt.audio().clip_count();
    pk::Object& o = p.rt.create("EffectSound_1_Manager");
    o.add<pk::AudioSource>();
    o.add<EffectSound_1_Manager>([&](EffectSound_1_Manager& m) {
        // Registering the same list again must hand back the existing clips, which the unchanged
        // clip_count below confirms.
        m.Clip_List = register_sound_clips(p.rt.audio(), SoundPlayer::EffectSound_1_Manager);
    });
    p.rt.wake_pending();
    p.rt.step();
    EXPECT_NE(EffectSound_1_Manager::_Inst, first);
    EXPECT_EQ(EffectSound_1_Manager::_Inst->object().name, "EffectSound_1_Manager");
    EXPECT_EQ(p.rt.audio().clip_count(), clips);
    EXPECT_TRUE(EffectSound_1_Manager::_Inst->object().persistent);
}

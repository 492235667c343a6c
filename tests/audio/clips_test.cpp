/*
 * Checks the synthesized sound clips as plain signals, along with the cue table that points into
 * them and the synthesizer underneath. Clip lists are made once and shared through clips_of, and
 * stats_of reduces a clip to a few numbers that the tests hold against limits for level, length,
 * brightness and fade-out. Loops get their own test of the seam, and a fresh synthesis is compared
 * with the shared lists to show that the output repeats exactly. The last tests build small mixes
 * from single notes, whose pitch, length and peak can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "audio/clips.h"
#include "audio/cues.h"
#include "audio/synth.h"

namespace {

using pk::AudioClip;

// Units differ between fields: peak is in raw 16-bit steps, rms is a fraction of full scale, and
// tail_rms is relative to the clip's own peak, so a quiet clip is held to the same fade-out as a
// loud one.
struct Stats {
    int peak = 0;
    double rms = 0;          // fraction of full scale
    double near_full = 0;    // share of samples at 0.95 of full scale or more
    double crossings = 0;    // zero crossings per second: a rough brightness measure
    double tail_rms = 0;     // RMS of the last 10 ms, relative to the peak
};

// Needs a clip with at least one sample, since the sums are divided by the sample count and by the
// length in seconds. Callers that can't be sure must check first, as the ClipList test does.
Stats stats_of(const AudioClip& c) {
    Stats s;
    const auto& x = c.samples;
    double sum = 0;
    std::size_t hot = 0;
    std::size_t cross = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Widened to int so that -32768 gives 32768, which 16 bits can't hold.
        const int a = std::abs(int(x[i]));
        s.peak = std::max(s.peak, a);
        sum += double(x[i]) * x[i];
        // 0.95 of 32767 is 31128.65, so 31129 is the first whole value at or above that level.
        if (a >= 31129) ++hot;
        // Zero counts as positive: 5, 0, -3 is one crossing, made at the last step. A pure tone
        // crosses twice per cycle, so 440 Hz reads as about 880 per second.
        if (i > 0 && (x[i] >= 0) != (x[i - 1] >= 0)) ++cross;
    }
    // 441 samples are 10 ms at 44100 per second; a shorter clip is measured whole.
    const std::size_t tail = std::min<std::size_t>(x.size(), 441);
    double tail_sum = 0;
    for (std::size_t i = x.size() - tail; i < x.size(); ++i) tail_sum += double(x[i]) * x[i];
    s.rms = std::sqrt(sum / double(x.size())) / 32767.0;
    s.near_full = double(hot) / double(x.size());
    s.crossings = double(cross) / c.seconds();
    // A silent clip has no peak to divide by and reports 0.
    s.tail_rms = s.peak > 0 ? std::sqrt(tail_sum / double(tail)) / s.peak : 0;
    return s;
}

// Each list is synthesized once per test process.
const std::vector<AudioClip>& clips_of(SoundPlayer player) {
    // The first call makes all three lists, whichever player it asks for, and so bears the whole
    // cost. The returned references stay valid for the rest of the process.
    static const std::vector<AudioClip> music = make_music_clips();
    static const std::vector<AudioClip> effect_1 = make_effect_clips_1();
    static const std::vector<AudioClip> effect_2 = make_effect_clips_2();
    switch (player) {
        case SoundPlayer::BGM_Manger: return music;
        case SoundPlayer::EffectSound_1_Manager: return effect_1;
        case SoundPlayer::EffectSound_2_Manager: break;
    }
    return effect_2;
}

struct PlayerCase {
    SoundPlayer player;
    std::size_t count;
    float min_seconds;
    float max_seconds;
    bool loop;
};

// GoogleTest puts this in the test's name, so each result must be unique and made of letters and
// digits.
std::string player_case_name(const testing::TestParamInfo<PlayerCase>& info) {
    switch (info.param.player) {
        case SoundPlayer::BGM_Manger: return "Music";
        case SoundPlayer::EffectSound_1_Manager: return "Effects1";
        case SoundPlayer::EffectSound_2_Manager: break;
    }
    return "Effects2";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlayerCase; without it a failure would print the struct as raw bytes. The 0 is only a filler
// index, as the name depends on the player alone.
void PrintTo(const PlayerCase& p, std::ostream* os) { *os << player_case_name({p, 0}); }

class ClipList : public testing::TestWithParam<PlayerCase> {};

TEST_P(ClipList, EveryIndexHoldsANamedAudibleUnclippedClip) {
    const PlayerCase& p = GetParam();
    const auto& clips = clips_of(p.player);
    ASSERT_EQ(clips.size(), p.count);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& c = clips[i];
        SCOPED_TRACE(c.name);
        // Cues address clips by position, so a clip inserted or moved in a list without its name
        // following fails here.
        EXPECT_EQ(c.name, sound_clip_name(p.player, int(i)));
        ASSERT_FALSE(c.samples.empty());
        EXPECT_GE(c.seconds(), p.min_seconds);
        EXPECT_LE(c.seconds(), p.max_seconds);
        EXPECT_EQ(c.loop, p.loop);
        const Stats s = stats_of(c);
        // The peak must stay strictly below full scale, and under 1% of samples may come near it,
        // which also catches a signal flattened just short of the limit.
        EXPECT_LT(s.peak, 32767);
        EXPECT_LT(s.near_full, 0.01);
        EXPECT_GT(s.rms, 0.03);  // about -30 dBFS: audible over a battle
    }
}

INSTANTIATE_TEST_SUITE_P(Players, ClipList,
                         testing::Values(PlayerCase{SoundPlayer::BGM_Manger, k_music_clip_count, 8.0f, 16.0f, true},
                                         PlayerCase{SoundPlayer::EffectSound_1_Manager, k_effect_1_clip_count, 0.03f,
                                                    3.0f, false},
                                         PlayerCase{SoundPlayer::EffectSound_2_Manager, k_effect_2_clip_count, 0.03f,
                                                    3.0f, false}),
                         player_case_name);

// A note cut off by a too-short clip ends in a click; every effect must have died away.
TEST(Effects, DieAwayBeforeTheirEnd) {
    for (SoundPlayer player : {SoundPlayer::EffectSound_1_Manager, SoundPlayer::EffectSound_2_Manager}) {
        // The limit is relative: a clip peaking at 20000 must have an RMS below 1000 in its last
        // 10 ms.
        for (const AudioClip& c : clips_of(player)) EXPECT_LT(stats_of(c).tail_rms, 0.05) << c.name;
    }
}

TEST(Music, LoopsJoinWithoutAClick) {
    for (const AudioClip& c : clips_of(SoundPlayer::BGM_Manger)) {
        SCOPED_TRACE(c.name);
        const auto& x = c.samples;
        // The loop ends in a breath (its last 5 ms are near silence) before the downbeat...
        const std::size_t w = 220;
        double tail = 0;
        for (std::size_t i = x.size() - w; i < x.size(); ++i) tail += double(x[i]) * x[i];
        EXPECT_LT(std::sqrt(tail / double(w)) / 32767.0, 0.1 * stats_of(c).rms);
        // ...and the step across the seam is no bigger than the steps the music takes anyway.
        std::vector<int> steps;
        for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(int(x[i]) - int(x[i - 1])));
        // Picks the step that 99.9% of the others don't exceed, without a full sort. A 10 s loop
        // has 440999 steps, so index 440558 is taken and the 440 after it, the rarest jumps, can't
        // loosen the limit. Multiplying before dividing keeps the integer index exact.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const int typical_big_step = steps[steps.size() * 999 / 1000];
        // The floor of 64, about 0.2% of full scale, keeps a very smooth loop from failing over an
        // inaudible step.
        EXPECT_LE(std::abs(int(x.front()) - int(x.back())), std::max(64, typical_big_step));
    }
}

TEST(Clips, SynthesisIsDeterministic) {
    // Sizes are compared first, so b is never indexed past its end. Samples must match exactly,
    // with no tolerance.
    const auto same = [](const std::vector<AudioClip>& a, const std::vector<AudioClip>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].samples != b[i].samples) return false;
        }
        return true;
    };
    EXPECT_TRUE(same(make_effect_clips_1(), clips_of(SoundPlayer::EffectSound_1_Manager)));
    EXPECT_TRUE(same(make_effect_clips_2(), clips_of(SoundPlayer::EffectSound_2_Manager)));
    EXPECT_TRUE(same(make_music_clips(), clips_of(SoundPlayer::BGM_Manger)));
}

// Coarse character by the numbers: length and brightness (zero crossings per second).
TEST(Clips, SoundLikeWhatTheyName) {
    constexpr auto fx1 = SoundPlayer::EffectSound_1_Manager;
    constexpr auto fx2 = SoundPlayer::EffectSound_2_Manager;
    // An upper limit of 1e9 crossings means no limit. Tones count double: the coin's 1 and 1.3 kHz
    // give about 2000 and 2600 crossings, inside its 1800 to 3200.
    struct Character {
        SoundPlayer player;
        int index;
        float max_seconds;
        double min_crossings;
        double max_crossings;
    };
    const Character table[] = {
        // A click is short and bright.
        {fx1, int(Effect1Cue::Sound_Click_On), 0.1f, 3000, 1e9},
        // The ability roulette restarts its tick every 0.1 s: it must be over by then.
        {fx1, int(Effect1Cue::Sound_Ability_Loop), 0.1f, 1500, 1e9},
        {fx1, int(Effect1Cue::Sound_TimerTick), 0.1f, 2000, 1e9},
        // The coin: two high tones (near 1 and 1.3 kHz).
        {fx1, int(Effect1Cue::Sound_GetCoin), 0.6f, 1800, 3200},
        // Explosions and blows are low and dark.
        {fx1, int(Effect1Cue::Sound_MeteoExplosion), 3.0f, 0, 1500},
        {fx2, int(Effect2Cue::Sound_Explosion_Land), 1.0f, 0, 400},
        {fx2, int(Effect2Cue::Sound_Player_Hit), 1.0f, 0, 900},
        // Ice glitters.
        {fx2, int(Effect2Cue::Sound_Explosion_Ice), 1.0f, 6000, 1e9},
        {fx2, int(Effect2Cue::Sound_Shoot_Ice), 0.5f, 6000, 1e9},
    };
    for (const Character& ch : table) {
        const AudioClip& c = clips_of(ch.player)[std::size_t(ch.index)];
        const Stats s = stats_of(c);
        EXPECT_LE(c.seconds(), ch.max_seconds) << c.name;
        EXPECT_GE(s.crossings, ch.min_crossings) << c.name;
        EXPECT_LE(s.crossings, ch.max_crossings) << c.name;
    }
    // The rune change glow runs about 1.55 s; its sound spans it.
    EXPECT_NEAR(clips_of(fx1)[std::size_t(Effect1Cue::Sound_RuneGage)].seconds(), 1.55f, 0.2f);
}

TEST(Cues, TableGivesPlayerIndexAndMode) {
    struct Row {
        const char* name;
        SoundPlayer player;
        int clip;
        SoundMode mode;
    };
    // Indexes are written as plain numbers, not taken from the cue enums, so that reordering an
    // enum can't shift both sides of the comparison together.
    const Row rows[] = {
        {"Sound_Click_On", SoundPlayer::EffectSound_1_Manager, 0, SoundMode::main_clip},
        {"Sound_Ability_Result", SoundPlayer::EffectSound_1_Manager, 3, SoundMode::main_clip},
        {"Sound_Box_Ready", SoundPlayer::EffectSound_1_Manager, 4, SoundMode::one_shot},
        {"Sound_DiceMerge", SoundPlayer::EffectSound_1_Manager, 21, SoundMode::one_shot},
        {"Sound_TimerTick", SoundPlayer::EffectSound_1_Manager, 34, SoundMode::one_shot},
        {"Sound_Shoot_poison", SoundPlayer::EffectSound_2_Manager, 5, SoundMode::one_shot},
        {"Sound_DiceChain", SoundPlayer::EffectSound_2_Manager, 26, SoundMode::one_shot},
    };
    for (const Row& r : rows) {
        const auto cue = find_sound_cue(r.name);
        ASSERT_TRUE(cue.has_value()) << r.name;
        EXPECT_EQ(cue->player, r.player) << r.name;
        EXPECT_EQ(cue->clip, r.clip) << r.name;
        EXPECT_EQ(cue->mode, r.mode) << r.name;
    }
    EXPECT_FALSE(find_sound_cue("Sound_Shoot_Poison").has_value());  // names are exact
    EXPECT_EQ(std::count_if(k_sound_cues.begin(), k_sound_cues.end(),
                            [](const SoundCue& c) { return c.mode == SoundMode::main_clip; }),
              4);
}

// ---- The synthesizer's own promises ----

using pk::synth::Mix;
using pk::synth::Note;
using pk::synth::Wave;

TEST(Synth, LoopingMixCarriesATailPastTheEndIntoTheStart) {
    // Starting at 0.9 s, the note lasts 0.2 s of hold plus 0.01 s of release and ends at 1.11 s,
    // which is 0.11 s or 4851 samples beyond a 1 s mix. The 4000 samples checked at the start lie
    // within that tail.
    const Note late{.wave = Wave::sine, .freq = 1000.0f, .hold = 0.2f, .env = {0.001f, 1.0f, 1.0f, 0.01f}};
    Mix loop(1.0f, true);
    Mix once(1.0f, false);
    loop.add(0.9f, late);
    once.add(0.9f, late);
    const auto energy = [](const Mix& m, int from, int to) {
        double e = 0;
        for (int i = from; i < to; ++i) e += double(m.samples()[std::size_t(i)]) * m.samples()[std::size_t(i)];
        return e;
    };
    EXPECT_GT(energy(loop, 0, 4000), 100.0);  // the 0.11 s that passed the end
    EXPECT_EQ(energy(once, 0, 4000), 0.0);
    // Sample 39690 is 0.9 s, where the note begins; up to the end of the mix, looping must make no
    // difference.
    EXPECT_NEAR(energy(loop, 39690, 44100), energy(once, 39690, 44100), 1e-6);
}

TEST(Synth, NotesHaveTheirPitchAndEndSilent) {
    Mix m(0.6f);
    m.add(0.0f, Note{.wave = Wave::sine, .freq = 440.0f, .hold = 0.45f, .env = {0.005f, 1.0f, 1.0f, 0.05f}});
    const AudioClip c = pk::synth::to_clip("a4", m, 0.5f);
    // stats_of averages over the whole 0.6 s clip, silence included. Multiplying by the length
    // gives back the count, about 440, and dividing by the 0.5 s that sound gives 880.
    EXPECT_NEAR(stats_of(c).crossings * c.seconds() / 0.5, 880.0, 10.0);  // over the note's 0.5 s
    EXPECT_NEAR(pk::synth::midi_hz(81), 880.0f, 0.01f);
    EXPECT_EQ(c.samples[std::size_t(0.51 * pk::k_audio_rate)], 0);  // past hold + release
}

TEST(Synth, ToClipScalesThePeakAndKeepsSilenceSilent) {
    Mix loud(0.1f);
    loud.add(0.0f, Note{.wave = Wave::square, .freq = 200.0f, .hold = 0.08f, .gain = 7.0f});
    // The gain of 7 is far above full scale, yet the peak must come out at half of 32767, about
    // 16384, give or take rounding.
    EXPECT_NEAR(stats_of(pk::synth::to_clip("loud", loud, 0.5f, 2.0f)).peak, 16384, 2);

    // An empty mix has a peak of 0, so scaling to a target peak must not divide by it; the clip
    // keeps its 0.1 s length, 4410 samples.
    const AudioClip quiet = pk::synth::to_clip("quiet", Mix(0.1f), 0.5f);
    EXPECT_EQ(quiet.samples.size(), std::size_t(4410));
    EXPECT_TRUE(std::all_of(quiet.samples.begin(), quiet.samples.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace

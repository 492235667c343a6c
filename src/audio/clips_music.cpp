// The music loops.
// - Both are exactly 8 bars with a whole number of samples per beat, so the grid never drifts.
// - Every part rests or dies away just before the end of bar 8 and every note starts from
//   silence, so the loop point sits on (near) zero; the mixes also wrap, so any tail that does
//   cross the end continues at the start instead of being cut.
// - Menu: gentle waltz in F major (music box arpeggio, soft pad, bass, shaker).
//   Battle: driving A minor at 140 bpm (four-on-the-floor, eighth-note saw bass, stabs, lead).
#include <array>
#include <string>

#include "audio/clip_kit.h"
#include "audio/clips.h"
#include "audio/cues.h"

using namespace clip_kit;

namespace {

struct Chord {
    float bass;                 // MIDI note of the bass
    std::array<float, 3> mid;   // MIDI notes of the voicing
};

struct MelodyNote {
    float midi;
    int at;      // in grid units from the loop start
    int length;  // in grid units
};

constexpr int k_bars = 8;

// Plays notes into layers through a cache: a loop repeats the same hits and notes many times,
// and copying a rendered note is far cheaper than synthesizing it again.
class Score {
public:
    void operator()(Mix& layer, float at, const Note& note) { layer.add(at, m_cache.get(note)); }

private:
    pk::synth::NoteCache m_cache;
};

// ---- Menu: 3/4 at 105 bpm, beat = 25200 samples, 13.71 s ----

constexpr float k_menu_beat = 60.0f / 105.0f;
constexpr int k_menu_beats_per_bar = 3;
constexpr float k_menu_bar = k_menu_beat * float(k_menu_beats_per_bar);
constexpr float k_menu_eighth = k_menu_beat / 2.0f;

// F, Dm, Bb, C, F, Am, Bb, C7: the last bar's seventh leans back into the first.
constexpr std::array<Chord, k_bars> k_menu_chords{{
    {41, {57, 60, 65}},
    {38, {57, 62, 65}},
    {46, {58, 62, 65}},
    {48, {55, 60, 64}},
    {41, {57, 60, 65}},
    {45, {57, 60, 64}},
    {46, {58, 62, 65}},
    {48, {55, 58, 64}},
}};

// In eighths (six per bar). The tune rests from bar 8's second beat so its echo can fade.
constexpr std::array<MelodyNote, 23> k_menu_melody{{
    {69, 0, 2},  {72, 2, 2},  {77, 4, 2},                                // F
    {76, 6, 3},  {74, 9, 1},  {69, 10, 2},                               // Dm
    {74, 12, 2}, {77, 14, 2}, {74, 16, 1}, {72, 17, 1},                  // Bb
    {76, 18, 4}, {67, 22, 2},                                            // C
    {69, 24, 2}, {72, 26, 2}, {77, 28, 2},                               // F
    {79, 30, 3}, {77, 33, 1}, {76, 34, 2},                               // Am
    {74, 36, 2}, {77, 38, 1}, {76, 39, 1}, {74, 40, 2},                  // Bb
    {72, 42, 2},                                                         // C
}};

Mix menu_music() {
    const float length = k_menu_bar * float(k_bars);
    Mix master(length, true);
    Score play;

    for (int bar = 0; bar < k_bars; ++bar) {
        const Chord& c = k_menu_chords[std::size_t(bar)];
        const float t = k_menu_bar * float(bar);
        const bool last = bar == k_bars - 1;
        // Pads overlap into the next bar, except the last, which releases before the loop point.
        for (float midi : c.mid) {
            Note n = tone(Wave::triangle, midi_hz(midi), last ? k_menu_bar - 0.5f : k_menu_bar,
                          {0.3f, 1.0f, 1.0f, 0.35f}, 0.2f);
            n.vibrato_hz = 0.7f + 0.1f * (midi - 55.0f);  // slow, uneven drift instead of a detuned copy
            n.vibrato_depth = 0.002f;
            play(master, t, n);
        }
        // Music box: chord tones an octave up, one per eighth, each gone before the next.
        const std::array<float, 6> pattern{c.mid[0], c.mid[1], c.mid[2], c.mid[0] + 12.0f, c.mid[2], c.mid[1]};
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            Note n = chime(midi_hz(pattern[i] + 12.0f), 0.08f, i == 0 ? 0.16f : 0.11f);
            n.hold = 0.16f;
            n.env.release = 0.1f;
            play(master, t + k_menu_eighth * float(i), n);
        }
        play(master, t, tone(Wave::sine, midi_hz(c.bass), k_menu_beat * 1.8f, {0.01f, 0.5f, 0.5f, 0.1f}, 0.3f));
        play(master, t + 2.0f * k_menu_beat,
             tone(Wave::sine, midi_hz(c.bass + 7.0f), k_menu_beat * 0.8f, {0.01f, 0.4f, 0.4f, 0.1f}, 0.2f));

        // Light percussion: a soft kick on the downbeat and a shaker on the eighths.
        play(master, t, kick(0.3f));
        for (int e = 0; e < 6; ++e) {
            Note shaker = hat(0.025f, e % 2 == 1 ? 0.2f : 0.1f);
            shaker.highpass = 6000.0f;
            play(master, t + k_menu_eighth * float(e), shaker);
        }
    }

    Mix lead(length, true);
    for (const MelodyNote& mn : k_menu_melody) {
        Note n = tone(Wave::triangle, midi_hz(mn.midi), k_menu_eighth * float(mn.length) * 0.9f,
                      {0.02f, 0.4f, 0.6f, 0.08f}, 0.35f);
        n.vibrato_hz = 5.0f;
        n.vibrato_depth = 0.004f;
        play(lead, k_menu_eighth * float(mn.at), n);
        n.wave = Wave::sine;
        n.freq *= 2.0f;
        n.gain = 0.06f;
        play(lead, k_menu_eighth * float(mn.at), n);
    }
    lead.echo(k_menu_eighth, 0.3f, 0.3f);
    master.add(lead, 1.0f);
    return master;
}

// ---- Battle: 4/4 at 140 bpm, beat = 18900 samples, 13.71 s ----

constexpr float k_battle_beat = 60.0f / 140.0f;
constexpr float k_battle_bar = k_battle_beat * 4.0f;
constexpr float k_battle_eighth = k_battle_beat / 2.0f;
constexpr float k_battle_16th = k_battle_beat / 4.0f;

// Am, Am, F, G, Am, Am, F, E: the E major turnaround pulls back to Am at the loop point.
constexpr std::array<Chord, k_bars> k_battle_chords{{
    {45, {57, 60, 64}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
    {45, {57, 60, 64}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {40, {56, 59, 64}},
}};

// In sixteenths (sixteen per bar); bars 5-6 repeat bars 1-2.
constexpr std::array<MelodyNote, 14> k_battle_riff{{
    {76, 0, 2}, {81, 2, 2}, {76, 4, 2}, {72, 6, 2}, {74, 8, 2}, {76, 10, 4}, {72, 14, 2},
    {71, 16, 2}, {72, 18, 2}, {69, 20, 4}, {64, 24, 2}, {69, 26, 2}, {72, 28, 2}, {71, 30, 2},
}};
constexpr std::array<MelodyNote, 19> k_battle_answers{{
    {77, 32, 4}, {76, 36, 2}, {72, 38, 2}, {69, 40, 4}, {72, 44, 4},                 // F
    {74, 48, 4}, {71, 52, 2}, {67, 54, 2}, {71, 56, 2}, {74, 58, 2}, {79, 60, 4},    // G
    {77, 96, 2}, {76, 98, 2}, {77, 100, 2}, {81, 102, 2}, {84, 104, 4}, {81, 108, 4}, // F
    {80, 112, 4}, {83, 116, 2},                                                      // E
}};
constexpr std::array<MelodyNote, 2> k_battle_ending{{{80, 118, 2}, {76, 120, 3}}};

void add_lead_note(Score& play, Mix& lead, const MelodyNote& mn, int offset) {
    Note n = tone(Wave::square, midi_hz(mn.midi), k_battle_16th * float(mn.length) * 0.8f, {0.003f, 0.15f, 0.5f, 0.03f},
                  0.26f);
    n.duty = 0.25f;
    n.lowpass = 4000.0f;
    play(lead, k_battle_16th * float(mn.at + offset), n);
}

Mix battle_music() {
    const float length = k_battle_bar * float(k_bars);
    Mix master(length, true);
    Score play;

    for (int bar = 0; bar < k_bars; ++bar) {
        const Chord& c = k_battle_chords[std::size_t(bar)];
        const float t = k_battle_bar * float(bar);
        const bool last = bar == k_bars - 1;
        for (int e = 0; e < 8; ++e) {
            if (last && e == 7) break;  // a breath before the loop point
            Note bass = tone(Wave::saw, midi_hz(c.bass + (e % 4 == 3 ? 12.0f : 0.0f)), 0.15f,
                             {0.003f, 0.08f, 0.4f, 0.03f}, 0.45f);
            bass.lowpass = 700.0f;
            play(master, t + k_battle_eighth * float(e), bass);
        }
        for (int beat = 0; beat < 4; ++beat) {
            for (float midi : c.mid) {
                Note stab = tone(Wave::square, midi_hz(midi), 0.07f, {0.002f, 0.05f, 0.3f, 0.03f}, 0.12f);
                stab.lowpass = 2500.0f;
                play(master, t + k_battle_beat * (float(beat) + 0.5f), stab);
            }
        }

        // Drums: kick on every beat, snare on 2 and 4, eighth hats; bar 8 ends on a snare fill.
        for (int beat = 0; beat < 4; ++beat) {
            if (last && beat == 3) break;
            const float at = t + k_battle_beat * float(beat);
            play(master, at, kick(0.75f));
            if (beat % 2 == 1) {
                play(master, at, snare_tone(0.3f));
                play(master, at, snare_noise(0.6f));
            }
        }
        for (int e = 0; e < 8; ++e) {
            Note n = hat(0.02f, e % 2 == 1 ? 0.25f : 0.15f);
            n.highpass = 7000.0f;
            play(master, t + k_battle_eighth * float(e), n);
        }
        if (last) {
            for (int s = 12; s < 15; ++s) {
                const float at = t + k_battle_16th * float(s);
                play(master, at, snare_tone(0.2f + 0.05f * float(s - 12)));
                Note n = snare_noise(0.4f + 0.1f * float(s - 12));
                n.hold = 0.06f;
                play(master, at, n);
            }
        }
    }

    Mix lead(length, true);
    for (int offset : {0, 64}) {
        for (const MelodyNote& mn : k_battle_riff) add_lead_note(play, lead, mn, offset);
    }
    for (const MelodyNote& mn : k_battle_answers) add_lead_note(play, lead, mn, 0);
    for (const MelodyNote& mn : k_battle_ending) add_lead_note(play, lead, mn, 0);
    lead.echo(k_battle_16th * 3.0f, 0.25f, 0.25f);
    master.add(lead, 1.0f);
    return master;
}

}  // namespace

std::vector<pk::AudioClip> make_music_clips() {
    std::vector<pk::AudioClip> clips(k_music_clip_count);
    clips[std::size_t(MusicClip::menu)] = pk::synth::to_clip(
        std::string(sound_clip_name(SoundPlayer::BGM_Manger, int(MusicClip::menu))), menu_music(), 0.6f, 1.0f);
    clips[std::size_t(MusicClip::battle)] = pk::synth::to_clip(
        std::string(sound_clip_name(SoundPlayer::BGM_Manger, int(MusicClip::battle))), battle_music(), 0.65f, 1.2f);
    return clips;
}

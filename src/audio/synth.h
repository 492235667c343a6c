#pragma once
// A small offline synthesizer: every clip of the game is rendered from these parts at start-up.
// - A Mix is a float buffer at k_audio_rate; notes are mixed into it, filters run over it in
//   place, and to_clip() soft-clips, normalises and converts it to 16-bit.
// - A looping Mix wraps: a note that runs past the end continues at the start, and filters
//   and echoes run as if the loop had already been playing, so the seam is inaudible.
// - Deterministic: noise comes from a private xorshift generator with a seed per Mix, never
//   from the game's random source, so clips are identical on every run.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio_clip.h"

namespace pk::synth {

using Buffer = std::vector<float>;

enum class Wave { sine, square, saw, triangle, noise };

// Times in seconds. The decay is a time constant (the level falls towards `sustain` by e per
// `decay`); the release falls to exactly 0 so every note ends silent.
struct Adsr {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.02f;
    bool operator==(const Adsr&) const = default;
};

struct Note {
    Wave wave = Wave::sine;
    float freq = 440.0f;      // Hz; for noise, the rate of new random values (0 = white)
    float freq_end = 0.0f;    // exponential sweep target; 0 keeps the pitch
    float sweep = 0.0f;       // sweep length in seconds; 0 = the whole note
    float hold = 0.1f;        // seconds before the release starts
    Adsr env;
    float gain = 1.0f;
    float duty = 0.5f;        // square waves only
    float fm_ratio = 0.0f;    // modulator frequency / carrier frequency; 0 = no FM
    float fm_index = 0.0f;    // phase-modulation depth in radians at the note's start
    float fm_decay = 0.0f;    // the depth falls by e per 1/fm_decay seconds
    float vibrato_hz = 0.0f;
    float vibrato_depth = 0.0f;  // fraction of the frequency (0.01 = about a sixth of a semitone)
    float lowpass = 0.0f;        // one-pole filters of the note itself, Hz; 0 = off
    float highpass = 0.0f;

    float seconds() const { return hold + env.release; }
    bool operator==(const Note&) const = default;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midi_hz(float midi);

// xorshift32: tiny, portable, and good enough for noise and scattered timings.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed != 0 ? seed : 0x6d2b79f5u) {}
    uint32_t next_u32();
    float bipolar() { return float(next_u32() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
    float unit() { return float(next_u32() >> 8) * (1.0f / 16777216.0f); }             // [0, 1)

private:
    uint32_t m_state;
};

// Renders one note on its own, `note.seconds()` long (into `out`, reusing its storage).
void render(const Note& note, Noise& noise, Buffer& out);
Buffer render(const Note& note, Noise& noise);

// Renders each distinct note once: music repeats the same drum hits and notes hundreds of
// times, and mixing a stored copy costs a fraction of synthesizing it again. Repeated noise
// notes therefore repeat the same noise, as a drum machine's samples do.
class NoteCache {
public:
    explicit NoteCache(uint32_t seed = 0x51ed270bu) : m_noise(seed) {}
    const Buffer& get(const Note& note);  // stays valid as long as the cache

private:
    std::deque<std::pair<Note, Buffer>> m_entries;
    Noise m_noise;
};

class Mix {
public:
    explicit Mix(float seconds, bool loop = false, uint32_t seed = 0x2545f491u);

    // Mixes a note starting `at` seconds in; what falls outside the buffer is dropped, or
    // wrapped to the start when the mix loops.
    void add(float at, const Note& note);
    // Mixes an already rendered sound the same way.
    void add(float at, const Buffer& sound, float gain = 1.0f);
    // Mixes another layer of the same length in (the layer's own filters already applied).
    void add(const Mix& layer, float gain = 1.0f);

    void lowpass(float hz);
    void highpass(float hz);
    // One-pole low-pass whose cutoff moves exponentially from `from_hz` to `to_hz` over the mix.
    void lowpass_sweep(float from_hz, float to_hz);
    // Resonant band-pass (state-variable) swept exponentially; q around 1 (broad) to 8 (whistly).
    void bandpass_sweep(float from_hz, float to_hz, float q);
    // Feedback echo: adds `wet` times the delayed signal, each repeat `feedback` times quieter.
    void echo(float delay, float feedback, float wet);

    bool loops() const { return m_loop; }
    float seconds() const { return float(m_samples.size()) / float(k_audio_rate); }
    const Buffer& samples() const { return m_samples; }

private:
    std::size_t warm_from() const;

    Buffer m_samples;
    Buffer m_scratch;  // the note being mixed in, kept to avoid an allocation per note
    bool m_loop;
    Noise m_noise;
};

// Soft-clips the mix (`drive` 0.5 is nearly clean, 2 audibly saturated), scales its peak to
// `peak` of full scale and converts it. One-shots get a 3 ms fade at the end so a cut tail
// cannot click; loops are left untouched so their seam stays continuous.
AudioClip to_clip(std::string name, const Mix& mix, float peak = 0.7f, float drive = 0.8f);

}  // namespace pk::synth

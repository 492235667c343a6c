#pragma once
// Building blocks shared by the clip builders: the few recurring note shapes (blips, chimes,
// bells, noise bursts, drum hits) so each clip reads as a short recipe.
#include <initializer_list>

#include "audio/synth.h"

namespace clip_kit {

using pk::synth::Adsr;
using pk::synth::midi_hz;
using pk::synth::Mix;
using pk::synth::Note;
using pk::synth::Wave;

// A struck tone that dies away by itself: `decay` is its time constant.
inline Note blip(Wave wave, float hz, float decay, float gain) {
    // Four time constants (down to 2 %), then a release as long as one.
    return Note{.wave = wave, .freq = hz, .hold = decay * 4.0f, .env = {0.001f, decay, 0.0f, decay}, .gain = gain};
}

// A tone that glides from `from_hz` to `to_hz` over `glide` seconds while it decays.
inline Note glide(Wave wave, float from_hz, float to_hz, float glide_s, float decay, float gain) {
    Note n = blip(wave, from_hz, decay, gain);
    n.freq_end = to_hz;
    n.sweep = glide_s;
    return n;
}

// A harmonic chime (FM with a 2:1 modulator whose brightness fades faster than the tone).
inline Note chime(float hz, float decay, float gain) {
    Note n = blip(Wave::sine, hz, decay, gain);
    n.fm_ratio = 2.0f;
    n.fm_index = 1.6f;
    n.fm_decay = 4.0f / decay;
    return n;
}

// A metallic bell: an inharmonic modulator ratio gives the clangy partials of struck metal.
inline Note bell(float hz, float decay, float gain, float ratio = 1.41f) {
    Note n = blip(Wave::sine, hz, decay, gain);
    n.fm_ratio = ratio;
    n.fm_index = 3.0f;
    n.fm_decay = 2.0f / decay;
    return n;
}

// Noise with a free envelope; `rate` below about 20 kHz gives darker, grainier noise.
inline Note noise(float hold, Adsr env, float gain, float rate = 0.0f) {
    return Note{.wave = Wave::noise, .freq = rate, .hold = hold, .env = env, .gain = gain};
}

// A sustained tone with a free envelope.
inline Note tone(Wave wave, float hz, float hold, Adsr env, float gain) {
    return Note{.wave = wave, .freq = hz, .hold = hold, .env = env, .gain = gain};
}

// The same note at each pitch in turn, `step` seconds apart.
inline void arpeggio(Mix& mix, float at, std::initializer_list<float> midis, float step, Note base) {
    for (float m : midis) {
        base.freq = midi_hz(m);
        mix.add(at, base);
        at += step;
    }
}

// Drum hits: a kick is a sine diving in pitch, a snare a tone plus high-passed noise, a hat a
// very short noise burst (callers high-pass it to taste).
inline Note kick(float gain) {
    Note n = glide(Wave::sine, 150.0f, 48.0f, 0.09f, 0.12f, gain);
    n.hold = 0.42f;  // by then the thump has died to a few percent
    n.env.release = 0.08f;
    return n;
}
inline Note snare_tone(float gain) { return glide(Wave::triangle, 240.0f, 170.0f, 0.05f, 0.05f, gain); }
inline Note snare_noise(float gain) {
    Note n = noise(0.16f, {0.001f, 0.045f, 0.0f, 0.03f}, gain);
    n.highpass = 1200.0f;
    return n;
}
inline Note hat(float decay, float gain) { return noise(decay * 4.0f, {0.0005f, decay, 0.0f, decay}, gain); }

}  // namespace clip_kit

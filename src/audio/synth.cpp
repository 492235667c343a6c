#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pk::synth {
namespace {

constexpr float k_rate = float(k_audio_rate);
constexpr float k_inv_rate = 1.0f / k_rate;  // multiplying by it is much cheaper than dividing
constexpr float k_two_pi = 2.0f * std::numbers::pi_v<float>;

// Phases are 32-bit fixed point (a full cycle = 2^32): they wrap by themselves and their top
// bits index the sine table directly, so the loop-carried work is integer adds.
constexpr float k_cycle = 4294967296.0f;
constexpr float k_inv_cycle = 1.0f / k_cycle;

uint32_t phase_step(float cycles) { return uint32_t(int64_t(cycles * k_cycle)); }

// A 2^16-entry sine table read without interpolation: its error (below 1e-4, about -80 dB)
// is lost under the mix, at a fraction of the cost of std::sin.
constexpr int k_sine_bits = 16;

// Never destroyed: a player who quits during the first seconds leaves the synthesis workers
// running through the exit, and they must not read a table the exit has freed.
const std::vector<float>& sine_table() {
    static const std::vector<float>* table = [] {
        auto* made = new std::vector<float>(std::size_t(1) << k_sine_bits);
        std::vector<float>& t = *made;
        // Rotating a unit vector step by step: cheaper than a std::sin per entry and exact
        // to about 1e-11 over the whole table.
        const double step = 2.0 * std::numbers::pi / double(t.size());
        const double cs = std::cos(step);
        const double sn = std::sin(step);
        double c = 1.0;
        double si = 0.0;
        for (float& v : t) {
            v = float(si);
            const double next_c = c * cs - si * sn;
            si = si * cs + c * sn;
            c = next_c;
        }
        return made;
    }();
    return *table;
}

float sine_at(const float* table, uint32_t phase) { return table[phase >> (32 - k_sine_bits)]; }

// Band-limited step correction: removes most of the aliasing of naive saw and square edges.
float poly_blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A Pade approximation of tanh, exact at +-3 where it reaches +-1. Written without branches so
// the loop over every output sample vectorises.
float soft_clip(float x) {
    x = x > 3.0f ? 3.0f : (x < -3.0f ? -3.0f : x);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

int to_samples(float seconds) { return std::max(0, int(std::lround(seconds * k_rate))); }

// One-pole coefficient from the bilinear-style approximation w / (1 + w): avoids an exp per
// sample in sweeps and stays stable at any cutoff.
float one_pole(float hz) {
    const float w = k_two_pi * std::max(hz, 1.0f) / k_rate;
    return w / (1.0f + w);
}

// The one-pole filters, continuing from the state `y` (the low-passed signal).
void lowpass_run(float* x, std::size_t n, float a, float& y) {
    for (std::size_t i = 0; i < n; ++i) {
        y += a * (x[i] - y);
        x[i] = y;
    }
}

void highpass_run(float* x, std::size_t n, float a, float& low) {
    for (std::size_t i = 0; i < n; ++i) {
        low += a * (x[i] - low);
        x[i] -= low;
    }
}

}  // namespace

float midi_hz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

uint32_t Noise::next_u32() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

Mix::Mix(float seconds, bool loop, uint32_t seed)
    : m_samples(std::size_t(to_samples(seconds)), 0.0f), m_loop(loop), m_noise(seed) {}

namespace {

// The oscillator loop, specialised per wave and per modulation so the per-sample work has no
// branches on the note's settings.
template <Wave W, bool Fm, bool Vibrato>
void render_into(const Note& note, Noise& noise, float* out, int total) {
    const float* table = sine_table().data();
    const int attack_n = std::max(1, to_samples(note.env.attack));
    const int hold_n = std::min(total, to_samples(note.hold));
    const int release_n = std::max(1, total - hold_n);
    const float decay_k = std::exp(-1.0f / (std::max(note.env.decay, 1e-4f) * k_rate));
    const float sustain = note.env.sustain;
    const float inv_attack = 1.0f / float(attack_n);
    const float inv_release = 1.0f / float(release_n);

    const int sweep_n = std::max(1, note.sweep > 0.0f ? to_samples(note.sweep) : total);
    const float sweep_k = note.freq_end > 0.0f && note.freq > 0.0f
                              ? std::pow(note.freq_end / note.freq, 1.0f / float(sweep_n))
                              : 1.0f;
    const float fm_k = std::exp(-note.fm_decay / k_rate);
    const uint32_t vib_step = phase_step(note.vibrato_hz * k_inv_rate);
    const bool white = note.freq <= 0.0f || note.freq >= k_rate * 0.5f;
    // Radians of modulation to fixed-point cycles.
    const float fm_scale = k_cycle / k_two_pi;

    float freq = note.freq;
    uint32_t phase = 0;
    uint32_t mod_phase = 0;
    uint32_t vib_phase = 0;
    float fm_depth = note.fm_index;
    float decay = 1.0f;       // the decaying part of the envelope, 1 -> 0
    float held_level = 0.0f;  // level when the release began
    float noise_a = 0.0f;
    float noise_b = noise.bipolar();

    for (int i = 0; i < total; ++i) {
        // Envelope: linear attack overlapping an exponential decay, then a quadratic release.
        float level;
        if (i < hold_n) {
            level = sustain + (1.0f - sustain) * decay;
            if (i < attack_n) level *= float(i) * inv_attack;
            decay *= decay_k;
            held_level = level;
        } else {
            const float r = 1.0f - float(i - hold_n) * inv_release;
            level = held_level * r * r;
        }

        float f = freq;
        if constexpr (Vibrato) {
            f *= 1.0f + note.vibrato_depth * sine_at(table, vib_phase);
            vib_phase += vib_step;
        }
        const float dt = std::min(f * k_inv_rate, 0.5f);
        const uint32_t step = phase_step(dt);

        uint32_t pu = phase;
        if constexpr (Fm) {
            // The offset wraps like any phase, so deep modulation needs no range checks.
            pu += uint32_t(int64_t(fm_depth * fm_scale * sine_at(table, mod_phase)));
            mod_phase += phase_step(dt * note.fm_ratio);
            fm_depth *= fm_k;
        }
        const float p = float(pu) * k_inv_cycle;  // [0, 1)

        float v;
        if constexpr (W == Wave::sine) {
            v = sine_at(table, pu);
        } else if constexpr (W == Wave::square) {
            // Less the pulse's mean (2 duty - 1), so narrow pulses add no DC offset.
            v = (p < note.duty ? 1.0f : -1.0f) + poly_blep(p, dt) -
                poly_blep(p < note.duty ? p + 1.0f - note.duty : p - note.duty, dt) -
                (2.0f * note.duty - 1.0f);
        } else if constexpr (W == Wave::saw) {
            v = 2.0f * p - 1.0f - poly_blep(p, dt);
        } else if constexpr (W == Wave::triangle) {
            const float q = p < 0.75f ? p + 0.25f : p - 0.75f;  // starts at 0, rising
            v = 1.0f - 4.0f * std::abs(q - 0.5f);
        } else if (white) {
            v = noise.bipolar();
        } else {
            // Value noise: random points at `f` per second joined by straight lines, so a low
            // rate rumbles and a high one hisses.
            v = noise_a + (noise_b - noise_a) * p;
            if (phase + step < phase) {  // the phase wraps: move on to the next random point
                noise_a = noise_b;
                noise_b = noise.bipolar();
            }
        }
        phase += step;
        if (i < sweep_n) freq *= sweep_k;

        out[i] = v * level * note.gain;
    }
}

template <Wave W>
void render_wave(const Note& note, Noise& noise, float* out, int total) {
    const bool fm = note.fm_ratio > 0.0f && note.fm_index > 0.0f;
    const bool vibrato = note.vibrato_depth > 0.0f && note.vibrato_hz > 0.0f;
    if (fm && vibrato) return render_into<W, true, true>(note, noise, out, total);
    if (fm) return render_into<W, true, false>(note, noise, out, total);
    if (vibrato) return render_into<W, false, true>(note, noise, out, total);
    render_into<W, false, false>(note, noise, out, total);
}

}  // namespace

void render(const Note& note, Noise& noise, Buffer& out) {
    out.resize(std::size_t(to_samples(note.seconds())));  // every sample is written below
    const int total = int(out.size());
    switch (note.wave) {
        case Wave::sine: render_wave<Wave::sine>(note, noise, out.data(), total); break;
        case Wave::square: render_wave<Wave::square>(note, noise, out.data(), total); break;
        case Wave::saw: render_wave<Wave::saw>(note, noise, out.data(), total); break;
        case Wave::triangle: render_wave<Wave::triangle>(note, noise, out.data(), total); break;
        case Wave::noise: render_wave<Wave::noise>(note, noise, out.data(), total); break;
    }
    if (note.lowpass > 0.0f) {
        float y = 0.0f;
        lowpass_run(out.data(), out.size(), one_pole(note.lowpass), y);
    }
    if (note.highpass > 0.0f) {
        float low = 0.0f;
        highpass_run(out.data(), out.size(), one_pole(note.highpass), low);
    }
}

Buffer render(const Note& note, Noise& noise) {
    Buffer out;
    render(note, noise, out);
    return out;
}

void Mix::add(float at, const Note& note) {
    if (m_samples.empty()) return;
    render(note, m_noise, m_scratch);
    add(at, m_scratch);
}

void Mix::add(float at, const Buffer& sound, float gain) {
    const long size = long(m_samples.size());
    const long total = long(sound.size());
    if (size == 0 || total == 0) return;
    long start = std::lround(at * k_rate);
    long from = 0;  // first sample of `sound` to mix
    if (m_loop) {
        start %= size;
        if (start < 0) start += size;
    } else if (start < 0) {
        from = -start;
        start = 0;
    }
    // Mixed in straight runs; a loop wraps what passes its end back to the start, a one-shot
    // drops it.
    while (from < total && start < size) {
        const long run = std::min(total - from, size - start);
        float* dst = m_samples.data() + start;
        const float* src = sound.data() + from;
        for (long i = 0; i < run; ++i) dst[i] += src[i] * gain;
        if (!m_loop) break;
        from += run;
        start = 0;
    }
}

const Buffer& NoteCache::get(const Note& note) {
    for (const auto& [key, sound] : m_entries) {
        if (key == note) return sound;
    }
    m_entries.emplace_back(note, render(note, m_noise));
    return m_entries.back().second;
}

void Mix::add(const Mix& layer, float gain) {
    const std::size_t n = std::min(m_samples.size(), layer.m_samples.size());
    for (std::size_t i = 0; i < n; ++i) m_samples[i] += layer.m_samples[i] * gain;
}

// On a loop, each filter first runs over the loop's last quarter second without writing, so
// its state starts as if the previous repeat had just played (every filter here settles well
// within that time).
std::size_t Mix::warm_from() const {
    constexpr std::size_t k_warm = std::size_t(k_audio_rate / 4);
    const std::size_t n = m_samples.size();
    return m_loop ? n - std::min(n, k_warm) : n;
}

void Mix::lowpass(float hz) {
    const float a = one_pole(hz);
    float y = 0.0f;
    for (std::size_t i = warm_from(); i < m_samples.size(); ++i) y += a * (m_samples[i] - y);
    lowpass_run(m_samples.data(), m_samples.size(), a, y);
}

void Mix::highpass(float hz) {
    const float a = one_pole(hz);
    float low = 0.0f;
    for (std::size_t i = warm_from(); i < m_samples.size(); ++i) low += a * (m_samples[i] - low);
    highpass_run(m_samples.data(), m_samples.size(), a, low);
}

void Mix::lowpass_sweep(float from_hz, float to_hz) {
    const std::size_t n = m_samples.size();
    if (n == 0) return;
    from_hz = std::max(from_hz, 1.0f);
    const float k = std::pow(std::max(to_hz, 1.0f) / from_hz, 1.0f / float(n));
    float y = 0.0f;
    const std::size_t warm = warm_from();
    float hz = from_hz * std::pow(k, float(warm));
    for (std::size_t i = warm; i < n; ++i, hz *= k) y += one_pole(hz) * (m_samples[i] - y);
    hz = from_hz;
    for (float& x : m_samples) {
        y += one_pole(hz) * (x - y);
        hz *= k;
        x = y;
    }
}

void Mix::bandpass_sweep(float from_hz, float to_hz, float q) {
    const std::size_t n = m_samples.size();
    if (n == 0) return;
    // The state-variable filter stays stable while its coefficient is below about 1.
    constexpr float k_max_hz = 6000.0f;
    from_hz = std::max(from_hz, 1.0f);
    const float k = std::pow(std::max(to_hz, 1.0f) / from_hz, 1.0f / float(n));
    const float damp = 1.0f / std::max(q, 0.5f);
    const float* table = sine_table().data();
    float low = 0.0f;
    float band = 0.0f;
    auto step = [&](float x, float hz) {
        const float f = 2.0f * sine_at(table, phase_step(std::min(hz, k_max_hz) / (2.0f * k_rate)));
        low += f * band;
        const float high = x - low - damp * band;
        band += f * high;
        return band * damp;  // unity gain at the centre frequency
    };
    const std::size_t warm = warm_from();
    float hz = from_hz * std::pow(k, float(warm));
    for (std::size_t i = warm; i < n; ++i, hz *= k) step(m_samples[i], hz);
    hz = from_hz;
    for (float& x : m_samples) {
        x = step(x, hz);
        hz *= k;
    }
}

void Mix::echo(float delay, float feedback, float wet) {
    const int n = int(m_samples.size());
    const int d = std::clamp(to_samples(delay), 1, std::max(1, n - 1));
    if (n < 2) return;
    Buffer repeats(m_samples.size(), 0.0f);
    // On a loop a first pass computes the repeats of the loop's end, which the second carries
    // into its start; later repeats are quieter than the 16-bit floor.
    float* r = repeats.data();
    const float* x = m_samples.data();
    for (int pass = m_loop ? 0 : 1; pass < 2; ++pass) {
        if (m_loop) {
            for (int i = 0; i < d; ++i) r[i] = x[i - d + n] + feedback * r[i - d + n];
        }
        for (int i = d; i < n; ++i) r[i] = x[i - d] + feedback * r[i - d];
    }
    for (int i = 0; i < n; ++i) m_samples[std::size_t(i)] += wet * r[i];
}

AudioClip to_clip(std::string name, const Mix& mix, float peak, float drive) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.loop = mix.loops();
    const Buffer& in = mix.samples();
    const std::size_t n = in.size();
    clip.samples.assign(n, 0);

    float in_peak = 0.0f;
    for (float x : in) {
        const float a = std::abs(x);
        in_peak = a > in_peak ? a : in_peak;
    }
    if (in_peak <= 0.0f) return clip;

    // Scale so the loudest sample lands exactly on `peak` after the soft clip.
    const float pre = drive / in_peak;
    const float post = std::clamp(peak, 0.0f, 1.0f) * 32767.0f / soft_clip(drive);
    for (std::size_t i = 0; i < n; ++i) {
        const float y = soft_clip(in[i] * pre) * post;
        clip.samples[i] = int16_t(y + (y >= 0.0f ? 0.5f : -0.5f));  // |y| <= 32767: fits
    }
    const std::size_t fade_n = mix.loops() ? 0 : std::min(n, std::size_t(to_samples(0.003f)));
    for (std::size_t i = n - fade_n; i < n; ++i) {
        clip.samples[i] = int16_t(std::lround(float(clip.samples[i]) * float(n - 1 - i) / float(fade_n)));
    }
    return clip;
}

}  // namespace pk::synth

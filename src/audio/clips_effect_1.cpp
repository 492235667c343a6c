// Interface, reward and battle-flow sounds. Menu sounds stay short and bright so repeated
// presses never smear; rewards climb in richness with the grade they announce.
#include <array>
#include <string>

#include "audio/clip_kit.h"
#include "audio/clips.h"
#include "audio/cues.h"

using namespace clip_kit;

namespace {

// A dry button tick: a bright sine blip on a tiny high-passed noise transient.
Mix click_on() {
    Mix m(0.06f);
    m.add(0.0f, glide(Wave::sine, 3000.0f, 2000.0f, 0.02f, 0.012f, 1.0f));
    m.add(0.0f, blip(Wave::triangle, 6000.0f, 0.006f, 0.3f));
    Mix tick(0.06f, false, 11);
    tick.add(0.0f, noise(0.003f, {0.0005f, 0.002f, 0.0f, 0.002f}, 1.0f));
    tick.highpass(3000.0f);
    m.add(tick, 0.6f);
    return m;
}

// Unfolding paper, then two rising chime notes.
Mix map_bttn() {
    Mix m(0.75f);
    Mix paper(0.75f, false, 12);
    paper.add(0.0f, noise(0.12f, {0.04f, 0.1f, 0.2f, 0.1f}, 1.0f));
    paper.bandpass_sweep(700.0f, 2800.0f, 1.5f);
    m.add(paper, 0.6f);
    m.add(0.06f, chime(midi_hz(79), 0.12f, 0.5f));
    m.add(0.17f, chime(midi_hz(86), 0.18f, 0.5f));
    return m;
}

// One roulette tick; the pick restarts it every 0.1 s, so it must be over well before that.
Mix ability_loop() {
    Mix m(0.09f);
    m.add(0.0f, glide(Wave::sine, 1250.0f, 1400.0f, 0.02f, 0.018f, 1.0f));
    m.add(0.0f, blip(Wave::triangle, 2600.0f, 0.008f, 0.35f));
    return m;
}

// "Ta-da": a quick major arpeggio landing on a held chord with chimes on top.
Mix ability_result() {
    Mix m(1.2f);
    Mix brass(1.2f);
    Note n = tone(Wave::square, 0.0f, 0.06f, {0.004f, 0.08f, 0.5f, 0.05f}, 0.25f);
    n.duty = 0.25f;
    arpeggio(brass, 0.0f, {72, 76, 79}, 0.06f, n);
    n.hold = 0.55f;
    n.env = {0.006f, 0.25f, 0.4f, 0.35f};
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
        n.freq = midi_hz(midi);
        brass.add(0.18f, n);
    }
    brass.lowpass(3500.0f);
    m.add(brass, 1.0f);
    m.add(0.18f, chime(midi_hz(96), 0.25f, 0.3f));
    m.add(0.24f, chime(midi_hz(100), 0.25f, 0.2f));
    return m;
}

// Anticipation: a rising, brightening swell with sparkles growing denser.
Mix box_ready() {
    Mix m(1.0f);
    Mix swell(1.0f);
    Note saw = tone(Wave::saw, 180.0f, 0.85f, {0.7f, 1.0f, 1.0f, 0.12f}, 0.5f);
    saw.freq_end = 720.0f;
    saw.vibrato_hz = 6.0f;
    saw.vibrato_depth = 0.01f;
    swell.add(0.0f, saw);
    saw.freq = 181.5f;
    saw.freq_end = 726.0f;
    swell.add(0.0f, saw);
    swell.lowpass_sweep(300.0f, 4000.0f);
    m.add(swell, 1.0f);
    pk::synth::Noise rng(41);
    for (float t = 0.15f; t < 0.9f; t += 0.09f - 0.06f * t) {
        m.add(t, blip(Wave::sine, 2500.0f + 2500.0f * rng.unit(), 0.03f, 0.08f + 0.15f * t));
    }
    return m;
}

// A card flicked over: a short band-passed noise flick on a soft thump.
Mix box_open() {
    Mix m(0.15f);
    Mix flick(0.15f, false, 13);
    flick.add(0.0f, noise(0.05f, {0.002f, 0.025f, 0.0f, 0.03f}, 1.0f));
    flick.bandpass_sweep(3000.0f, 1500.0f, 1.2f);
    m.add(flick, 1.0f);
    m.add(0.0f, blip(Wave::sine, 220.0f, 0.015f, 0.15f));
    return m;
}

// The box bursts: a noise blast darkening fast, a bright chord shimmer and sparkles.
Mix box_open_effect() {
    Mix m(1.3f);
    Mix burst(1.3f, false, 14);
    burst.add(0.0f, noise(0.6f, {0.002f, 0.15f, 0.0f, 0.2f}, 1.0f));
    burst.lowpass_sweep(8000.0f, 500.0f);
    m.add(burst, 0.7f);
    for (float midi : {84.0f, 88.0f, 91.0f, 95.0f}) m.add(0.02f, chime(midi_hz(midi), 0.3f, 0.18f));
    pk::synth::Noise rng(42);
    for (int i = 0; i < 10; ++i) {
        m.add(0.05f + 0.08f * float(i), blip(Wave::sine, 3000.0f + 3000.0f * rng.unit(), 0.03f, 0.12f));
    }
    return m;
}

// A wooden box rattling: a handful of uneven knocks.
Mix box_shake() {
    Mix m(0.45f);
    Mix wood(0.45f, false, 15);
    const std::array<float, 6> times{0.0f, 0.055f, 0.12f, 0.17f, 0.24f, 0.3f};
    pk::synth::Noise rng(43);
    for (float t : times) {
        const float g = 1.0f - 1.8f * t;
        m.add(t, blip(Wave::sine, 320.0f + 80.0f * rng.unit(), 0.022f, 0.7f * g));
        m.add(t, blip(Wave::triangle, 760.0f + 120.0f * rng.unit(), 0.012f, 0.4f * g));
        wood.add(t, noise(0.006f, {0.0005f, 0.004f, 0.0f, 0.004f}, g));
    }
    wood.lowpass(3000.0f);
    m.add(wood, 0.8f);
    return m;
}

// Grade fanfares: normal a single ding, epic two notes, legend a brassy arpeggio, mystic an
// otherworldly whole-tone cascade of bells.
Mix normal_rune() {
    Mix m(0.6f);
    m.add(0.0f, chime(midi_hz(88), 0.12f, 0.8f));
    m.add(0.0f, blip(Wave::sine, midi_hz(100), 0.06f, 0.2f));
    return m;
}

Mix epic_rune() {
    Mix m(0.9f);
    m.add(0.0f, chime(midi_hz(84), 0.12f, 0.6f));
    m.add(0.12f, chime(midi_hz(91), 0.16f, 0.7f));
    Mix air(0.9f, false, 16);
    air.add(0.1f, noise(0.3f, {0.1f, 0.2f, 0.0f, 0.2f}, 1.0f));
    air.highpass(6000.0f);
    m.add(air, 0.15f);
    return m;
}

Mix legend_rune() {
    Mix m(1.4f);
    Mix brass(1.4f);
    Note n = tone(Wave::saw, 0.0f, 0.09f, {0.01f, 0.1f, 0.6f, 0.05f}, 0.3f);
    arpeggio(brass, 0.0f, {67, 72, 76}, 0.09f, n);
    n.hold = 0.7f;
    n.env = {0.01f, 0.3f, 0.5f, 0.4f};
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
        n.freq = midi_hz(midi);
        brass.add(0.27f, n);
        n.freq *= 1.004f;
        brass.add(0.27f, n);
    }
    brass.lowpass(3000.0f);
    m.add(brass, 1.0f);
    m.add(0.27f, chime(midi_hz(96), 0.3f, 0.35f));
    m.add(0.36f, chime(midi_hz(103), 0.3f, 0.25f));
    return m;
}

Mix mystic_rune() {
    Mix m(1.8f);
    Note b = bell(0.0f, 0.25f, 0.4f, 3.5f);
    b.vibrato_hz = 5.0f;
    b.vibrato_depth = 0.006f;
    arpeggio(m, 0.0f, {84, 86, 88, 90, 92, 94, 96}, 0.07f, b);
    Note pad = tone(Wave::sine, midi_hz(60), 1.0f, {0.4f, 1.0f, 1.0f, 0.5f}, 0.35f);
    pad.vibrato_hz = 0.8f;
    pad.vibrato_depth = 0.01f;
    m.add(0.0f, pad);
    pad.freq = midi_hz(66);
    m.add(0.0f, pad);
    m.echo(0.13f, 0.4f, 0.4f);
    return m;
}

// A quick paper swish.
Mix card_move() {
    Mix m(0.25f, false, 17);
    m.add(0.0f, noise(0.08f, {0.05f, 0.1f, 0.3f, 0.12f}, 1.0f));
    m.bandpass_sweep(900.0f, 4000.0f, 2.0f);
    return m;
}

// A mouth-pop: a sine whose pitch jumps up as it dies.
Mix pop_on() {
    Mix m(0.1f);
    m.add(0.0f, glide(Wave::sine, 300.0f, 900.0f, 0.04f, 0.025f, 1.0f));
    m.add(0.0f, glide(Wave::sine, 600.0f, 1800.0f, 0.04f, 0.012f, 0.25f));
    return m;
}

// A metallic clink of the rune snapping into its slot.
Mix rune_euip() {
    Mix m(0.3f);
    m.add(0.0f, bell(2400.0f, 0.05f, 0.6f));
    m.add(0.0f, bell(3450.0f, 0.035f, 0.35f, 1.73f));
    m.add(0.0f, blip(Wave::sine, 500.0f, 0.01f, 0.4f));
    return m;
}

// The coin: two high square tones, the second ringing.
Mix get_coin() {
    Mix m(0.4f);
    m.add(0.0f, tone(Wave::square, midi_hz(83), 0.06f, {0.001f, 1.0f, 1.0f, 0.005f}, 0.5f));
    m.add(0.065f, blip(Wave::square, midi_hz(88), 0.08f, 0.5f));
    m.lowpass(7000.0f);
    return m;
}

// A diamond: crystalline rising notes with a glassy ring.
Mix get_dia() {
    Mix m(0.6f);
    Note n = bell(0.0f, 0.1f, 0.4f, 4.0f);
    arpeggio(m, 0.0f, {88, 95, 100}, 0.06f, n);
    m.add(0.12f, blip(Wave::sine, midi_hz(107), 0.08f, 0.2f));
    return m;
}

// A soft, lower tick for tabs, so it differs from the button click.
Mix rune_page_tab() {
    Mix m(0.07f);
    m.add(0.0f, glide(Wave::sine, 900.0f, 750.0f, 0.02f, 0.015f, 1.0f));
    Mix tick(0.07f, false, 18);
    tick.add(0.0f, noise(0.004f, {0.0005f, 0.003f, 0.0f, 0.003f}, 1.0f));
    tick.lowpass(2500.0f);
    m.add(tick, 0.7f);
    return m;
}

// A strummed magic chord with a breath of air above it.
Mix rune_result() {
    Mix m(1.0f);
    float t = 0.0f;
    for (float midi : {79.0f, 83.0f, 86.0f, 91.0f}) {
        m.add(t, chime(midi_hz(midi), 0.2f, 0.35f));
        t += 0.025f;
    }
    Mix air(1.0f, false, 19);
    air.add(0.0f, noise(0.3f, {0.02f, 0.15f, 0.0f, 0.2f}, 1.0f));
    air.highpass(5000.0f);
    m.add(air, 0.2f);
    return m;
}

// The glow filling up (about 1.55 s): a shimmering tone rising and growing.
Mix rune_gage() {
    Mix m(1.6f);
    Note n = tone(Wave::sine, 300.0f, 1.45f, {1.2f, 1.0f, 1.0f, 0.12f}, 0.6f);
    n.freq_end = 1200.0f;
    n.vibrato_hz = 7.0f;
    n.vibrato_depth = 0.02f;
    m.add(0.0f, n);
    n.wave = Wave::triangle;
    n.freq = 602.0f;
    n.freq_end = 2410.0f;
    n.gain = 0.2f;
    m.add(0.0f, n);
    pk::synth::Noise rng(44);
    for (float t = 0.2f; t < 1.4f; t += 0.07f) {
        m.add(t, blip(Wave::sine, 2000.0f + 3000.0f * rng.unit(), 0.02f, 0.1f * t));
    }
    return m;
}

// A die landing: a pop, then two plastic clacks of decreasing force.
Mix dice_create() {
    Mix m(0.3f);
    m.add(0.0f, glide(Wave::sine, 350.0f, 800.0f, 0.03f, 0.02f, 0.5f));
    Mix clack(0.3f, false, 20);
    const std::array<float, 3> times{0.05f, 0.11f, 0.15f};
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float g = 1.0f / float(i + 1);
        clack.add(times[i], noise(0.004f, {0.0005f, 0.003f, 0.0f, 0.003f}, g));
        m.add(times[i], blip(Wave::sine, 1700.0f + 150.0f * float(i), 0.008f, 0.5f * g));
    }
    clack.bandpass_sweep(3200.0f, 3200.0f, 1.5f);
    m.add(clack, 1.2f);
    return m;
}

// A rising whoosh that lands on a bright two-note chime.
Mix dice_merge() {
    Mix m(0.5f);
    Mix whoosh(0.5f, false, 21);
    whoosh.add(0.0f, noise(0.12f, {0.08f, 0.1f, 0.5f, 0.06f}, 1.0f));
    whoosh.bandpass_sweep(500.0f, 3500.0f, 2.0f);
    m.add(whoosh, 0.6f);
    m.add(0.0f, tone(Wave::sine, 400.0f, 0.13f, {0.05f, 1.0f, 1.0f, 0.03f}, 0.3f));
    m.add(0.14f, chime(midi_hz(88), 0.1f, 0.5f));
    m.add(0.14f, chime(midi_hz(95), 0.08f, 0.35f));
    return m;
}

// A horn call over a low drum: the wave is coming.
Mix wave_start() {
    Mix m(1.1f);
    Mix horn(1.1f);
    Note n = tone(Wave::saw, midi_hz(67), 0.16f, {0.03f, 0.2f, 0.7f, 0.04f}, 0.35f);
    horn.add(0.0f, n);
    n.freq *= 1.005f;
    horn.add(0.0f, n);
    n = tone(Wave::saw, midi_hz(72), 0.55f, {0.03f, 0.3f, 0.6f, 0.3f}, 0.35f);
    n.vibrato_hz = 5.0f;
    n.vibrato_depth = 0.004f;
    horn.add(0.2f, n);
    n.freq *= 1.005f;
    horn.add(0.2f, n);
    horn.lowpass(1800.0f);
    horn.lowpass(4000.0f);
    m.add(horn, 1.0f);
    m.add(0.0f, glide(Wave::sine, 140.0f, 70.0f, 0.15f, 0.12f, 0.6f));
    return m;
}

// A power-up: a fast rising square arpeggio.
Mix dice_upgrade() {
    Mix m(0.5f);
    Note n = blip(Wave::square, 0.0f, 0.04f, 0.35f);
    n.duty = 0.3f;
    arpeggio(m, 0.0f, {72, 76, 79, 84}, 0.055f, n);
    m.add(0.165f, chime(midi_hz(96), 0.08f, 0.3f));
    m.lowpass(6000.0f);
    return m;
}

// A clock's tick-tock.
Mix next_timer() {
    Mix m(0.35f);
    m.add(0.0f, blip(Wave::sine, 1000.0f, 0.015f, 0.8f));
    m.add(0.0f, blip(Wave::triangle, 2300.0f, 0.006f, 0.3f));
    m.add(0.16f, blip(Wave::sine, 760.0f, 0.018f, 0.8f));
    m.add(0.16f, blip(Wave::triangle, 1800.0f, 0.006f, 0.3f));
    return m;
}

// The meteor's impact: a noise blast darkening into a long rumble over a deep boom.
Mix meteo_explosion() {
    Mix m(1.8f);
    Mix blast(1.8f, false, 22);
    blast.add(0.0f, noise(1.2f, {0.004f, 0.3f, 0.0f, 0.5f}, 1.0f));
    blast.lowpass_sweep(5000.0f, 150.0f);
    m.add(blast, 1.0f);
    Mix rumble(1.8f, false, 23);
    rumble.add(0.0f, noise(1.2f, {0.03f, 0.5f, 0.0f, 0.5f}, 1.0f, 90.0f));
    m.add(rumble, 0.8f);
    m.add(0.0f, glide(Wave::sine, 95.0f, 32.0f, 0.5f, 0.35f, 1.0f));
    return m;
}

// The loading cover drops: a heavy drum, a whoosh and a dark brass stab.
Mix fight() {
    Mix m(0.9f);
    m.add(0.0f, glide(Wave::sine, 170.0f, 60.0f, 0.2f, 0.2f, 0.8f));
    Mix body(0.9f, false, 24);
    body.add(0.0f, noise(0.1f, {0.002f, 0.06f, 0.0f, 0.06f}, 1.0f));
    body.lowpass(900.0f);
    m.add(body, 0.7f);
    Mix stab(0.9f);
    for (float midi : {50.0f, 57.0f, 62.0f}) {
        Note n = tone(Wave::saw, midi_hz(midi), 0.25f, {0.01f, 0.2f, 0.2f, 0.3f}, 0.3f);
        stab.add(0.02f, n);
        n.freq *= 1.006f;
        stab.add(0.02f, n);
    }
    stab.lowpass_sweep(3500.0f, 600.0f);
    m.add(stab, 1.4f);
    return m;
}

// A water bubble: a quick upward "bloop".
Mix bubble() {
    Mix m(0.15f);
    m.add(0.0f, glide(Wave::sine, 400.0f, 1400.0f, 0.06f, 0.035f, 1.0f));
    return m;
}

// The sad descending "wah-wah-wah-waah".
Mix lose_pop() {
    Mix m(2.0f);
    Mix lead(2.0f);
    const std::array<float, 4> notes{67.0f, 66.0f, 65.0f, 64.0f};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        Note n = tone(Wave::square, midi_hz(notes[i]), last ? 0.7f : 0.22f, {0.02f, 0.3f, 0.6f, last ? 0.35f : 0.05f},
                      0.35f);
        if (last) {
            n.vibrato_hz = 5.5f;
            n.vibrato_depth = 0.012f;
        }
        lead.add(0.3f * float(i), n);
    }
    lead.lowpass(1500.0f);
    m.add(lead, 1.0f);
    return m;
}

// A victory fanfare: a rising arpeggio into a held, bright major chord with sparkles.
Mix win_pop() {
    Mix m(2.0f);
    Mix brass(2.0f);
    Note n = tone(Wave::saw, 0.0f, 0.1f, {0.01f, 0.1f, 0.7f, 0.04f}, 0.3f);
    arpeggio(brass, 0.0f, {72, 76, 79}, 0.13f, n);
    n.hold = 1.0f;
    n.env = {0.02f, 0.4f, 0.5f, 0.5f};
    n.vibrato_hz = 5.0f;
    n.vibrato_depth = 0.004f;
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
        n.freq = midi_hz(midi);
        brass.add(0.39f, n);
        n.freq *= 1.005f;
        brass.add(0.39f, n);
    }
    brass.lowpass(3200.0f);
    m.add(brass, 1.0f);
    m.add(0.39f, glide(Wave::sine, 65.0f, 50.0f, 0.2f, 0.2f, 0.5f));
    pk::synth::Noise rng(45);
    for (int i = 0; i < 8; ++i) {
        m.add(0.42f + 0.1f * float(i), chime(midi_hz(96 + 12 * rng.unit()), 0.08f, 0.15f));
    }
    return m;
}

// A woodblock countdown tick.
Mix timer() {
    Mix m(0.12f);
    m.add(0.0f, blip(Wave::sine, 1500.0f, 0.014f, 1.0f));
    Mix click(0.12f, false, 25);
    click.add(0.0f, noise(0.004f, {0.0005f, 0.003f, 0.0f, 0.003f}, 1.0f));
    click.bandpass_sweep(3000.0f, 3000.0f, 2.0f);
    m.add(click, 1.0f);
    return m;
}

// "Ready": two soft rising tones.
Mix dice_active() {
    Mix m(0.25f);
    m.add(0.0f, tone(Wave::square, 880.0f, 0.045f, {0.002f, 1.0f, 1.0f, 0.005f}, 0.3f));
    m.add(0.05f, blip(Wave::square, 1320.0f, 0.04f, 0.3f));
    m.lowpass(4000.0f);
    return m;
}

// A monster "poof": a squeaky falling voice and a puff of dust.
Mix monster_die() {
    Mix m(0.5f);
    Note n = tone(Wave::square, 700.0f, 0.25f, {0.005f, 0.15f, 0.3f, 0.1f}, 0.35f);
    n.freq_end = 140.0f;
    n.vibrato_hz = 18.0f;
    n.vibrato_depth = 0.05f;
    Mix voice(0.5f);
    voice.add(0.0f, n);
    voice.lowpass(2500.0f);
    m.add(voice, 1.0f);
    Mix puff(0.5f, false, 26);
    puff.add(0.02f, noise(0.15f, {0.01f, 0.08f, 0.0f, 0.1f}, 1.0f));
    puff.lowpass(1500.0f);
    m.add(puff, 0.6f);
    return m;
}

// A little jingle of coins tumbling in.
Mix coin_effect() {
    Mix m(0.5f);
    const std::array<float, 5> times{0.0f, 0.045f, 0.085f, 0.14f, 0.2f};
    const std::array<float, 5> notes{95.0f, 100.0f, 98.0f, 103.0f, 100.0f};
    for (std::size_t i = 0; i < times.size(); ++i) m.add(times[i], bell(midi_hz(notes[i]), 0.05f, 0.4f, 2.0f));
    return m;
}

// A sharp, tiny tick.
Mix timer_tick() {
    Mix m(0.05f);
    m.add(0.0f, blip(Wave::sine, 2500.0f, 0.006f, 0.8f));
    Mix click(0.05f, false, 27);
    click.add(0.0f, noise(0.002f, {0.0003f, 0.002f, 0.0f, 0.002f}, 1.0f));
    click.highpass(4000.0f);
    m.add(click, 0.8f);
    return m;
}

struct Recipe {
    Effect1Cue cue;
    Mix (*build)();
    float peak;  // louder for rewards and impacts, softer for frequent ticks
};

constexpr std::array<Recipe, k_effect_1_clip_count> k_recipes{{
    {Effect1Cue::Sound_Click_On, click_on, 0.55f},
    {Effect1Cue::Sound_Map_Bttn, map_bttn, 0.6f},
    {Effect1Cue::Sound_Ability_Loop, ability_loop, 0.5f},
    {Effect1Cue::Sound_Ability_Result, ability_result, 0.7f},
    {Effect1Cue::Sound_Box_Ready, box_ready, 0.6f},
    {Effect1Cue::Sound_Box_Open, box_open, 0.6f},
    {Effect1Cue::Sound_Box_Open_Effect, box_open_effect, 0.75f},
    {Effect1Cue::Sound_Box_Shake, box_shake, 0.65f},
    {Effect1Cue::Sound_NormalRune, normal_rune, 0.6f},
    {Effect1Cue::Sound_EpicRune, epic_rune, 0.65f},
    {Effect1Cue::Sound_LegendRune, legend_rune, 0.75f},
    {Effect1Cue::Sound_MysticRune, mystic_rune, 0.75f},
    {Effect1Cue::Sound_CardMove, card_move, 0.5f},
    {Effect1Cue::Sound_PopOn, pop_on, 0.55f},
    {Effect1Cue::Sound_RuneEuip, rune_euip, 0.55f},
    {Effect1Cue::Sound_GetCoin, get_coin, 0.4f},
    {Effect1Cue::Sound_GetDia, get_dia, 0.55f},
    {Effect1Cue::Sound_RunePageTab, rune_page_tab, 0.5f},
    {Effect1Cue::Sound_RuneResult, rune_result, 0.65f},
    {Effect1Cue::Sound_RuneGage, rune_gage, 0.55f},
    {Effect1Cue::Sound_DiceCreate, dice_create, 0.6f},
    {Effect1Cue::Sound_DiceMerge, dice_merge, 0.6f},
    {Effect1Cue::Sound_WaveStart, wave_start, 0.7f},
    {Effect1Cue::Sound_DiceUpgrade, dice_upgrade, 0.6f},
    {Effect1Cue::Sound_NextTimer, next_timer, 0.5f},
    {Effect1Cue::Sound_MeteoExplosion, meteo_explosion, 0.9f},
    {Effect1Cue::Sound_Fight, fight, 0.8f},
    {Effect1Cue::Sound_Bubble, bubble, 0.5f},
    {Effect1Cue::Sound_Lose_Pop, lose_pop, 0.45f},
    {Effect1Cue::Sound_Win_Pop, win_pop, 0.75f},
    {Effect1Cue::Sound_Timer, timer, 0.6f},
    {Effect1Cue::Sound_DiceActive, dice_active, 0.4f},
    {Effect1Cue::Sound_Monster_Die, monster_die, 0.55f},
    {Effect1Cue::Sound_Coin_Effect, coin_effect, 0.5f},
    {Effect1Cue::Sound_TimerTick, timer_tick, 0.5f},
}};

}  // namespace

std::vector<pk::AudioClip> make_effect_clips_1() {
    std::vector<pk::AudioClip> clips(k_recipes.size());
    for (const Recipe& r : k_recipes) {
        const int index = int(r.cue);
        clips[std::size_t(index)] = pk::synth::to_clip(
            std::string(sound_clip_name(SoundPlayer::EffectSound_1_Manager, index)), r.build(), r.peak);
    }
    return clips;
}

// Combat sounds. Shots and hits repeat many times a second in a busy wave, so they are short
// and each element keeps its own colour: fire roars, ice glitters, lightning buzzes, wind
// rushes, land thuds, poison bubbles.
#include <array>
#include <string>

#include "audio/clip_kit.h"
#include "audio/clips.h"
#include "audio/cues.h"

using namespace clip_kit;

namespace {

// Scattered crackles: tiny noise clicks, denser at the start, for fire and ice.
void crackle(Mix& layer, float start, float length, int count, float gain, uint32_t seed) {
    pk::synth::Noise rng(seed);
    for (int i = 0; i < count; ++i) {
        const float u = rng.unit();
        const float t = start + length * u * u;  // squared: bunched towards the start
        layer.add(t, noise(0.002f, {0.0002f, 0.0015f, 0.0f, 0.0015f}, gain * (0.4f + 0.6f * rng.unit()) * (1.0f - u)));
    }
}

// A bubble: a sine sliding up as it fades.
Note bubble_note(float hz, float gain) { return glide(Wave::sine, hz, hz * 2.2f, 0.04f, 0.025f, gain); }

Mix shoot_fire() {
    Mix m(0.45f);
    Mix flame(0.45f, false, 101);
    flame.add(0.0f, noise(0.2f, {0.05f, 0.15f, 0.4f, 0.2f}, 1.0f, 4000.0f));
    flame.bandpass_sweep(500.0f, 1400.0f, 1.0f);
    m.add(flame, 1.0f);
    Mix sparks(0.45f, false, 102);
    crackle(sparks, 0.03f, 0.35f, 14, 0.6f, 103);
    sparks.highpass(2000.0f);
    m.add(sparks, 0.8f);
    return m;
}

Mix shoot_ice() {
    Mix m(0.35f);
    Mix frost(0.35f, false, 104);
    frost.add(0.0f, noise(0.06f, {0.005f, 0.04f, 0.0f, 0.05f}, 1.0f));
    frost.highpass(5000.0f);
    m.add(frost, 0.5f);
    Note glass = glide(Wave::sine, 2000.0f, 3200.0f, 0.12f, 0.06f, 0.5f);
    glass.fm_ratio = 3.0f;
    glass.fm_index = 1.2f;
    m.add(0.0f, glass);
    return m;
}

Mix shoot_lightning() {
    Mix m(0.3f);
    Note zap = glide(Wave::saw, 1600.0f, 180.0f, 0.15f, 0.06f, 0.6f);
    zap.fm_ratio = 0.5f;
    zap.fm_index = 4.0f;
    m.add(0.0f, zap);
    Mix crack(0.3f, false, 105);
    crack.add(0.0f, noise(0.05f, {0.001f, 0.02f, 0.0f, 0.03f}, 1.0f));
    crack.highpass(2500.0f);
    m.add(crack, 0.5f);
    return m;
}

Mix shoot_wind() {
    Mix m(0.45f, false, 106);
    m.add(0.0f, noise(0.15f, {0.12f, 0.2f, 0.5f, 0.2f}, 1.0f));
    m.bandpass_sweep(300.0f, 2200.0f, 2.0f);
    return m;
}

// The mine arms: two short beeps.
Mix shoot_land() {
    Mix m(0.22f);
    for (float t : {0.0f, 0.09f}) m.add(t, tone(Wave::square, 1200.0f, 0.04f, {0.002f, 1.0f, 1.0f, 0.008f}, 0.4f));
    m.lowpass(3500.0f);
    return m;
}

Mix shoot_poison() {
    Mix m(0.35f);
    Note squelch = tone(Wave::sine, 300.0f, 0.18f, {0.01f, 0.1f, 0.3f, 0.08f}, 0.6f);
    squelch.freq_end = 140.0f;
    squelch.vibrato_hz = 25.0f;
    squelch.vibrato_depth = 0.3f;
    m.add(0.0f, squelch);
    for (float t : {0.05f, 0.12f, 0.2f}) m.add(t, bubble_note(500.0f + 900.0f * t, 0.3f));
    return m;
}

Mix explosion_fire() {
    Mix m(0.8f);
    Mix blast(0.8f, false, 107);
    blast.add(0.0f, noise(0.45f, {0.003f, 0.15f, 0.0f, 0.3f}, 1.0f));
    blast.lowpass_sweep(4000.0f, 250.0f);
    m.add(blast, 1.0f);
    m.add(0.0f, glide(Wave::sine, 140.0f, 55.0f, 0.2f, 0.13f, 0.6f));
    Mix sparks(0.8f, false, 108);
    crackle(sparks, 0.02f, 0.5f, 20, 0.7f, 109);
    sparks.highpass(1500.0f);
    m.add(sparks, 0.6f);
    return m;
}

// Ice shattering: a glassy burst, crackles and bright inharmonic partials.
Mix explosion_ice() {
    Mix m(0.6f);
    Mix shards(0.6f, false, 110);
    shards.add(0.0f, noise(0.05f, {0.001f, 0.03f, 0.0f, 0.04f}, 1.0f));
    crackle(shards, 0.01f, 0.45f, 40, 0.9f, 111);
    shards.highpass(3000.0f);
    m.add(shards, 0.9f);
    for (float hz : {2637.0f, 3766.0f, 4730.0f, 5920.0f}) m.add(0.0f, blip(Wave::sine, hz, 0.09f, 0.15f));
    return m;
}

// Thunder: a sharp crack, a buzzing arc, a short low rumble.
Mix explosion_lightning() {
    Mix m(0.7f);
    Mix crack(0.7f, false, 112);
    crack.add(0.0f, noise(0.06f, {0.0005f, 0.025f, 0.0f, 0.03f}, 1.0f));
    crack.highpass(1500.0f);
    m.add(crack, 1.0f);
    Note arc = tone(Wave::saw, 180.0f, 0.15f, {0.002f, 0.1f, 0.0f, 0.06f}, 0.7f);
    arc.fm_ratio = 2.3f;
    arc.fm_index = 5.0f;
    arc.fm_decay = 10.0f;
    m.add(0.0f, arc);
    Mix rumble(0.7f, false, 113);
    rumble.add(0.02f, noise(0.35f, {0.02f, 0.2f, 0.0f, 0.25f}, 1.0f, 150.0f));
    rumble.lowpass(500.0f);
    m.add(rumble, 0.7f);
    return m;
}

Mix explosion_wind() {
    Mix m(0.4f);
    Mix gust(0.4f, false, 114);
    gust.add(0.0f, noise(0.15f, {0.01f, 0.1f, 0.0f, 0.15f}, 1.0f));
    gust.bandpass_sweep(2200.0f, 350.0f, 1.5f);
    m.add(gust, 1.0f);
    m.add(0.0f, blip(Wave::sine, 160.0f, 0.04f, 0.3f));
    return m;
}

// Earth heaving: a deep thud and gritty, low debris.
Mix explosion_land() {
    Mix m(0.7f);
    m.add(0.0f, glide(Wave::sine, 120.0f, 45.0f, 0.25f, 0.16f, 1.0f));
    Mix grit(0.7f, false, 115);
    grit.add(0.0f, noise(0.3f, {0.003f, 0.12f, 0.0f, 0.25f}, 1.0f, 1500.0f));
    grit.lowpass(1200.0f);
    m.add(grit, 1.2f);
    Mix debris(0.7f, false, 116);
    crackle(debris, 0.05f, 0.45f, 12, 0.8f, 117);
    debris.lowpass(1200.0f);
    m.add(debris, 0.7f);
    return m;
}

// A wet splat, then bubbling.
Mix explosion_poison() {
    Mix m(0.5f);
    Mix splat(0.5f, false, 118);
    splat.add(0.0f, noise(0.06f, {0.002f, 0.04f, 0.0f, 0.05f}, 1.0f));
    splat.lowpass(1200.0f);
    m.add(splat, 0.9f);
    pk::synth::Noise rng(119);
    for (int i = 0; i < 6; ++i) m.add(0.04f + 0.06f * float(i), bubble_note(300.0f + 400.0f * rng.unit(), 0.35f));
    return m;
}

// Played for nearly every projectile, so soft and short: a small rising sparkle.
Mix magic_ready() {
    Mix m(0.2f);
    Note spark = glide(Wave::sine, 1200.0f, 2400.0f, 0.08f, 0.04f, 0.6f);
    spark.fm_ratio = 2.0f;
    spark.fm_index = 0.8f;
    m.add(0.0f, spark);
    Mix air(0.2f, false, 120);
    air.add(0.0f, noise(0.05f, {0.02f, 0.04f, 0.0f, 0.05f}, 1.0f));
    air.highpass(6000.0f);
    m.add(air, 0.2f);
    return m;
}

// A monster's blow: an impact followed by a rough growl with a breathy roar on top.
Mix player_hit() {
    Mix m(0.55f);
    m.add(0.0f, glide(Wave::sine, 180.0f, 70.0f, 0.1f, 0.07f, 0.8f));
    Mix punch(0.55f, false, 121);
    punch.add(0.0f, noise(0.04f, {0.001f, 0.03f, 0.0f, 0.03f}, 1.0f));
    punch.lowpass(1500.0f);
    m.add(punch, 0.8f);
    Mix growl(0.55f);
    Note g = tone(Wave::saw, 150.0f, 0.3f, {0.03f, 0.2f, 0.4f, 0.15f}, 0.6f);
    g.freq_end = 90.0f;
    g.fm_ratio = 0.5f;  // a sub-harmonic makes the voice rough
    g.fm_index = 2.5f;
    g.vibrato_hz = 28.0f;
    g.vibrato_depth = 0.06f;
    growl.add(0.02f, g);
    growl.lowpass(2200.0f);
    m.add(growl, 1.0f);
    Mix breath(0.55f, false, 135);
    breath.add(0.02f, noise(0.3f, {0.03f, 0.2f, 0.3f, 0.15f}, 1.0f));
    breath.bandpass_sweep(1100.0f, 500.0f, 1.2f);
    m.add(breath, 0.6f);
    return m;
}

// Charging a skill: detuned saws rising and opening up over a noise riser.
Mix skill_start() {
    Mix m(0.9f);
    Mix power(0.9f);
    for (float detune : {1.0f, 1.007f}) {
        Note n = tone(Wave::saw, 110.0f * detune, 0.72f, {0.55f, 1.0f, 1.0f, 0.15f}, 0.4f);
        n.freq_end = 440.0f * detune;
        power.add(0.0f, n);
    }
    power.lowpass_sweep(300.0f, 5000.0f);
    m.add(power, 1.0f);
    Mix riser(0.9f, false, 122);
    riser.add(0.0f, noise(0.72f, {0.6f, 1.0f, 1.0f, 0.15f}, 1.0f));
    riser.bandpass_sweep(500.0f, 5000.0f, 1.5f);
    m.add(riser, 0.5f);
    return m;
}

// The magic circle turning: a humming chord with slow shimmer and sparkles.
Mix skill_mid() {
    Mix m(1.2f);
    for (float midi : {57.0f, 64.0f, 69.0f, 73.0f}) {
        Note n = tone(Wave::sine, midi_hz(midi), 0.8f, {0.2f, 1.0f, 1.0f, 0.3f}, 0.3f);
        n.vibrato_hz = 4.0f + 0.3f * (midi - 57.0f);
        n.vibrato_depth = 0.006f;
        n.fm_ratio = 3.0f;
        n.fm_index = 0.5f;
        m.add(0.0f, n);
    }
    pk::synth::Noise rng(123);
    for (int i = 0; i < 10; ++i) m.add(0.1f + 0.09f * float(i), blip(Wave::sine, 2500.0f + 3500.0f * rng.unit(), 0.025f, 0.12f));
    return m;
}

// A falling whistle over a rumble that grows as the meteor nears.
Mix meteo_start() {
    Mix m(1.1f);
    Note whistle = tone(Wave::sine, 2000.0f, 0.95f, {0.05f, 1.0f, 1.0f, 0.1f}, 0.35f);
    whistle.freq_end = 450.0f;
    whistle.vibrato_hz = 9.0f;
    whistle.vibrato_depth = 0.01f;
    m.add(0.0f, whistle);
    Mix rumble(1.1f, false, 124);
    rumble.add(0.0f, noise(0.95f, {0.9f, 1.0f, 1.0f, 0.1f}, 1.0f, 250.0f));
    rumble.lowpass(700.0f);
    m.add(rumble, 1.0f);
    return m;
}

// The Ice Age: a crash of ice, a deep boom and a long glassy ring.
Mix ice_age_start() {
    Mix m(1.8f);
    Mix crash(1.8f, false, 125);
    crash.add(0.0f, noise(0.6f, {0.002f, 0.2f, 0.0f, 0.4f}, 1.0f));
    crash.lowpass_sweep(9000.0f, 1200.0f);
    m.add(crash, 0.8f);
    Mix shards(1.8f, false, 126);
    crackle(shards, 0.0f, 1.0f, 70, 1.0f, 127);
    shards.highpass(3000.0f);
    m.add(shards, 0.7f);
    m.add(0.0f, glide(Wave::sine, 100.0f, 40.0f, 0.5f, 0.3f, 0.6f));
    for (float hz : {1760.0f, 2489.0f, 3322.0f, 4435.0f}) m.add(0.03f, bell(hz, 0.35f, 0.12f, 2.76f));
    return m;
}

// The ultimate: a broad whoosh under a power chord that bursts open.
Mix player_skill() {
    Mix m(1.1f);
    Mix whoosh(1.1f, false, 128);
    whoosh.add(0.0f, noise(0.5f, {0.1f, 0.3f, 0.3f, 0.3f}, 1.0f));
    whoosh.bandpass_sweep(300.0f, 3000.0f, 1.0f);
    m.add(whoosh, 0.7f);
    Mix chord(1.1f);
    for (float midi : {52.0f, 59.0f, 64.0f}) {
        for (float detune : {1.0f, 1.006f}) {
            chord.add(0.03f, tone(Wave::saw, midi_hz(midi) * detune, 0.5f, {0.03f, 0.4f, 0.3f, 0.4f}, 0.25f));
        }
    }
    chord.lowpass_sweep(600.0f, 4000.0f);
    m.add(chord, 1.0f);
    m.add(0.05f, chime(midi_hz(88), 0.2f, 0.25f));
    return m;
}

// The plain shot: a short "pew".
Mix base_shoot() {
    Mix m(0.15f);
    Note pew = glide(Wave::square, 1400.0f, 400.0f, 0.1f, 0.04f, 0.4f);
    pew.duty = 0.3f;
    m.add(0.0f, pew);
    m.lowpass(5000.0f);
    return m;
}

Mix base_hit() {
    Mix m(0.14f);
    m.add(0.0f, glide(Wave::sine, 450.0f, 160.0f, 0.05f, 0.03f, 1.0f));
    Mix click(0.14f, false, 129);
    click.add(0.0f, noise(0.012f, {0.0005f, 0.008f, 0.0f, 0.008f}, 1.0f));
    click.lowpass(3500.0f);
    m.add(click, 0.7f);
    return m;
}

// Healing: a gentle rising arpeggio with an echo.
Mix player_heal() {
    Mix m(0.9f);
    Note n = tone(Wave::triangle, 0.0f, 0.12f, {0.01f, 0.15f, 0.3f, 0.15f}, 0.4f);
    arpeggio(m, 0.0f, {72, 76, 79, 84, 88}, 0.07f, n);
    m.echo(0.1f, 0.35f, 0.35f);
    return m;
}

// Back on your feet: a warm major chord swelling up under a rising shimmer.
Mix continue_game() {
    Mix m(1.4f);
    Mix chord(1.4f);
    for (float midi : {60.0f, 64.0f, 67.0f, 72.0f}) {
        chord.add(0.0f, tone(Wave::saw, midi_hz(midi), 0.85f, {0.3f, 0.5f, 0.7f, 0.45f}, 0.25f));
    }
    chord.lowpass(2500.0f);
    m.add(chord, 1.0f);
    Note rise = tone(Wave::sine, 500.0f, 0.5f, {0.3f, 1.0f, 1.0f, 0.2f}, 0.25f);
    rise.freq_end = 2000.0f;
    m.add(0.0f, rise);
    m.add(0.5f, chime(midi_hz(91), 0.25f, 0.3f));
    m.add(0.58f, chime(midi_hz(96), 0.25f, 0.25f));
    return m;
}

// A blade slice: a sharp swish with a metallic ring.
Mix bar_cut() {
    Mix m(0.4f);
    Mix swish(0.4f, false, 130);
    swish.add(0.0f, noise(0.06f, {0.01f, 0.04f, 0.0f, 0.04f}, 1.0f));
    swish.bandpass_sweep(5500.0f, 1500.0f, 3.0f);
    m.add(swish, 1.0f);
    m.add(0.04f, bell(3000.0f, 0.07f, 0.35f));
    return m;
}

// Dice re-rolled by the boss: a warbling swirl up and down.
Mix dice_change() {
    Mix m(0.7f);
    Mix swirl(0.7f);
    Note up = tone(Wave::square, 300.0f, 0.25f, {0.02f, 1.0f, 1.0f, 0.04f}, 0.3f);
    up.freq_end = 900.0f;
    up.vibrato_hz = 11.0f;
    up.vibrato_depth = 0.12f;
    swirl.add(0.0f, up);
    Note down = up;
    down.freq = 900.0f;
    down.freq_end = 250.0f;
    down.hold = 0.3f;
    down.env.release = 0.1f;
    swirl.add(0.28f, down);
    swirl.lowpass(2500.0f);
    m.add(swirl, 1.0f);
    Mix whoosh(0.7f, false, 131);
    whoosh.add(0.0f, noise(0.5f, {0.2f, 1.0f, 0.8f, 0.15f}, 1.0f));
    whoosh.bandpass_sweep(600.0f, 2500.0f, 1.5f);
    m.add(whoosh, 0.3f);
    return m;
}

// A heavy lock snapping shut: a clunk of iron.
Mix dice_lock() {
    Mix m(0.35f);
    Mix clunk(0.35f, false, 132);
    clunk.add(0.0f, noise(0.02f, {0.0005f, 0.015f, 0.0f, 0.02f}, 1.0f));
    clunk.lowpass(2000.0f);
    m.add(clunk, 0.9f);
    for (float hz : {440.0f, 698.0f, 1055.0f}) m.add(0.0f, bell(hz, 0.06f, 0.35f));
    m.add(0.0f, blip(Wave::sine, 130.0f, 0.04f, 0.5f));
    return m;
}

// A chain rattling across the row: uneven metallic clinks.
Mix dice_chain() {
    Mix m(0.8f);
    pk::synth::Noise rng(133);
    Mix ticks(0.8f, false, 134);
    float t = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float g = 1.0f - 0.08f * float(i);
        m.add(t, bell(2000.0f + 1500.0f * rng.unit(), 0.035f, 0.35f * g, 1.73f));
        ticks.add(t, noise(0.003f, {0.0003f, 0.002f, 0.0f, 0.002f}, g));
        t += 0.05f + 0.05f * rng.unit();
    }
    ticks.highpass(3000.0f);
    m.add(ticks, 0.5f);
    return m;
}

// A boss arrives: two heavy low horn blasts over a deep drum, the second a step lower.
Mix boss_warning() {
    Mix m(1.4f);
    Mix horns(1.4f);
    for (auto [at, midi] : {std::pair{0.0f, 45.0f}, std::pair{0.42f, 44.0f}}) {
        for (float detune : {0.0f, 0.07f, 12.0f}) {
            Note n = tone(Wave::saw, midi_hz(midi + detune), 0.26f, {0.02f, 0.12f, 0.7f, 0.3f}, detune > 1 ? 0.25f : 0.5f);
            n.vibrato_hz = 5.5f;
            n.vibrato_depth = 0.01f;
            horns.add(at, n);
        }
        m.add(at, kick(0.9f));
    }
    horns.lowpass(1400.0f);
    m.add(horns, 1.0f);
    Mix rumble(1.4f, false, 141);
    rumble.add(0.0f, noise(0.9f, {0.05f, 0.3f, 0.5f, 0.4f}, 1.0f));
    rumble.lowpass(220.0f);
    m.add(rumble, 0.6f);
    return m;
}

struct Recipe {
    Effect2Cue cue;
    Mix (*build)();
    float peak;
    float drive;  // explosions are driven into the soft clip for weight
};

constexpr std::array<Recipe, k_effect_2_clip_count> k_recipes{{
    {Effect2Cue::Sound_Shoot_Fire, shoot_fire, 0.55f, 0.8f},
    {Effect2Cue::Sound_Shoot_Ice, shoot_ice, 0.5f, 0.8f},
    {Effect2Cue::Sound_Shoot_Lightning, shoot_lightning, 0.5f, 1.0f},
    {Effect2Cue::Sound_Shoot_Wind, shoot_wind, 0.5f, 0.8f},
    {Effect2Cue::Sound_Shoot_Land, shoot_land, 0.35f, 0.8f},
    {Effect2Cue::Sound_Shoot_poison, shoot_poison, 0.5f, 0.8f},
    {Effect2Cue::Sound_Explosion_Fire, explosion_fire, 0.7f, 1.5f},
    {Effect2Cue::Sound_Explosion_Ice, explosion_ice, 0.6f, 1.0f},
    {Effect2Cue::Sound_Explosion_Lightning, explosion_lightning, 0.7f, 1.4f},
    {Effect2Cue::Sound_Explosion_Wind, explosion_wind, 0.6f, 1.0f},
    {Effect2Cue::Sound_Explosion_Land, explosion_land, 0.75f, 1.5f},
    {Effect2Cue::Sound_Explosion_Poison, explosion_poison, 0.6f, 1.0f},
    {Effect2Cue::Sound_Magic_Ready, magic_ready, 0.35f, 0.8f},
    {Effect2Cue::Sound_Player_Hit, player_hit, 0.75f, 1.5f},
    {Effect2Cue::Sound_Skill_Start, skill_start, 0.7f, 1.2f},
    {Effect2Cue::Sound_Skill_Mid, skill_mid, 0.6f, 0.8f},
    {Effect2Cue::Sound_Meteo_Start, meteo_start, 0.7f, 1.0f},
    {Effect2Cue::Sound_IceAge_Start, ice_age_start, 0.85f, 1.5f},
    {Effect2Cue::Sound_Player_Skill, player_skill, 0.8f, 1.3f},
    {Effect2Cue::Sound_Base_Shoot, base_shoot, 0.4f, 0.8f},
    {Effect2Cue::Sound_Base_Hit, base_hit, 0.5f, 1.0f},
    {Effect2Cue::Sound_Player_Heal, player_heal, 0.55f, 0.8f},
    {Effect2Cue::Sound_Continue_Game, continue_game, 0.7f, 1.0f},
    {Effect2Cue::Sound_BarCut, bar_cut, 0.65f, 1.0f},
    {Effect2Cue::Sound_DiceChange, dice_change, 0.45f, 1.0f},
    {Effect2Cue::Sound_DiceLock, dice_lock, 0.7f, 1.2f},
    {Effect2Cue::Sound_DiceChain, dice_chain, 0.6f, 1.0f},
    {Effect2Cue::Sound_BossWarning, boss_warning, 0.8f, 1.3f},
}};

}  // namespace

std::vector<pk::AudioClip> make_effect_clips_2() {
    std::vector<pk::AudioClip> clips(k_recipes.size());
    for (const Recipe& r : k_recipes) {
        const int index = int(r.cue);
        clips[std::size_t(index)] = pk::synth::to_clip(
            std::string(sound_clip_name(SoundPlayer::EffectSound_2_Manager, index)), r.build(), r.peak, r.drive);
    }
    return clips;
}

#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace pk::sdl {

namespace {
// The device lock keeps the mixing thread and the game's calls apart (before the device opens
// there is no mixing thread).
// ALSA writes every step of a failed open to stderr; SDL reports the failure itself.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// The device lock keeps the mixing thread and the game's calls apart (before the device opens
// there is no mixing thread).
struct Lock {
    SDL_AudioDeviceID dev;
    explicit Lock(SDL_AudioDeviceID d) : dev(d) { if (dev) SDL_LockAudioDevice(dev); }
    ~Lock() { if (dev) SDL_UnlockAudioDevice(dev); }
};
}  // namespace

SdlAudio::SdlAudio() { record_plays = false; }

bool SdlAudio::open_device() {
    if (m_tried) return open();
    m_tried = true;
    m_failed = true;
    snd_lib_error_set_handler(&quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return no_sound();
    SDL_AudioSpec want{}, have{};
    want.freq = k_audio_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) return no_sound();
    m_failed = false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool SdlAudio::no_sound() {
    log_line("no sound device found; playing in silence");
    log_chatter(std::string("sound: ") + SDL_GetError());
    return false;
}

SdlAudio::~SdlAudio() {
    if (m_device) SDL_CloseAudioDevice(m_device);
}

void SdlAudio::callback(void* self, uint8_t* stream, int len) {
    // The length is in bytes and a mono sample takes two, so 2048 bytes are 1024 frames.
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<int16_t*>(stream), len / 2);
}

void SdlAudio::mix(int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Summed in an int and clamped once: two voices at 30000 give 32767 instead of wrapping to
        // a negative value.
        int acc = 0;
        for (auto& v : m_voices) {
            if (!v.clip || v.clip->pending) continue;  // a pending clip's voice waits at its start
            if (v.pos >= v.clip->samples.size()) {
                // An empty looping clip is dropped as well, since restarting it would read past
                // its end.
                if (v.loop && !v.clip->samples.empty()) v.pos = 0;
                else { v.clip = nullptr; continue; }
            }
            int s = v.clip->samples[v.pos++];
            if (!v.muted) acc += int(float(s) * v.volume);  // a muted voice keeps its place, silently
        }
        out[i] = int16_t(std::clamp(acc, -32768, 32767));
    }
}

void SdlAudio::play(const AudioPlay& p) {
    AudioBackend::play(p);
    const AudioClip* c = clip(p.clip);
    if (m_failed || !c) return;
    Lock lock(m_device);
    if (!p.one_shot)  // the main clip restarts, cutting the previous one but no one-shots
        for (auto& v : m_voices)
            if (v.clip && v.source == p.source && !v.one_shot) v.clip = nullptr;
    Voice* slot = nullptr;
    for (auto& v : m_voices)
        if (!v.clip) { slot = &v; break; }
    if (!slot) {  // all busy: replace the one-shot closest to its end
        // Only one-shots may be replaced. If main clips hold all 32 voices, the new sound is
        // dropped.
        for (auto& v : m_voices)
            if (v.one_shot && (!slot || v.clip->samples.size() - v.pos < slot->clip->samples.size() - slot->pos)) slot = &v;
    }
    if (!slot) return;
    *slot = Voice{c, 0, p.source, p.one_shot, p.muted, p.loop || c->loop, p.volume};
}

void SdlAudio::stop(uint32_t source) {
    if (m_failed) return;
    Lock lock(m_device);
    for (auto& v : m_voices)
        if (v.source == source) v.clip = nullptr;
}

void SdlAudio::set_muted(uint32_t source, bool muted) {
    if (m_failed) return;
    Lock lock(m_device);
    for (auto& v : m_voices)
        if (v.source == source) v.muted = muted;
}

void SdlAudio::fill_clip(int id, AudioClip made) {
    Lock lock(m_device);
    AudioBackend::fill_clip(id, std::move(made));
}

}  // namespace pk::sdl

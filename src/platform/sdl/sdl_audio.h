#pragma once
// Mixes audio sources on an SDL audio device. Without a sound card it stays silent and keeps
// recording plays like the headless backend.
// The device opens when open_device() is called (a window calls it once its first frame is
// shown, so opening a sound server never delays that frame). Plays before then are kept and
// start as the device does.
#include <array>
#include <cstdint>

#include "platform/audio.h"

namespace pk::sdl {

class SdlAudio final : public AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device (once; later calls do nothing). False when there is no sound.
    bool open_device();
    bool open() const { return m_device != 0; }
    // Until the device has failed to open, clips are made to be heard.
    bool plays_samples() const override { return !m_failed; }

    void play(const AudioPlay& p) override;
    void stop(uint32_t source) override;
    void set_muted(uint32_t source, bool muted) override;
    void fill_clip(int id, AudioClip made) override;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        size_t pos = 0;
        uint32_t source = 0;
        bool one_shot = false, muted = false, loop = false;
        float volume = 1;
    };
    static void callback(void* self, uint8_t* stream, int len);
    void mix(int16_t* out, int frames);
    bool no_sound();  // says so once, returns false

    uint32_t m_device = 0;
    bool m_tried = false, m_failed = false;
    std::array<Voice, 32> m_voices{};
};

}  // namespace pk::sdl

#pragma once
// Mixes audio sources on an SDL audio device. Without a sound card it stays silent and keeps
// recording plays like the headless backend.
#include <array>
#include <cstdint>

#include "platform/audio.h"

namespace pk::sdl {

class SdlAudio final : public AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool open() const { return m_device != 0; }
    bool plays_samples() const override { return open(); }

    void play(const AudioPlay& p) override;
    void stop(uint32_t source) override;
    void set_muted(uint32_t source, bool muted) override;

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

    uint32_t m_device = 0;
    std::array<Voice, 32> m_voices{};
};

}  // namespace pk::sdl

#pragma once
// Plays audio sources through the browser's Web Audio: each clip becomes an audio buffer, each
// play a buffer source. Browsers start sound only after a touch, a click or a key: until then
// plays are recorded and not heard (the page unlocks the context on the first one).
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace pk::web {

class WebAudio final : public AudioBackend {
public:
    WebAudio();
    bool plays_samples() const override { return true; }
    void play(const AudioPlay& p) override;
    void stop(uint32_t source) override;
    void set_muted(uint32_t source, bool muted) override;
    void fill_clip(int id, AudioClip made) override;

    // Hands the page every clip that has its samples and was not handed over yet: a clip may be
    // registered with them already (made before its screen asked), which no call here sees.
    void upload_new();

private:
    void upload(int id);
    std::vector<bool> m_uploaded;
};

}  // namespace pk::web

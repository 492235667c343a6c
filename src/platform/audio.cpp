/*
 * Stores clips by index and turns a source's settings into play requests for the runtime's audio
 * backend. Each request carries the source's id, which later stop and mute calls use to name it.
 */
#include "platform/audio.h"

#include "platform/runtime.h"

namespace pk {

int AudioBackend::add_clip(AudioClip clip) {
    m_clips.push_back(std::move(clip));
    return int(m_clips.size() - 1);
}

const AudioClip* AudioBackend::clip(int id) const {
    return id >= 0 && id < int(m_clips.size()) ? &m_clips[size_t(id)] : nullptr;
}

void AudioBackend::fill_clip(int id, AudioClip made) {
    // An unknown id is ignored; a known clip keeps its registered name.
    if (id < 0 || id >= int(m_clips.size())) return;
    AudioClip& c = m_clips[size_t(id)];
    c.samples = std::move(made.samples);
    c.loop = made.loop;
    c.pending = false;
}

namespace {
uint32_t next_source_id() {
    // Starts at 1, since 0 marks a source without an id.
    static uint32_t next = 1;
    return next++;
}
}  // namespace

void AudioSource::awake() { m_id = next_source_id(); }

void AudioSource::on_destroy() { rt().audio().stop(m_id); }

void AudioSource::play() {
    if (m_id == 0) m_id = next_source_id();
    if (clip < 0) return;
    rt().audio().play({m_id, clip, false, mute, loop, volume});
}

void AudioSource::stop() { rt().audio().stop(m_id); }

void AudioSource::play_one_shot(int clip_id) {
    if (m_id == 0) m_id = next_source_id();
    if (clip_id < 0) return;
    rt().audio().play({m_id, clip_id, true, mute, false, volume});
}

void AudioSource::set_mute(bool m) {
    // The field covers later plays; the backend call covers those already started.
    mute = m;
    rt().audio().set_muted(m_id, m);
}

}  // namespace pk

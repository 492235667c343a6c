/*
 * Passes clips and plays on to the page's sound side. A clip's samples go over once, from
 * fill_clip or upload_new; play sends only numbers and flags, so the samples have to come by one
 * of those two. Without Module.pkAudio the calls do nothing.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

// The sound side lives in the page (pipkeep_page.js, Module.pkAudio): buffers by clip id,
// voices by source. A muted voice keeps playing at zero gain, as a muted source keeps its place.
EM_JS(void, pk_audio_clip, (int id, const int16_t* samples, int count, int rate, int loop), {
    if (Module.pkAudio) Module.pkAudio.clip(id, HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate, loop != 0);
});
EM_JS(void, pk_audio_play, (int source, int id, int one_shot, int muted, int loop, double volume), {
    if (Module.pkAudio) Module.pkAudio.play(source, id, one_shot != 0, muted != 0, loop != 0, volume);
});
EM_JS(void, pk_audio_stop, (int source), { if (Module.pkAudio) Module.pkAudio.stop(source); });
EM_JS(void, pk_audio_mute, (int source, int muted), { if (Module.pkAudio) Module.pkAudio.mute(source, muted != 0); });

namespace pk::web {

WebAudio::WebAudio() { record_plays = false; }

void WebAudio::upload(int id) {
    if (size_t(id) >= m_uploaded.size()) m_uploaded.resize(size_t(id) + 1, false);
    const AudioClip& c = m_clips[size_t(id)];
    // A clip without samples yet is not marked as uploaded, so a later call can still send it.
    if (m_uploaded[size_t(id)] || c.pending || c.samples.empty()) return;
    m_uploaded[size_t(id)] = true;
    pk_audio_clip(id, c.samples.data(), int(c.samples.size()), k_audio_rate, c.loop);
}

void WebAudio::upload_new() {
    for (int id = 0; id < clip_count(); ++id) upload(id);
}

void WebAudio::fill_clip(int id, AudioClip made) {
    AudioBackend::fill_clip(id, std::move(made));
    // AudioBackend::fill_clip runs first, since upload reads the clip from m_clips.
    if (clip(id)) upload(id);
}

void WebAudio::play(const AudioPlay& p) {
    AudioBackend::play(p);
    const AudioClip* c = clip(p.clip);
    if (!c) return;
    // Looping in either the play or the clip is enough to loop.
    pk_audio_play(int(p.source), p.clip, p.one_shot, p.muted, p.loop || c->loop, double(p.volume));
}

void WebAudio::stop(uint32_t source) { pk_audio_stop(int(source)); }
void WebAudio::set_muted(uint32_t source, bool muted) { pk_audio_mute(int(source), muted); }

}  // namespace pk::web

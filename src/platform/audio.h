#pragma once
// Audio sources and the backend that plays (or, headless, records) them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace pk {

struct AudioPlay {
    uint32_t source;   // which source asked
    int clip;          // backend clip id
    bool one_shot;
    bool muted;
    bool loop;
    float volume;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Clips are registered once at start-up; the id is what sources play.
    int add_clip(AudioClip clip);
    const AudioClip* clip(int id) const;
    int clip_count() const { return int(m_clips.size()); }
    // Gives a pending clip its samples (and loop flag). A source playing it meanwhile holds
    // at its start and is heard from then on.
    virtual void fill_clip(int id, AudioClip made);

    // Whether clips are heard: a backend that only records plays needs names, not samples.
    virtual bool plays_samples() const { return false; }

    // Plays are kept for tests and tools; a long windowed session turns this off.
    bool record_plays = true;
    virtual void play(const AudioPlay& p) { if (record_plays) m_plays.push_back(p); }
    virtual void stop(uint32_t source) { (void)source; }
    virtual void set_muted(uint32_t source, bool muted) { (void)source; (void)muted; }

    // Every play since the last clear (headless and windowed alike: tests read it).
    const std::vector<AudioPlay>& plays() const { return m_plays; }
    void clear_plays() { m_plays.clear(); }

protected:
    std::vector<AudioClip> m_clips;
    std::vector<AudioPlay> m_plays;
};

class AudioSource : public Component {
public:
    bool mute = false;
    int clip = -1;      // main clip (backend id)
    bool loop = false;
    float volume = 1;

    void awake() override;
    void on_destroy() override;
    // Restarts the main clip from its beginning (cuts the previous main clip, not one-shots).
    void play();
    void stop();
    // Overlapping play of a clip on top.
    void play_one_shot(int clip_id);
    void set_mute(bool m);
    uint32_t source_id() const { return m_id; }

private:
    uint32_t m_id = 0;
};

}  // namespace pk

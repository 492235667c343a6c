// Clips on a backend that is heard: the same ids as headless, registered before their samples
// are made, and filled in as the synthesis delivers them.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "audio/sound_managers.h"
#include "platform/audio.h"

namespace {

class HeardBackend : public pk::AudioBackend {
public:
    bool plays_samples() const override { return true; }
};

constexpr SoundPlayer k_players[] = {SoundPlayer::BGM_Manger, SoundPlayer::EffectSound_1_Manager, SoundPlayer::EffectSound_2_Manager};

}  // namespace

TEST(ClipDelivery, AHeardBackendHasTheHeadlessIdsAndGetsEverySampleOnDelivery) {
    pk::AudioBackend headless;
    HeardBackend heard;
    for (SoundPlayer p : k_players) EXPECT_EQ(register_sound_clips(heard, p), register_sound_clips(headless, p));
    // A play asked before the samples exist is kept with its clip, as any other.
    const int menu = register_sound_clips(heard, SoundPlayer::BGM_Manger)[size_t(MusicClip::menu)];
    heard.play({1, menu, false, false, true, 1});
    EXPECT_EQ(heard.plays().back().clip, menu);

    EXPECT_TRUE(deliver_sound_clips(heard, true));
    ASSERT_EQ(heard.clip_count(), headless.clip_count());
    for (int id = 0; id < heard.clip_count(); ++id) {
        EXPECT_FALSE(heard.clip(id)->pending) << heard.clip(id)->name;
        EXPECT_FALSE(heard.clip(id)->samples.empty()) << heard.clip(id)->name;
        EXPECT_EQ(heard.clip(id)->name, headless.clip(id)->name);
        EXPECT_TRUE(headless.clip(id)->samples.empty());  // nothing is made where nothing is heard
    }
    EXPECT_TRUE(heard.clip(menu)->loop);
    EXPECT_TRUE(deliver_sound_clips(headless));

    // Once the lists are made, a later backend gets its samples as it registers.
    HeardBackend later;
    register_sound_clips(later, SoundPlayer::EffectSound_2_Manager);
    for (int id = 0; id < later.clip_count(); ++id) EXPECT_FALSE(later.clip(id)->pending);
    EXPECT_TRUE(deliver_sound_clips(later));
}

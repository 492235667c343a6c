/*
 * Flips the stored sound switch and opens the three outside links for the settings page. The
 * constructor registers the handlers by name. A sound change runs from the players' mute through
 * Data_Manager to the two sprites and then the save. The links share one path, which plays the
 * click cue first.
 */
#include "shell/main_setting.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "shell/links.h"

Main_Setting::Main_Setting() {
    op("SoundChange", [this] { SoundChange(); });
    op("Social_Link", [this] { Social_Link(); });
    op("Video_Link", [this] { Video_Link(); });
    op("Games_Link", [this] { Games_Link(); });
}

void Main_Setting::SoundChange() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    if (d->Sound) {
        set_all_sound_muted(true);
        d->Sound = false;
    } else {
        set_all_sound_muted(false);
        // The cue comes after unmuting, so the players are no longer muted when the click is asked
        // for; switching off plays none.
        EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
        d->Sound = true;
    }
    show_sound(d->Sound);
    d->SaveSound();
}

void Main_Setting::CheckSoundState() {
    if (Data_Manager* d = Data_Manager::_Inst) show_sound(d->Sound);
}

void Main_Setting::show_sound(bool on) {
    const size_t i = on ? 0 : 1;
    if (Sound_Icon) Sound_Icon->sprite = Sp_Sound_Icon[i];
    if (Sound_Check) Sound_Check->sprite = Sp_Sound_Check[i];
}

void Main_Setting::open(const std::string& url) {
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
    shell::open_link(rt().device(), url);
}

void Main_Setting::Social_Link() { open(SocialUrl); }
void Main_Setting::Video_Link() { open(VideoUrl); }
void Main_Setting::Games_Link() { open(GamesUrl); }

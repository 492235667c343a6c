/*
 * Counts a cue's plays by turning its name into a player and a slot, the slot into a clip through
 * the player's Clip_List, and matching that clip in the backend's record. Cues that share a clip
 * are counted together.
 */
#include "support/sound_plays.h"

#include <algorithm>
#include <optional>

#include "audio/cues.h"
#include "audio/sound_managers.h"
#include "platform/audio.h"

namespace pk_test {

int cue_plays(pk::Runtime& rt, std::string_view cue_name) {
    const std::optional<SoundCue> cue = find_sound_cue(cue_name);
    if (!cue) return 0;
    const SoundPlayerBase* player = nullptr;
    if (cue->player == SoundPlayer::EffectSound_1_Manager) player = EffectSound_1_Manager::_Inst;
    if (cue->player == SoundPlayer::EffectSound_2_Manager) player = EffectSound_2_Manager::_Inst;
    // No player made yet, or a slot past its list, counts as 0.
    if (!player || cue->clip >= int(player->Clip_List.size())) return 0;
    const int clip = player->Clip_List[size_t(cue->clip)];
    const auto& all = rt.audio().plays();
    return int(std::count_if(all.begin(), all.end(), [clip](const pk::AudioPlay& p) { return p.clip == clip; }));
}

}  // namespace pk_test

#pragma once
// Every sound cue of the game: which player plays it, at which index of that player's clip
// list, and whether it replaces the main clip or plays once on top. The enumerator values are
// the clip indexes; the clip builders in clips.cpp produce their lists in the same order.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class SoundPlayer { BGM_Manger, EffectSound_1_Manager, EffectSound_2_Manager };

enum class SoundMode { one_shot, main_clip };

// Interface, reward and battle-flow sounds.
enum class Effect1Cue : int {
    Sound_Click_On = 0,
    Sound_Map_Bttn = 1,
    Sound_Ability_Loop = 2,
    Sound_Ability_Result = 3,
    Sound_Box_Ready = 4,
    Sound_Box_Open = 5,
    Sound_Box_Open_Effect = 6,
    Sound_Box_Shake = 7,
    Sound_NormalRune = 8,
    Sound_EpicRune = 9,
    Sound_LegendRune = 10,
    Sound_MysticRune = 11,
    Sound_CardMove = 12,
    Sound_PopOn = 13,
    Sound_RuneEuip = 14,
    Sound_GetCoin = 15,
    Sound_GetDia = 16,
    Sound_RunePageTab = 17,
    Sound_RuneResult = 18,
    Sound_RuneGage = 19,
    Sound_DiceCreate = 20,
    Sound_DiceMerge = 21,
    Sound_WaveStart = 22,
    Sound_DiceUpgrade = 23,
    Sound_NextTimer = 24,
    Sound_MeteoExplosion = 25,
    Sound_Fight = 26,
    Sound_Bubble = 27,
    Sound_Lose_Pop = 28,
    Sound_Win_Pop = 29,
    Sound_Timer = 30,
    Sound_DiceActive = 31,
    Sound_Monster_Die = 32,
    Sound_Coin_Effect = 33,
    Sound_TimerTick = 34,
};
inline constexpr int k_effect_1_clip_count = 35;

// Combat sounds, all one-shots.
enum class Effect2Cue : int {
    Sound_Shoot_Fire = 0,
    Sound_Shoot_Ice = 1,
    Sound_Shoot_Lightning = 2,
    Sound_Shoot_Wind = 3,
    Sound_Shoot_Land = 4,
    Sound_Shoot_poison = 5,
    Sound_Explosion_Fire = 6,
    Sound_Explosion_Ice = 7,
    Sound_Explosion_Lightning = 8,
    Sound_Explosion_Wind = 9,
    Sound_Explosion_Land = 10,
    Sound_Explosion_Poison = 11,
    Sound_Magic_Ready = 12,
    Sound_Player_Hit = 13,
    Sound_Skill_Start = 14,
    Sound_Skill_Mid = 15,
    Sound_Meteo_Start = 16,
    Sound_IceAge_Start = 17,
    Sound_Player_Skill = 18,
    Sound_Base_Shoot = 19,
    Sound_Base_Hit = 20,
    Sound_Player_Heal = 21,
    Sound_Continue_Game = 22,
    Sound_BarCut = 23,
    Sound_DiceChange = 24,
    Sound_DiceLock = 25,
    Sound_DiceChain = 26,
    Sound_BossWarning = 27,  // a boss enters the field (the battle's boss banner)
};
inline constexpr int k_effect_2_clip_count = 28;

// The music player's clips. Only the menu music is started by the game's rules; the battle
// loop is there for a scene that wants music under a battle.
enum class MusicClip : int { menu = 0, battle = 1 };
inline constexpr int k_music_clip_count = 2;

struct SoundCue {
    std::string_view name;  // the cue operation's name, also the clip's name
    SoundPlayer player;
    int clip;
    SoundMode mode;
};

// The table is built from the enumerators so a cue's name can never drift from its index.
#define PK_CUE1(cue, mode) SoundCue{#cue, SoundPlayer::EffectSound_1_Manager, int(Effect1Cue::cue), SoundMode::mode}
#define PK_CUE2(cue) SoundCue{#cue, SoundPlayer::EffectSound_2_Manager, int(Effect2Cue::cue), SoundMode::one_shot}
inline constexpr std::array<SoundCue, k_effect_1_clip_count + k_effect_2_clip_count> k_sound_cues{{
    PK_CUE1(Sound_Click_On, main_clip),
    PK_CUE1(Sound_Map_Bttn, main_clip),
    PK_CUE1(Sound_Ability_Loop, main_clip),
    PK_CUE1(Sound_Ability_Result, main_clip),
    PK_CUE1(Sound_Box_Ready, one_shot),
    PK_CUE1(Sound_Box_Open, one_shot),
    PK_CUE1(Sound_Box_Open_Effect, one_shot),
    PK_CUE1(Sound_Box_Shake, one_shot),
    PK_CUE1(Sound_NormalRune, one_shot),
    PK_CUE1(Sound_EpicRune, one_shot),
    PK_CUE1(Sound_LegendRune, one_shot),
    PK_CUE1(Sound_MysticRune, one_shot),
    PK_CUE1(Sound_CardMove, one_shot),
    PK_CUE1(Sound_PopOn, one_shot),
    PK_CUE1(Sound_RuneEuip, one_shot),
    PK_CUE1(Sound_GetCoin, one_shot),
    PK_CUE1(Sound_GetDia, one_shot),
    PK_CUE1(Sound_RunePageTab, one_shot),
    PK_CUE1(Sound_RuneResult, one_shot),
    PK_CUE1(Sound_RuneGage, one_shot),
    PK_CUE1(Sound_DiceCreate, one_shot),
    PK_CUE1(Sound_DiceMerge, one_shot),
    PK_CUE1(Sound_WaveStart, one_shot),
    PK_CUE1(Sound_DiceUpgrade, one_shot),
    PK_CUE1(Sound_NextTimer, one_shot),
    PK_CUE1(Sound_MeteoExplosion, one_shot),
    PK_CUE1(Sound_Fight, one_shot),
    PK_CUE1(Sound_Bubble, one_shot),
    PK_CUE1(Sound_Lose_Pop, one_shot),
    PK_CUE1(Sound_Win_Pop, one_shot),
    PK_CUE1(Sound_Timer, one_shot),
    PK_CUE1(Sound_DiceActive, one_shot),
    PK_CUE1(Sound_Monster_Die, one_shot),
    PK_CUE1(Sound_Coin_Effect, one_shot),
    PK_CUE1(Sound_TimerTick, one_shot),
    PK_CUE2(Sound_Shoot_Fire),
    PK_CUE2(Sound_Shoot_Ice),
    PK_CUE2(Sound_Shoot_Lightning),
    PK_CUE2(Sound_Shoot_Wind),
    PK_CUE2(Sound_Shoot_Land),
    PK_CUE2(Sound_Shoot_poison),
    PK_CUE2(Sound_Explosion_Fire),
    PK_CUE2(Sound_Explosion_Ice),
    PK_CUE2(Sound_Explosion_Lightning),
    PK_CUE2(Sound_Explosion_Wind),
    PK_CUE2(Sound_Explosion_Land),
    PK_CUE2(Sound_Explosion_Poison),
    PK_CUE2(Sound_Magic_Ready),
    PK_CUE2(Sound_Player_Hit),
    PK_CUE2(Sound_Skill_Start),
    PK_CUE2(Sound_Skill_Mid),
    PK_CUE2(Sound_Meteo_Start),
    PK_CUE2(Sound_IceAge_Start),
    PK_CUE2(Sound_Player_Skill),
    PK_CUE2(Sound_Base_Shoot),
    PK_CUE2(Sound_Base_Hit),
    PK_CUE2(Sound_Player_Heal),
    PK_CUE2(Sound_Continue_Game),
    PK_CUE2(Sound_BarCut),
    PK_CUE2(Sound_DiceChange),
    PK_CUE2(Sound_DiceLock),
    PK_CUE2(Sound_DiceChain),
    PK_CUE2(Sound_BossWarning),
}};
#undef PK_CUE1
#undef PK_CUE2

// Each player's cues are listed in clip order with no gaps, the first player's before the
// second's: k_sound_cues[int(Effect1Cue)] and k_sound_cues[k_effect_1_clip_count +
// int(Effect2Cue)] are those cues.
consteval bool cues_in_clip_order() {
    int next[3] = {0, 0, 0};
    for (std::size_t i = 0; i < k_sound_cues.size(); ++i) {
        const SoundCue& cue = k_sound_cues[i];
        const bool first_block = i < std::size_t(k_effect_1_clip_count);
        if ((cue.player == SoundPlayer::EffectSound_1_Manager) != first_block) return false;
        if (cue.clip != next[int(cue.player)]++) return false;
    }
    return next[1] == k_effect_1_clip_count && next[2] == k_effect_2_clip_count;
}
static_assert(cues_in_clip_order());

// The cue of that name, or nothing for a name that is not a cue.
constexpr std::optional<SoundCue> find_sound_cue(std::string_view name) {
    for (const SoundCue& cue : k_sound_cues) {
        if (cue.name == name) return cue;
    }
    return std::nullopt;
}

// The name of a player's clip `index` (the cue name; music clips are named after their use).
constexpr std::string_view sound_clip_name(SoundPlayer player, int index) {
    if (player == SoundPlayer::BGM_Manger) {
        if (index == int(MusicClip::menu)) return "BGM_Main";
        if (index == int(MusicClip::battle)) return "BGM_Battle";
        return {};
    }
    for (const SoundCue& cue : k_sound_cues) {
        if (cue.player == player && cue.clip == index) return cue.name;
    }
    return {};
}

#pragma once
// The battle controller: how a battle starts (normal, bonus stage, tutorial), wave starts, the
// next-wave countdown and the bonus clock, die and upgrade purchases, pause, continue, the
// results and the three exits. It is also the one entry point through which projectiles,
// bars, monsters and HUD controls reach the board, spawner, bars, shots, skills and wizard.
//
// - Countdowns run in fixed_update (scaled), so a pause or the continue offer freezes them.
// - Every exit cancels a pending StartWave so it cannot fire into the next screen.
// - The record reaches the HUD through the BattleHooks this controller implements.
#include <array>
#include <string>
#include <vector>

#include "attacks/attack_hooks.h"
#include "board/dice_battle_hooks.h"
#include "data/record_hooks.h"
#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Animator;
class Button;
class Object;
class ParticleSystem;
class Text;
}  // namespace pk
class Bar_Ctr;
class Borad_Ctr;
class Continue_Pop;
class DamagePop_Ctr;
class Effect_Ctr;
class IceAge;
class Lose_Pop;
class Meteo_Contorl;
class Monster_Ctr;
class Skill_Ctr;
class TimeResult_Pop;
class UI_Ingame;
class Vertical_Bar;
class Win_Pop;
class WizardPlayer;

class Ingame_Manager : public AttackHooks, public BattleHooks, public DiceBattleHooks {
public:
    static inline Ingame_Manager* _Inst = nullptr;
    static constexpr int k_continue_price = 25;  // diamonds for the one continue

    bool StartGame = false;
    bool Continue = false;
    bool CheckTimer = false;
    bool NextTimer = false;
    float WaveTimer = 0;
    bool StartTimeAtt = false;
    float TimeAtt = 0;
    float TimeAtt_Damage = 0;
    bool Tutorial_Touch = false;

    // ---- scene data: controllers
    ::Skill_Ctr* Skill_Ctr = nullptr;
    ::Effect_Ctr* Effect_Ctr = nullptr;
    ::Monster_Ctr* Monster_Ctr = nullptr;
    ::Borad_Ctr* Board_Ctr = nullptr;
    ::Bar_Ctr* Bar_Ctr = nullptr;
    ::WizardPlayer* WizardPlayer = nullptr;
    ::Meteo_Contorl* Meteo_Ctr = nullptr;
    ::IceAge* IceAgeSkill = nullptr;
    // ---- scene data: objects
    pk::Object* UI_InGame = nullptr;  // carries UI_Ingame
    pk::Object* Vertical_Bar = nullptr;
    pk::Object* DamagePop_Ctr = nullptr;
    pk::Object* GameLayer = nullptr;
    pk::Object* Ingame_Particle = nullptr;
    pk::Object* WaveLevel_Text = nullptr;  // the wave banner (a Text on it or its first child)
    pk::Object* Time_Text = nullptr;       // the bonus clock (holds Tx_TimeAtt)
    pk::Object* Pause_Pop = nullptr;
    pk::Object* Lose_Pop = nullptr;
    pk::Object* Win_Pop = nullptr;
    pk::Object* Continue_Pop = nullptr;
    pk::Object* TimeAttResult_Pop = nullptr;
    pk::Text* Tx_Wave = nullptr;
    pk::Text* Tx_IngameGold = nullptr;
    pk::Text* Tx_DicePrice = nullptr;
    pk::Text* Tx_TimeAtt = nullptr;
    pk::Text* Tx_WaveBanner = nullptr;
    pk::Button* CreateDice = nullptr;
    std::vector<pk::Object*> TopUI_List;
    std::vector<pk::Object*> Tutorial;
    std::array<pk::ParticleSystem*, 6> Pt_Upgrad{};  // fire, ice, wind, lightning, land, poison

    Ingame_Manager();
    void awake() override;
    void start() override;
    void fixed_update() override;
    void on_destroy() override;
    void on_application_pause(bool paused) override;

    // ---- BattleHooks (the record's calls)
    void CreateDice_On() override;
    void CreateDice_Off() override;
    void Update_IngameGold() override;
    void CheckUpgradUI() override;
    void SetWaveText() override;
    SpawnerHooks* spawner() override;

    // ---- DiceBattleHooks and AttackHooks (the board's, bars' and attacks' calls)
    bool tutorial_touch() const override { return Tutorial_Touch; }
    void set_tutorial_touch(bool on) override { Tutorial_Touch = on; }
    void SamllKockBack() override;
    void ShotSkill(int posidx, int level, int element) override;
    bool game_started() const override { return StartGame; }
    MonsterHooks* monster(int index) override;
    std::optional<pk::Vec3> zone_point(int k) override;
    MonsterHooks* tutorial_monster() override;
    void SetDamage(float value, pk::Vec3 pos, int kind) override;
    void play_wizard_state(std::string_view state) override;
    void End_Effect() override;

    // ---- flows
    void StartWave();
    void WaveCount_Text_On();
    void WaveCount_Text_Off();
    void TimeText_On();
    void CreateBoard();
    void SetDicePrice() override;
    void InPassive_LevelUp(int idx) override;
    void Continue_Pop_On();
    void Continue_Pop_Off();
    void Continue_Game();
    // The continue buys the rest of the battle, so its diamonds are stored with what that battle
    // stores: the result's grant (in its batch) or the way out from the pause pop-up. A kill
    // before either keeps the diamonds.
    void pay_continue();
    void Continue_Over();
    void Monster_MoveBack();
    void Win_Pop_On();
    void Lose_Pop_On();
    void TimeAttResult_Pop_On();
    void Pause_Pop_On();
    void Pause_Pop_Off();
    void Pause_Pop_Off_End();
    void Lose_Pop_Off();
    void Win_Pop_Off();
    void All_Pop_Off();
    void EndWave();
    void Pause_Home_Bttn() override;
    void Lose_Home_Bttn();
    void WindNext_Bttn();
    void Initialize();
    void Tutorial_Skip();
    void PlayTutorial(int idx) override;
    void Tutorial_Off() override;
    void LoadingPopOff();

    // ---- forwarding entry points
    int FindTarget(float damage) override;
    void ChainLightning_On(int idx, float Damage) override;
    void FreezeMonsterDamage(float damage) override;
    bool CombineCheck(int idx, int level, int element);
    void LevelUpSkill(int idx);
    void CheckAvailable_Skill();
    void StartUltimate();
    void StartNormalBar() override;
    void FirstStartNormalBar();
    void StartMeteoSkill() override;
    void StartIceAgeSkill() override;
    void SliceBar();
    void LockUpDownLine() override;
    void Skill_DecreaseDice();
    void Skill_LockOneDice();
    void Skill_LockOneLine();
    void ChangeAllBorad();
    void SetInGameUpgrade_Att(int idx);

    // The bonus clock text for `seconds` left: "00 : " then two digits.
    static std::string clock_text(float seconds);

private:
    bool m_continue_unpaid = false;  // the continue is taken and not yet stored
    void fit_screen();
    void start_battle();
    void rate_us_rule();
    void open_pop(pk::Object* pop);
    void close_pop(pk::Object* pop);
    void leave_to_main();
    UI_Ingame* hud() const;
};

#pragma once
// The battle HUD under the board: six element upgrade buttons with level and price texts, and
// the Meteor and Ice Age buttons with their gauges. In field names "Fire" is the Meteor skill
// and "Ice" the Ice Age skill.
//
// - A purchase runs in the battle controller (InPassive_LevelUp); the HUD only refreshes.
// - A gauge fills over its fill time while a wave is fought; when full the button fires the
//   skill; for 3 s of game time after that the gauge stays empty.
#include <array>

#include "attacks/attack_hooks.h"
#include "board/skill_element.h"

namespace pk {
class Button;
class Image;
class Object;
class Text;
}  // namespace pk
class Effect_Ctr;

class UI_Ingame : public pk::Component {
public:
    static constexpr float k_fill_time = 30, k_rune_fill_time = 25;
    static constexpr float k_return_time = 3;
    static constexpr int k_meteo_ability = 9, k_iceage_ability = 10;  // entries of Ability_Lock

    // Level text, price text and button per element, SKILL_ELEMENT order 0..5.
    std::array<pk::Text*, k_upgrade_elements> Level_Text{};  // Fire_Level .. Poison_Level
    std::array<pk::Text*, k_upgrade_elements> Price_Text{};  // Fire_Price .. Poison_Price
    std::array<pk::Button*, k_upgrade_elements> Upgrade{};   // Fire_Upgrade .. Poison_Upgrade

    pk::Image *FireSkill_Body = nullptr, *IceSkill_Body = nullptr;
    pk::Object *FireSkill_Lock = nullptr, *IceSkill_Lock = nullptr;
    pk::Object *FireSkill_Gage = nullptr, *IceSkill_Gage = nullptr;
    pk::Image *FireSkill_Fill = nullptr, *IceSkill_Fill = nullptr;
    pk::Object *FireSkill_Bloom = nullptr, *IceSkill_Bloom = nullptr;
    float FireTimer = 0, IceTimer = 0;
    float FireFillTime = k_fill_time, IceFillTime = k_fill_time;
    bool FireSkill = false, IceSkill = false;
    ::Effect_Ctr* Effect_Ctr = nullptr;
    pk::Object* Time_Text = nullptr;  // hidden in the bonus stage
    pk::Handle<AttackHooks> Battle;

    UI_Ingame();
    void start() override;
    void update() override;

    void InPassive_LevelUp(int idx);
    void CheckPrice();
    void SetText();
    void SetSkillButton();
    void Upgrade_On();
    void Upgrade_Off();
    void Skill_Meteo();
    void Skill_IceAge();
    void FireSkill_Return() { FireSkill = false; }
    void IceSkill_Return() { IceSkill = false; }
    void FullGage_Skill();
    void Initalize();

    static bool meteo_owned();
    static bool iceage_owned();

private:
    struct Gauge {
        float& timer;
        float& fill_time;
        bool& ready;
        pk::Image* fill;
        pk::Object* bloom;
    };
    Gauge meteo() { return {FireTimer, FireFillTime, FireSkill, FireSkill_Fill, FireSkill_Bloom}; }
    Gauge iceage() { return {IceTimer, IceFillTime, IceSkill, IceSkill_Fill, IceSkill_Bloom}; }
    static void fill_gauge(Gauge g, float dt);
    static void set_full(Gauge g);
    static void set_empty(Gauge g);
    void set_upgrades_enabled(bool on);
};

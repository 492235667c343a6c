#pragma once
// The ability page: twelve icons, the level-up control with its price, the roulette and the
// explanation bubbles; and the level-up pop-up.
//
// - A purchase is decided and stored in one step when the control is pressed: gold taken, the
//   ability drawn, levelled and saved. The 2 s roulette only shows what was drawn, so leaving
//   the screen mid-roulette loses nothing and charges nothing twice.
// - A pick that could not end on an ability is never started: the control stays unpressable.
#include <array>
#include <string>

#include "meta/meta_hub.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace pk {
class Button;
class Image;
class Object;
class Text;
}  // namespace pk


enum Ability_Type {
    Ability_2SpotDice,
    Ability_NextBonus,
    Ability_Gethp,
    Ability_Totalhp,
    Ability_Critical,
    Ability_TotalAtk,
    Ability_CutPrice,
    Ability_WaveBonus,
    Ability_MpSpeed,
    Ability_Meteor,
    Ability_IceAge,
    Ability_BarSpeed,
};

// One icon.
class Ability : public pk::Component {
public:
    pk::Object* Icon = nullptr;
    pk::Object* Lock = nullptr;
    pk::Text* Level_Text = nullptr;
    void lockAbility();
    void UnlockAbility();
    void SetLevelText(int level);
};

class Ability_Pop : public pk::Component {
public:
    pk::Image* Icon = nullptr;
    pk::Text* Level_Text = nullptr;
    pk::Text* Icon_Name = nullptr;
    pk::Text* Before_Text = nullptr;
    pk::Text* After_Text = nullptr;
    pk::Object* Back_Light = nullptr;
    std::array<int, 12> Ability_IconImage{};  // sprite ids by ability index
    bool Setting = false;

    void awake() override;
    void SetPop(Ability_Type type);
    void Initialize();
    void PopOff_Play();
    void SetActive();
    void update() override;
};

class Ability_Ctr : public pk::Component {
public:
    std::array<Ability*, 12> Ability_List{};
    pk::Object* Select_Frame = nullptr;
    pk::Image* Ability_Explantion = nullptr;
    pk::Text* Tx_Explantion_Name = nullptr;
    pk::Text* Tx_Explantion = nullptr;
    int RanPos = 0;
    bool Pick = false;
    pk::Button* Btn_Ability_Levelup = nullptr;
    pk::Text* Ability_Price = nullptr;
    // The price with thousands separators ("{0:#,###}"): the front end owns the format and the
    // scene builder hands it in. Unset, the price shows as a plain whole number.
    std::string (*Format_Grouped)(double) = nullptr;
    std::array<int, 3> Speak_Bubble{};  // left, right, middle column bubbles
    // Where each of those bubbles hangs from the icon, as its picture's horizontal pivot: the left
    // column's reaches right and the right column's left, so neither runs off the screen.
    std::array<float, 3> Speak_Pivot_X{0.5f, 0.5f, 0.5f};
    pk::Object* Bubble_Text = nullptr;  // the bubble's texts, kept on the middle of its picture
    int Bubbleidx = -1;
    pk::Handle<MetaHub> hub;
    pk::Handle<Ability_Pop> pop;

    static constexpr int k_roulette_steps = 20;
    static constexpr float k_roulette_step_seconds = 0.1f;

    void awake() override;
    void start() override;
    void on_disable() override;

    void StartRanPick();
    // The weighted draw over running sums of the weights (on a copy); -1 when nothing can be drawn.
    int RandomWeight();
    int RandomNum();
    void CheckGold();
    void SetAbility_Icon();
    void Select_Explantion(int idx);
    void SpeakBubble_Off();
    // Whether a pick started now could end on an ability.
    bool CanPick() const;

private:
    pk::Seq RandomPick(int result);
    void finish_pick(bool reveal);
    int m_result = 0;  // the ability the running pick has already levelled
    void refresh_price();
};

// Texts of the level-up pop-up and the bubble, by ability index, for value v and step r.
std::string ability_pop_name(int idx);
std::string ability_before_text(int idx, float v, float r);
std::string ability_after_text(int idx, float v, float r);
std::string ability_bubble_name(int idx);
std::string ability_bubble_text(int idx, float v);
// A float in the general format with at most 7 significant digits ("5.9", "2.4", "50").
std::string general_number(float v);

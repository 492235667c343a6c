#pragma once
// The battle's pop-ups: win, lose, bonus-stage result and continue. The scene builder makes
// each a modal pop-up and puts these on its panel, beside the shell's Pop_Up.
// The result pop-ups grant their rewards at the moment they open (SetResult), so leaving the
// battle afterwards by any exit keeps them.
#include <string>
#include <vector>

#include "platform/component.h"

namespace pk {
class Animator;
class Image;
class Object;
class Text;
}  // namespace pk

// How amounts are shown with thousands separators ("{0:#,###}"); the front end owns the
// format and the scene builder hands it in. Unset, amounts show as plain whole numbers.
using GroupedFormat = std::string (*)(double);

// Shared by the win and lose pop-ups: rewards and the world's name and picture.
class ResultPopBase : public pk::Component {
public:
    GroupedFormat Format_Grouped = nullptr;
    pk::Text* Tx_GetGold = nullptr;
    pk::Text* Tx_GetDia = nullptr;
    pk::Image* Map = nullptr;
    pk::Text* Tx_MapName = nullptr;
    std::vector<int> MapImage;  // four world pictures (sprite ids)

    int granted_gold = 0, granted_dia = 0;  // what the last SetResult granted

protected:
    void show_and_grant_gold();
    void show_world();
    void grant_dia();
};

class Win_Pop : public ResultPopBase {
public:
    void SetResult();
};

class Lose_Pop : public ResultPopBase {
public:
    pk::Text* Tx_ClearWave = nullptr;
    pk::Object* Flag = nullptr;  // progress marker on a 360-unit track
    void SetResult();
};

class TimeResult_Pop : public pk::Component {
public:
    GroupedFormat Format_Grouped = nullptr;
    int Result_Gold = 0;
    int Result_dia = 0;
    int _Type = 0;  // the Rune_Type won
    pk::Text* Tx_Result_Gold = nullptr;
    pk::Text* Tx_Result_Dia = nullptr;
    pk::Text* Tx_TotalDamage = nullptr;
    pk::Image* Result_Rune = nullptr;
    std::vector<int> Rune_Image;  // one picture per Rune_Type

    TimeResult_Pop();
    void SetResult();
    void TitleScene();

    // Grade of a roll r in [1, 101): 50 % low, 35 % mid, 13 % high, 2 % legend.
    static int grade_of(int r);
};

class Continue_Pop : public pk::Component {
public:
    float Countdown = 6;
    pk::Text* Tx_Countdown = nullptr;  // the seconds left, read from the countdown animation

    Continue_Pop();
    void awake() override;
    void update() override;
    void StartCountDown();
    void TimerSound();
    void EndCoundDown();

private:
    pk::Animator* m_anim = nullptr;
};

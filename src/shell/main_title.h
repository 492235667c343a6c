#pragma once
// The title page: normal or hard mode, the bonus-stage timer and entry, the world backdrop and
// the coin flight after a diamond reward.
#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "board/dice_battle_hooks.h"
#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Button;
class Image;
class Object;
class Runtime;
class Text;
}  // namespace pk

class Main_Title : public pk::Component {
public:
    pk::Object* Wr1_Back = nullptr;
    pk::Object* Wr2_Back = nullptr;
    pk::Object* Wr3_Back = nullptr;
    std::chrono::seconds BonusTime{0};  // elapsed since BonusStageTime, every fixed step
    pk::Text* World_Text = nullptr;
    pk::Text* Stage_Text = nullptr;
    pk::Text* Tx_BonusTime = nullptr;
    pk::Button* Bonus_Bttn = nullptr;
    pk::Object* Mode = nullptr;
    pk::Object* NormalMode = nullptr;
    pk::Object* HardMode = nullptr;
    pk::Image* BackSky = nullptr;
    std::array<int, 2> BackImage{-1, -1};  // sprite ids: [0] normal sky, [1] hard sky
    pk::Vec3 EndPos;                        // world: where the coins land (the diamond counter)
    std::function<pk::Object&(pk::Runtime&, pk::Object*)> Pre_Coin;  // one flying coin with a Beziercurve
    pk::Object* Parents = nullptr;

    static constexpr int k_coin_count = 20;
    static constexpr float k_coin_delay = 0.5f, k_coin_interval = 0.01f, k_blind_seconds = 3;
    static constexpr const char* k_bonus_label = "Bonus Stage";

    // The countdown text for the time elapsed since BonusStageTime, and whether the six hours
    // are over. A clock set back (negative time) counts as no time elapsed: "05h : 59m".
    struct BonusClock {
        std::string text;
        bool open = false;
    };
    static BonusClock bonus_clock(std::chrono::seconds elapsed);

    Main_Title();
    void awake() override;
    void start() override;
    void fixed_update() override;

    void ModeChange();
    void Play_BonusStage();
    void StartCoin_Bazier();
    void Blind_Off();
    void CheckMode();
    void ChangeSelectMap(int map);

private:
    pk::Seq coin_flight();
};

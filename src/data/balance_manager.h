#pragma once
// The balance constants: element base attacks, the die price and the in-battle upgrade step.
// The base attacks are construction values scene data may retune; the three price values are
// set again on wake, so they always hold the values below.
#include "platform/component.h"

class Balance_Manager : public pk::Component {
public:
    // The instance that woke first, for as long as it lives; a later one takes over only when
    // no live one is left.
    static inline Balance_Manager* _Inst = nullptr;

    static constexpr int k_create_dice_price = 100;
    static constexpr float k_create_dice_rate = 1.037f;
    static constexpr int k_dice_upgrade_rate = 150;

    float Fire_Base_Att = 10;
    float Ice_Base_Att = 8;
    float Wind_Base_Att = 4;
    float Poison_Base_Att = 12;
    float Land_Base_Att = 12;
    float Lightning_Base_Att = 11;

    int Create_Dice_Price = k_create_dice_price;    // price of the first die of a battle
    float Create_Dice_Rate = k_create_dice_rate;    // growth factor of the die price
    int DiceUpgrade_Rate = k_dice_upgrade_rate;     // price step of in-battle element upgrades

    void awake() override;
    void on_destroy() override;

    // The live instance, or the defaults when none is awake (tests, screens without one).
    static const Balance_Manager& values();
};

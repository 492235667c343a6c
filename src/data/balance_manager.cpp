/*
 * Publishes one live set of balance values and falls back to a static default set when no instance
 * is awake.
 */
#include "data/balance_manager.h"

void Balance_Manager::awake() {
    Create_Dice_Price = k_create_dice_price;
    Create_Dice_Rate = k_create_dice_rate;
    DiceUpgrade_Rate = k_dice_upgrade_rate;
    if (!_Inst) _Inst = this;
}

void Balance_Manager::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

const Balance_Manager& Balance_Manager::values() {
    static const Balance_Manager defaults;
    return _Inst ? *_Inst : defaults;
}

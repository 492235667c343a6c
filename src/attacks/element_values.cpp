/*
 * Maps element indexes to the fields of the game record and computes shot damage and upgrade
 * prices from them. The two pointer lookups give callers direct read and write access to a level
 * or price. inputs_for gathers one element's numbers so that shot_attack can apply a single
 * formula to all of them. Prices are derived from levels, so any change of level has to be
 * followed by SetInPassivePrice.
 */
#include "attacks/element_values.h"

#include <cmath>

#include "board/skill_element.h"
#include "data/balance_manager.h"
#include "data/data_manager.h"

int* upgrade_level(Data_Manager& d, int element) {
    switch (element) {
        case SKILL_FIRE: return &d.InFireUpgrade_Level;
        case SKILL_WATER: return &d.InIceUpgrade_Level;
        case SKILL_WIND: return &d.InWindUpgrade_Level;
        case SKILL_LIGHTNING: return &d.InLightningUpgrade_Level;
        case SKILL_LAND: return &d.InLandUpgrade_Level;
        case SKILL_POSION: return &d.InPoisonUpgrade_Level;
        default: return nullptr;
    }
}

int* upgrade_price(Data_Manager& d, int element) {
    switch (element) {
        case SKILL_FIRE: return &d.InFirePassive_Price;
        case SKILL_WATER: return &d.InIcePassive_Price;
        case SKILL_WIND: return &d.InWindPassive_Price;
        case SKILL_LIGHTNING: return &d.InLightningPassive_Price;
        case SKILL_LAND: return &d.InLandPassive_Price;
        case SKILL_POSION: return &d.InPoisonPassive_Price;
        default: return nullptr;
    }
}

namespace {

struct ElementInputs {
    float base_att = 0;
    int merge_rate = 0;
    int upgrade = 1;
    float rune = 0;
};

ElementInputs inputs_for(int element, const Data_Manager& d, const Balance_Manager& b) {
    switch (element) {
        case SKILL_FIRE: return {b.Fire_Base_Att, d.Fire_Merge_Rate, d.InFireUpgrade_Level, d.Rune_Fire_Value};
        case SKILL_WATER: return {b.Ice_Base_Att, d.Ice_Merge_Rate, d.InIceUpgrade_Level, d.Rune_Ice_Value};
        case SKILL_WIND: return {b.Wind_Base_Att, d.Wind_Merge_Rate, d.InWindUpgrade_Level, d.Rune_Wind_Value};
        case SKILL_LIGHTNING:
            return {b.Lightning_Base_Att, d.Lightning_Merge_Rate, d.InLightningUpgrade_Level, d.Rune_Lightning_Value};
        case SKILL_LAND: return {b.Land_Base_Att, d.Land_Merge_Rate, d.InLandUpgrade_Level, d.Rune_Land_Value};
        case SKILL_POSION: return {b.Poison_Base_Att, d.Poison_Merge_Rate, d.InPoisonUpgrade_Level, d.Rune_Poison_Value};
        // An unknown element gets no base, merge or rune value and upgrade level 1, which leaves
        // only the total-attack ability times 10.
        default: return {};
    }
}

}  // namespace

float shot_attack(int element, int level) {
    static const Data_Manager k_new_game{};
    const Data_Manager& d = Data_Manager::_Inst ? *Data_Manager::_Inst : k_new_game;
    ElementInputs in = inputs_for(element, d, Balance_Manager::values());
    // With base 5, merge 2 and level 3 this gives 15 + 4 = 19. An ability of 1 makes 20, upgrade
    // level 2 makes 24, a rune of 0.5 makes 36, and the result is 360. The ability is added before
    // the factors, so upgrade and rune scale it too.
    float a = in.base_att * static_cast<float>(level) + static_cast<float>(in.merge_rate * (level - 1));
    a = a + d.Ability_6_TotalAtt;
    a = a * std::pow(1.2f, static_cast<float>(in.upgrade - 1));
    return (a + a * in.rune) * 10.f;
}

// Level 1 costs 400 whatever the rate; with a rate of 100, level 3 costs 600.
int upgrade_price_for(int level) { return Balance_Manager::values().DiceUpgrade_Rate * (level - 1) + 400; }

void SetInPassivePrice(Data_Manager& d) {
    // The lookups are dereferenced unchecked, so k_upgrade_elements must not exceed the indexes
    // they handle.
    for (int i = 0; i < k_upgrade_elements; ++i) *upgrade_price(d, i) = upgrade_price_for(*upgrade_level(d, i));
}

void InitInPassive_Preice(Data_Manager& d) {
    for (int i = 0; i < k_upgrade_elements; ++i) *upgrade_level(d, i) = 1;
    SetInPassivePrice(d);
}

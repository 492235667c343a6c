// The twelve permanent abilities: derived values, pick weights, levels and the price ladder.
//
// - Values are single-precision and computed in the written order (step x level + base, then
//   minus the step), so what a battle reads and what a pop-up shows agree to the last digit.
// - Weights may fall to 0 and below; they are used as they are (a weight that does not raise
//   the running sum can never be drawn).
#include <climits>
#include <cmath>

#include "data/data_manager.h"

namespace {

constexpr std::array<float, Data_Manager::k_ability_count> k_rates{1, 10, 10, 30, 1, 10, 50, 1, 2, 10, 0.4f, 0.15f};

int raw_weight(int idx, int level) {
    int base = idx <= 8 ? 500 : idx <= 10 ? 250 : 120;
    return base - 20 * level;
}

}  // namespace

float Data_Manager::ability_value(int idx, int level) {
    const float L = float(level);
    const float r = k_rates[size_t(idx)];
    const bool owned = level > 0;
    switch (idx) {
        case 0: return owned ? r * L + 2 : 0;
        case 1: return owned ? r * L + 30 : 0;
        case 2: return owned ? r * L + 20 : 20;
        case 3: return owned ? r * L + 500 : 500;
        case 4: return owned ? r * L + 2 : 1;
        case 5: return owned ? r * L : 0;
        case 6: return owned ? r * L : 0;
        case 7: return owned ? r * L : 0;
        case 8: return owned ? (r * L + 6) - r : 6;
        case 9: return owned ? (r * L + 50) - r : 50;
        case 10: return owned ? (r * L + 2) - r : 1;
        case 11: return owned ? 6.5f - (r * L - r) : 6.5f;
        default: return 0;
    }
}

void Data_Manager::SetAbility() {
    Ability_Rate = k_rates;
    std::array<float, k_ability_count> v{};
    for (int i = 0; i < k_ability_count; ++i) {
        v[size_t(i)] = ability_value(i, Ability_Lock[size_t(i)] ? Ability_Level[size_t(i)] : 0);
        Ability_Weight[size_t(i)] = raw_weight(i, Ability_Level[size_t(i)]);
    }
    Ability_1_SpotDice = v[0];
    Ability_2_NextBonus = v[1];
    Ability_3_GetHp = v[2];
    Ability_4_TotalHp = v[3];
    Ability_5_Critical = v[4];
    Ability_6_TotalAtt = v[5];
    Ability_7_StartGoldBouns = v[6];
    Ability_8_KillBonus = v[7];
    Ability_9_MpSpeed = v[8];
    Ability_10_Meteo = v[9];
    Ability_11_IceAge = v[10];
    Ability_12_BarSpeed = v[11];
}

void Data_Manager::SetAbility_Weight() {
    for (int i = 1; i < k_ability_count; ++i) Ability_Weight[size_t(i)] += Ability_Weight[size_t(i - 1)];
}

void Data_Manager::LevelUpAbility(int idx) {
    if (idx < 0 || idx >= k_ability_count) return;
    Ability_Lock[size_t(idx)] = true;
    Ability_Level[size_t(idx)] = std::min(Ability_Level[size_t(idx)] + 1, k_ability_max_level);
}

int Data_Manager::ability_price(int count) {
    const float price = std::pow(1.1f, float(count)) * 500.f / 10.f;
    // Beyond INT_MAX / 10 the ladder has reached its top.
    if (!(price < float(INT_MAX / 10))) return INT_MAX;
    return 10 * int(std::trunc(price));
}

void Data_Manager::Check_AbilityPrice() { Ability_Price = ability_price(Ability_Count); }

void Data_Manager::AddAbilityCount() {
    if (Ability_Count < INT_MAX) ++Ability_Count;
    Check_AbilityPrice();
    SaveAbility();
}

float Data_Manager::derived_ability(int idx) const {
    const float values[k_ability_count] = {Ability_1_SpotDice, Ability_2_NextBonus, Ability_3_GetHp, Ability_4_TotalHp,
                                           Ability_5_Critical, Ability_6_TotalAtt, Ability_7_StartGoldBouns,
                                           Ability_8_KillBonus, Ability_9_MpSpeed, Ability_10_Meteo, Ability_11_IceAge,
                                           Ability_12_BarSpeed};
    return idx >= 0 && idx < k_ability_count ? values[idx] : 0;
}

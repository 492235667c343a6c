/*
 * Answers what a rune type number fixes: kind, bonus, texts, tint, sprite names and combine price.
 * Grade and element are computed from the number and then index small tables, so the tables must
 * keep the enum's order. Out-of-range input gets an empty text, zero or a default entry and never
 * reaches past a table.
 */
#include "runes/rune_type.h"

#include <array>

#include "data/data_manager.h"

namespace runes {

// Lightning_Mid is 8, so its element is 8 % 6 = 2 and the table gives Kind_Lightning, whose value
// is 4. Adding one to the element would give 3, which is Kind_Wind.
Rune_Kind kind_of(Rune_Type t) {
    static constexpr std::array<Rune_Kind, 6> k_by_element = {Kind_Fire, Kind_Ice, Kind_Lightning,
                                                              Kind_Wind, Kind_Land, Kind_Poison};
    if (is_special(t)) return Kind_Special;
    if (!is_elemental(t)) return Kind_None;
    return k_by_element[size_t(element_of(t))];
}

bool slot_accepts(Rune_Kind slot, Rune_Kind rune) {
    if (rune == Kind_Special) return slot == Kind_Special;
    // Must come before the last test, where a rune without a kind would equal an open slot's
    // Kind_None and be let in.
    if (rune == Kind_None) return false;
    return slot == rune || slot == Kind_None;
}

float rune_value(const Data_Manager& d, Rune_Type t) {
    if (!is_elemental(t)) return 0;
    const size_t grade = size_t(grade_of(t));
    return grade < d.Rune_Rate.size() ? d.Rune_Rate[grade] : 0.f;
}

const char* grade_text(int grade) {
    static constexpr std::array<const char*, 5> k = {"-normal-", "-rare-", "-epic-", "-legend-", "-mystic-"};
    return grade >= 0 && grade < 5 ? k[size_t(grade)] : "";
}

// These texts are fixed and not computed from Rune_Rate, so a change to the rates needs a matching
// change here.
const char* value_text(int grade) {
    static constexpr std::array<const char*, 4> k = {"+0.5%", "+2%", "+7%", "+15%"};
    return grade >= 0 && grade < 4 ? k[size_t(grade)] : "";
}

const char* explanation_text(Rune_Type t) {
    static constexpr std::array<const char*, 12> k = {
        "spawn two dice at once",
        "makes every run powerful",
        "splash range of the fire dice is increased",
        "freeze time of the ice dice is increased",
        "got one more target for chain lightening",
        "got one more missile of wind dice",
        "enemy's speed decreases when it is poisoned",
        "get the gold when the masic circle blow up",
        "reduces meteo skill time",
        "reduces freeze skill time",
        "fill empty dice slots with basic attack dice",
        "knock back attaking enemy by spawning dice",
    };
    return is_special(t) ? k[size_t(t - k_first_special)] : "";
}

pk::Color grade_color(int grade) {
    static constexpr std::array<std::array<int, 3>, 5> k = {
        {{255, 255, 255}, {175, 235, 255}, {255, 155, 252}, {236, 200, 57}, {136, 255, 136}}};
    if (grade < 0 || grade > 4) grade = 0;
    const auto& c = k[size_t(grade)];
    return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
}

std::string sprite_name(Rune_Type t) { return "rune_" + std::to_string(int(t)); }
std::string frame_sprite_name(int grade) { return "rune_frame_" + std::to_string(grade); }

int combine_price(Rune_Type t) {
    // The upper bound also protects the table: Wind_Mid (9) has grade 1 and costs 5000, while
    // Fire_Legend (18) has grade 3, past the three prices.
    if (!is_elemental(t) || t >= k_first_uncombinable) return 0;
    static constexpr std::array<int, 3> k = {1000, 5000, 23000};
    return k[size_t(grade_of(t))];
}

}  // namespace runes

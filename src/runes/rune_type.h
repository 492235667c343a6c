#pragma once
// The rune catalogue: the 36 rune types, the slot kinds, the grades and everything a type fixes
// (grade, element, kind, bonus value, texts, tint, picture).
//
// - Elemental types follow one rule: type = 6 x grade + element, element order Fire, Ice,
//   Lightning, Wind, Land, Poison. The 12 types from 24 on are the mystic special runes.
// - Rune_Kind has its own element order (Fire, Ice, Wind, Lightning, Poison, Land); kinds are
//   found from the element index, never by position.
#include <string>

#include "data/rune_type_fwd.h"
#include "platform/math.h"

class Data_Manager;

enum Rune_Type : int {
    Fire_Low, Ice_Low, Lightning_Low, Wind_Low, Land_Low, Poison_Low,
    Fire_Mid, Ice_Mid, Lightning_Mid, Wind_Mid, Land_Mid, Poison_Mid,
    Fire_Height, Ice_Height, Lightning_Height, Wind_Height, Land_Height, Poison_Height,
    Fire_Legend, Ice_Legend, Lightning_Legend, Wind_Legend, Land_Legend, Poison_Legend,
    MultiSpawn_Rune, Buff_Rune, Fire_Special, Ice_Special, Lightning_Special, Wind_Special,
    Poison_Special, Land_Special, Meteo_Special, IceAge_Special, BaseAtt_Rune, Knockback_Rune,
    END,
};
static_assert(END == pk::k_rune_end && END == pk::k_rune_type_count);

enum Rune_Kind : int {
    Kind_None, Kind_Fire, Kind_Ice, Kind_Wind, Kind_Lightning, Kind_Poison, Kind_Land, Kind_Special,
};

namespace runes {

constexpr int k_first_special = MultiSpawn_Rune;
constexpr int k_grade_mystic = 4;
constexpr int k_first_uncombinable = Fire_Legend;  // legend and mystic runes are never combined

constexpr bool is_rune(int type) { return type >= 0 && type < pk::k_rune_type_count; }
constexpr bool is_special(Rune_Type t) { return t >= k_first_special && t < END; }
constexpr bool is_elemental(Rune_Type t) { return t >= 0 && t < k_first_special; }
// 0 normal, 1 rare, 2 epic, 3 legend, 4 mystic.
constexpr int grade_of(Rune_Type t) { return is_special(t) ? k_grade_mystic : int(t) / 6; }
// Element index in Rune_Type order (Fire 0, Ice 1, Lightning 2, Wind 3, Land 4, Poison 5).
constexpr int element_of(Rune_Type t) { return int(t) % 6; }
Rune_Kind kind_of(Rune_Type t);
// An elemental kind goes into slots of its own kind and Kind_None; a special only into Kind_Special.
bool slot_accepts(Rune_Kind slot, Rune_Kind rune);

// Bonus of one rune: Rune_Rate[grade] for an elemental rune, 0 for a special one.
float rune_value(const Data_Manager& d, Rune_Type t);

const char* grade_text(int grade);            // "-normal-" .. "-mystic-"
const char* value_text(int grade);            // "+0.5%" .. "+15%"; "" for mystic
const char* explanation_text(Rune_Type t);    // special runes; "" otherwise
pk::Color grade_color(int grade);             // the inventory frame tint
std::string sprite_name(Rune_Type t);         // "rune_<type>"
std::string frame_sprite_name(int grade);     // "rune_frame_<grade>"

// Combine: the gold price of three runes of `t`, 0 when `t` cannot be combined.
int combine_price(Rune_Type t);
constexpr int k_change_price = 5000;
constexpr int k_page_2_price = 500;

}  // namespace runes

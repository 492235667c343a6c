#pragma once
// The rune catalogue defines the enumerators (36 runes, then END = 36 for "no rune"); the game
// state record and the screen flags only carry and store the value.
enum Rune_Type : int;

namespace pk {
constexpr int k_rune_type_count = 36;  // valid runes are 0..35
constexpr int k_rune_end = 36;         // the value of END: an empty page slot
}  // namespace pk

#pragma once
// The rune values of the game state record: the six element totals, the twelve special flags
// with their derived battle values and the two page-complete flags. Battles only read them.
//
// - With the page views on the main screen the values come from the pages' slots; where no
//   page view exists (a battle started straight from the command line, `sim`) they come from
//   the stored page keys, so a headless battle plays as the window would.
// - Special flags are kept as an invariant: a flag is on exactly while a slot of either page
//   holds that special rune (special runes only ever sit in special slots).
#include <vector>

#include "runes/rune_type.h"

class Data_Manager;
struct RunePageHooks;

namespace runes {

// The slot layout both pages share with their views: slot counts and the kind of every slot.
constexpr int k_page_1_slots = 15;
constexpr int k_page_2_slots = 21;
const std::vector<Rune_Kind>& page_slot_kinds(int page);  // page 1 or 2

// The record's flag of a special type; nullptr for other types.
bool* special_flag(Data_Manager& d, Rune_Type t);
const bool* special_flag(const Data_Manager& d, Rune_Type t);

// Data_Manager.SetRuneValue: the element totals from page 1 and, while unlocked, page 2.
void SetRuneValue(Data_Manager& d);
// Data_Manager.SetSpecialRune: sets the flag of a special type; other types change nothing.
void SetSpecialRune(Data_Manager& d, Rune_Type t, bool value);
// Derived values: chain links, stun time and wind count from the flags (battle start).
void CheckSpecialRune(Data_Manager& d);
void CheckRuneBuff(Data_Manager& d);

// The rune page refresh after every equip or take-off: totals, special flags, complete flags,
// buff value.
void refresh_rune_values(Data_Manager& d);

// Everything above from explicit slot contents (a page's slots in order, END when empty).
void apply_pages(Data_Manager& d, const std::vector<Rune_Type>& page_1, const std::vector<Rune_Type>& page_2);
// A page's slots as the record would save them; empty without the page.
std::vector<Rune_Type> slots_of(const RunePageHooks* page);
// The pages as stored, checked against the layout (a rune the slot would not take counts as
// empty). For screens without page views.
std::vector<Rune_Type> stored_page(const Data_Manager& d, int page);

}  // namespace runes

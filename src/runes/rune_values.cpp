/*
 * Turns the contents of the two rune pages into the record's rune values. slots_of reads a page
 * view and stored_page reads the saved keys; either list can go to apply_pages, which sets totals,
 * special flags, complete flags and the buff value in that order. Values are rebuilt from the
 * lists and not adjusted by differences, so repeating a call with the same lists gives the same
 * result. CheckSpecialRune is not on that path and has to run separately, once the flags are
 * right.
 */
#include "runes/rune_values.h"

#include <array>

#include "data/data_manager.h"
#include "data/record_hooks.h"

namespace runes {

namespace {

// Position is the slot index, so reordering entries changes which stored runes still fit. Twelve
// element slots, two open and one special make 15, which has to equal k_page_1_slots.
std::vector<Rune_Kind> make_page_1() {
    // Two slots of each element, two open slots, the special slot last (index 14).
    std::vector<Rune_Kind> k = {Kind_Fire, Kind_Fire, Kind_Ice,    Kind_Ice,  Kind_Wind, Kind_Wind, Kind_Lightning,
                                Kind_Lightning, Kind_Poison, Kind_Poison, Kind_Land, Kind_Land, Kind_None, Kind_None,
                                Kind_Special};
    return k;
}

std::vector<Rune_Kind> make_page_2() {
    // Two slots of each element, six open slots, the three special slots last (18, 19, 20).
    std::vector<Rune_Kind> k = {Kind_Fire,   Kind_Fire,   Kind_Ice,  Kind_Ice,  Kind_Wind, Kind_Wind, Kind_Lightning,
                                Kind_Lightning, Kind_Poison, Kind_Poison, Kind_Land, Kind_Land, Kind_None, Kind_None,
                                Kind_None,   Kind_None,   Kind_None, Kind_None, Kind_Special, Kind_Special,
                                Kind_Special};
    return k;
}

float* element_total(Data_Manager& d, int element) {
    switch (element) {
        case 0: return &d.Rune_Fire_Value;
        case 1: return &d.Rune_Ice_Value;
        case 2: return &d.Rune_Lightning_Value;
        case 3: return &d.Rune_Wind_Value;
        case 4: return &d.Rune_Land_Value;
        default: return &d.Rune_Poison_Value;
    }
}

// Adds on top of what the totals already hold, so totals must zero them first.
void sum_into(Data_Manager& d, const std::vector<Rune_Type>& slots) {
    for (Rune_Type t : slots)
        if (is_elemental(t)) *element_total(d, element_of(t)) += rune_value(d, t);
}

bool complete(const std::vector<Rune_Type>& slots) {
    if (slots.empty()) return false;
    for (Rune_Type t : slots)
        if (t == END) return false;
    return true;
}

// With Fire_Low (0) on page 1 and Fire_Mid (6) on page 2, the fire total is Rune_Rate[0] while
// page 2 is locked and Rune_Rate[0] + Rune_Rate[1] once it is unlocked.
void totals(Data_Manager& d, const std::vector<Rune_Type>& page_1, const std::vector<Rune_Type>& page_2) {
    for (int e = 0; e < 6; ++e) *element_total(d, e) = 0;
    sum_into(d, page_1);
    if (d.Unlock_Page_2) sum_into(d, page_2);
}

void flags(Data_Manager& d, const std::vector<Rune_Type>& page_1, const std::vector<Rune_Type>& page_2) {
    // All flags are cleared before the slots set them again. If two slots hold the same special
    // rune and one is emptied, the other still turns the flag on.
    for (int t = k_first_special; t < END; ++t) SetSpecialRune(d, Rune_Type(t), false);
    for (const auto* page : {&page_1, &page_2})
        for (Rune_Type t : *page) SetSpecialRune(d, t, true);
}

}  // namespace

const std::vector<Rune_Kind>& page_slot_kinds(int page) {
    static const std::vector<Rune_Kind> k_1 = make_page_1(), k_2 = make_page_2();
    return page == 2 ? k_2 : k_1;
}

const bool* special_flag(const Data_Manager& d, Rune_Type t) {
    // The cast picks the non-const overload, which only takes addresses and writes nothing;
    // without it this function would call itself forever.
    return special_flag(const_cast<Data_Manager&>(d), t);
}

bool* special_flag(Data_Manager& d, Rune_Type t) {
    switch (t) {
        case MultiSpawn_Rune: return &d.Speical_MultiSpawnRune;
        case Buff_Rune: return &d.Special_BuffRune;
        case Fire_Special: return &d.Special_FireRune;
        case Ice_Special: return &d.Special_IceRune;
        case Lightning_Special: return &d.Special_LightningRune;
        case Wind_Special: return &d.Special_WindRune;
        case Poison_Special: return &d.Special_PoisonRune;
        case Land_Special: return &d.Special_LandRune;
        case Meteo_Special: return &d.Special_MeteoRune;
        case IceAge_Special: return &d.Special_IceAgeRune;
        case BaseAtt_Rune: return &d.Special_BaseAttRune;
        case Knockback_Rune: return &d.Special_KnockbackRune;
        default: return nullptr;
    }
}

void SetSpecialRune(Data_Manager& d, Rune_Type t, bool value) {
    if (bool* flag = special_flag(d, t)) *flag = value;
}

void CheckSpecialRune(Data_Manager& d) {
    d.ChainLightning_Value = d.Special_LightningRune ? 4 : 3;
    d.Stun_Time = d.Special_IceRune ? 1.5f : 1.0f;
    d.WindBall_Count = d.Special_WindRune ? 4 : 3;
}

void CheckRuneBuff(Data_Manager& d) { d.BuffRune_Value = d.Special_BuffRune ? 1.5f : 1.0f; }

std::vector<Rune_Type> slots_of(const RunePageHooks* page) {
    std::vector<Rune_Type> out;
    if (!page) return out;
    for (int i = 0; i < page->slot_count(); ++i) out.push_back(page->slot_type(i));
    return out;
}

void SetRuneValue(Data_Manager& d) { totals(d, slots_of(d.Rune_Page_1.get()), slots_of(d.Rune_Page_2.get())); }

void apply_pages(Data_Manager& d, const std::vector<Rune_Type>& page_1, const std::vector<Rune_Type>& page_2) {
    totals(d, page_1, page_2);
    flags(d, page_1, page_2);
    d.RunePage_1_Complate = complete(page_1);
    d.RunePage_2_Complate = complete(page_2);
    // Has to follow flags, because it reads Special_BuffRune.
    CheckRuneBuff(d);
}

void refresh_rune_values(Data_Manager& d) {
    // A page without a view gives an empty list, so with no views at all this would zero the
    // totals and clear the flags. In that case apply_pages needs lists from stored_page.
    apply_pages(d, slots_of(d.Rune_Page_1.get()), slots_of(d.Rune_Page_2.get()));
}

std::vector<Rune_Type> stored_page(const Data_Manager& d, int page) {
    const std::vector<Rune_Kind>& kinds = page_slot_kinds(page);
    const std::vector<int> stored = d.StoredRunePage(page == 2 ? "Page_2_" : "Page_1_", int(kinds.size()));
    std::vector<Rune_Type> out(kinds.size(), END);
    for (size_t i = 0; i < kinds.size() && i < stored.size(); ++i) {
        const Rune_Type t = Rune_Type(stored[i]);
        // A stored 24 is a special rune: at index 0, a Kind_Fire slot, it is dropped and the entry
        // stays END, while at index 14 of page 1 it is kept. Entries beyond a short stored list
        // also stay END.
        if (is_rune(stored[i]) && slot_accepts(kinds[i], kind_of(t))) out[i] = t;
    }
    return out;
}

}  // namespace runes

/*
 * Moves runes between the inventory and the slots of the two pages, and shows each page's sums.
 * awake numbers the slots and registers the page with the record, load_slot fills the page from
 * the store, and start runs after that. Later changes go through equip and take_off, which alter
 * the slot, save inside a batch, and at the end refresh the record's rune values. A slot's content
 * is described by _Type, _Use and its CheckSlot_List entry, which must change together. Info_Tab
 * reads the sums SetPageValue leaves in the page, so InfoTab_On computes them before filling the
 * texts.
 */
#include "runes/rune_tab.h"

#include <cstdio>
#include <optional>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_values.h"

namespace {

Data_Manager* record() { return Data_Manager::_Inst; }

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

void set_text(pk::Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

// Seven significant digits hide the rounding noise of a float sum, and %g drops trailing zeros:
// 0.5 gives "+50%" and an empty page "+0%".
std::string percent_text(float sum) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%.7g%%", double(sum * 100.f));
    return buf;
}

// ---- Rune_Slot

void Rune_Slot::Highlight(bool on) {
    m_highlight = on;
    show(Select_Frame, on);
}

void Rune_Slot::ShowRune(Rune_Type type) {
    if (!Rune_Image) return;
    Rune_Image->sprite = pk::sprite_id(runes::sprite_name(type));
    Rune_Image->object().set_active(runes::is_rune(type));
}

void Rune_Slot::SelectThis() {
    if (Page && m_highlight) Page->equip(*this);
}

void Rune_Slot::SelectRune() {
    Rune_Page* screen = Page ? Page->Page_Ctr : nullptr;
    if (!screen || !screen->main_touch()) return;
    // While an inventory rune is selected (SelectIdx is not -1), taps on slots are meant for
    // equipping, so the detail pop-up stays closed.
    if (screen->RuneCtr && screen->RuneCtr->SelectIdx != -1) return;
    if (!_Use || !runes::is_rune(_Type)) return;  // an empty slot has nothing to show
    if (RuneHubHooks* hub = screen->hub()) hub->RuneDetail_Pop_On(_Type, _Index);
}

// Clears only the slot and its CheckSlot_List entry. Saving and returning the rune are left to the
// caller, which must read _Type beforehand.
void Rune_Slot::Initailized() {
    _Use = false;
    _Type = END;
    if (Page) Page->CancleRune(_Index);
    ShowRune(END);
}

void Rune_Slot::LoadRuneImage(Rune_Type type) {
    _Use = true;
    _Type = type;
    ShowRune(type);
}

// ---- Rune_Tab

void Rune_Tab::awake() {
    CheckSlot_List.assign(RuneSlot_List.size(), false);
    for (size_t i = 0; i < RuneSlot_List.size(); ++i) {
        RuneSlot_List[i]->_Index = int(i);
        RuneSlot_List[i]->Page = this;
    }
    if (Data_Manager* d = record()) {
        pk::Handle<RunePageHooks>& h = page_number() == 1 ? d->Rune_Page_1 : d->Rune_Page_2;
        h = pk::Handle<RunePageHooks>(this, object().id());
    }
}

void Rune_Tab::start() {
    // After the record's first frame, which loaded the pages.
    if (m_repaired) save();
    m_repaired = false;
}

Rune_Type Rune_Tab::slot_type(int slot) const {
    if (slot < 0 || slot >= slot_count()) return END;
    return RuneSlot_List[size_t(slot)]->_Type;
}

void Rune_Tab::load_slot(int idx, Rune_Type type) {
    if (idx < 0 || idx >= slot_count() || !runes::is_rune(type)) return;
    Rune_Slot& slot = *RuneSlot_List[size_t(idx)];
    Data_Manager* d = record();
    // A stored rune the slot would never take (a damaged store) goes back to the inventory;
    // the page is stored again once loading is over, so the rune is not found twice.
    if (!runes::slot_accepts(slot._Kind, runes::kind_of(type))) {
        if (d)
            if (RuneInventoryHooks* inv = d->rune_inventory.get()) {
                pk::log_line("stored rune " + std::to_string(int(type)) + " does not fit slot " + std::to_string(idx) +
                             " of page " + std::to_string(page_number()) + "; back in the inventory");
                inv->CreateRune(type);
                // Set only after the rune was handed to the inventory. Without an inventory the
                // stored page is left alone here, since rewriting it would lose the rune.
                m_repaired = true;
            }
        return;
    }
    CheckSlot_List[size_t(idx)] = true;
    slot.LoadRuneImage(type);
    if (!d) return;
    // Slots load one at a time, so the flag is switched on per rune, and the complete flag below
    // is worked out again each time: with 14 of 15 slots filled on page 1 it is still false.
    if (slot._Kind == Kind_Special) runes::SetSpecialRune(*d, type, true);
    (page_number() == 1 ? d->RunePage_1_Complate : d->RunePage_2_Complate) = CheckComplate();
}

void Rune_Tab::Select_On(Rune_Kind kind) {
    for (Rune_Slot* s : RuneSlot_List) s->Highlight(runes::slot_accepts(s->_Kind, kind));
}

void Rune_Tab::Select_Off() {
    for (Rune_Slot* s : RuneSlot_List) s->Highlight(false);
}

void Rune_Tab::EquipRune(int idx, Rune_Type) {
    if (idx >= 0 && idx < int(CheckSlot_List.size())) CheckSlot_List[size_t(idx)] = true;
    Select_Off();
}

void Rune_Tab::CancleRune(int idx) {
    if (!available()) return;
    if (idx >= 0 && idx < int(CheckSlot_List.size())) CheckSlot_List[size_t(idx)] = false;
}

void Rune_Tab::save() {
    if (Data_Manager* d = record()) page_number() == 1 ? d->SaveRunePage_1() : d->SaveRunePage_2();
}

void Rune_Tab::equip(Rune_Slot& slot) {
    Rune_Ctr* inventory = Page_Ctr ? Page_Ctr->RuneCtr : nullptr;
    if (!inventory || !available()) return;
    if (Page_Ctr && !Page_Ctr->main_touch()) return;
    Rune_Item* item = inventory->selected();
    // Only a rune of a kind the slot takes, whatever the highlight said.
    if (!item || !runes::slot_accepts(slot._Kind, item->_Kind)) return;
    Data_Manager* d = record();
    std::optional<pk::PrefsBatch> batch;  // the rune list and the page: one save
    if (d) batch.emplace(d->save_batch());
    const Rune_Type t = inventory->FindSelectRune();
    // Kept because the slot is overwritten before the save, which has to see the new rune.
    const Rune_Type old = slot._Type;
    slot._Type = t;
    EquipRune(slot._Index, t);
    // Putting Fire_Mid (6) on a slot with Fire_Low (0) returns type 0 to the inventory and leaves
    // _Use true. An empty slot has END as its old type, so nothing is returned and only _Use
    // changes.
    if (slot._Use && runes::is_rune(old)) {
        inventory->CreateRune(old);
    } else {
        slot._Use = true;
    }
    save();
    batch.reset();
    slot.ShowRune(t);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneEuip);
    if (d) runes::refresh_rune_values(*d);
}

// Returns false with nothing changed for an index outside the page or an empty slot; ClearRune
// then sends no message to the hub.
bool Rune_Tab::take_off(int idx) {
    if (idx < 0 || idx >= slot_count()) return false;
    Rune_Slot& slot = *RuneSlot_List[size_t(idx)];
    if (!slot._Use || !runes::is_rune(slot._Type)) return false;
    const Rune_Type t = slot._Type;
    std::optional<pk::PrefsBatch> batch;  // the page and the rune list: one save
    if (Data_Manager* d = record()) batch.emplace(d->save_batch());
    // Emptied before the save, so the stored page no longer has the rune when the inventory gets
    // it back in the same batch. The type lives on in t, because this call sets _Type to END.
    slot.Initailized();
    save();
    if (Page_Ctr && Page_Ctr->RuneCtr) Page_Ctr->RuneCtr->CreateRune(t);
    batch.reset();
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RuneEuip);
    if (Data_Manager* d = record()) runes::refresh_rune_values(*d);
    return true;
}

void Rune_Tab::SetPageValue() {
    if (page_number() == 1)
        if (Data_Manager* d = record()) runes::CheckRuneBuff(*d);
    // Collected locally, so the fields are replaced and not added to, and become 0 without a
    // record. Wind_Low (3) and Wind_Mid (9) both have element 3, so sums[3] gets Rune_Rate[0] plus
    // Rune_Rate[1].
    float sums[6] = {};
    if (const Data_Manager* d = record())
        for (Rune_Slot* s : RuneSlot_List)
            if (runes::is_elemental(s->_Type)) sums[runes::element_of(s->_Type)] += runes::rune_value(*d, s->_Type);
    Fire_Value = sums[0];
    Ice_Value = sums[1];
    Lightning_Value = sums[2];
    Wind_Value = sums[3];
    Land_Value = sums[4];
    Poison_Value = sums[5];
}

void Rune_Tab::InfoTab_On() {
    if (!InfoTab) return;
    InfoTab->object().set_active(true);
    SetPageValue();
    InfoTab->SetInfoTab();
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
}

bool Rune_Tab::CheckComplate() const {
    if (RuneSlot_List.empty()) return false;
    for (const Rune_Slot* s : RuneSlot_List)
        if (s->_Type == END) return false;
    return true;
}

// Share of filled slots: 12 on page 1 give 0.8, and 21 on page 2 give exactly 1, which Info_Tab
// tests to pick the complete icon. The divisors must match the real slot counts.
float Rune_Tab::CheckComplate_Gage() const {
    int used = 0;
    for (const Rune_Slot* s : RuneSlot_List) used += s->_Type != END;
    const int divisor = page_number() == 1 ? 15 : 21;
    return float(used) / float(divisor);
}

void Rune_Tab::CheckFull() {
    bool full = !CheckSlot_List.empty();
    for (bool b : CheckSlot_List) full = full && b;
    show(Full_Effect, full);
}

// ---- Rune_Tab_1 / Rune_Tab_2

void Rune_Tab_1::InfoTab_Off() {
    if (InfoTab) InfoTab->object().set_active(false);
}

void Rune_Tab_2::start() {
    Rune_Tab::start();
    SetPageValue();
    show(LockPage, !available());
}

bool Rune_Tab_2::available() const {
    const Data_Manager* d = record();
    return d && d->Unlock_Page_2;
}

void Rune_Tab_2::BuyPage_2() {
    Data_Manager* d = record();
    if (!d || d->Unlock_Page_2) return;  // bought once, for good
    if (Page_Ctr && !Page_Ctr->main_touch()) return;
    // Tested before the batch opens, so a refused purchase changes neither the diamonds nor the
    // unlock.
    if (!d->CheckGameDia(runes::k_page_2_price)) {
        if (RuneHubHooks* hub = Page_Ctr ? Page_Ctr->hub() : nullptr) hub->EmptyDia_Pop_On();
        return;
    }
    {
        auto batch = d->save_batch();  // the diamonds and the unlock: one save
        d->SetGameDia(-runes::k_page_2_price);
        d->Unlock_Page_2 = true;
        d->Save_Page2_lock();
    }
    show(LockPage, false);
    // Runes on page 2 count from now on (a page bought with runes already stored on it).
    runes::refresh_rune_values(*d);
}

// ---- Info_Tab

void Info_Tab::SetInfoTab() {
    if (Page_Ctr)
        if (RuneHubHooks* hub = Page_Ctr->hub()) hub->SetInfo_Tab(true);
    // Every icon goes off first, so one left from the other page or an earlier opening cannot stay
    // visible.
    for (pk::Object* o : Special_List) show(o, false);
    if (!Page_Ctr) return;
    Rune_Tab* page = nullptr;
    if (Page_Ctr->_PageType == Rune_Page_1) page = Page_1;
    if (Page_Ctr->_PageType == Rune_Page_2) page = Page_2;
    if (!page) return;
    set_text(Tx_Fire_Value, percent_text(page->Fire_Value));
    set_text(Tx_Ice_Value, percent_text(page->Ice_Value));
    set_text(Tx_Lightning_Value, percent_text(page->Lightning_Value));
    set_text(Tx_Wind_Value, percent_text(page->Wind_Value));
    set_text(Tx_Land_Value, percent_text(page->Land_Value));
    set_text(Tx_Poison_Value, percent_text(page->Poison_Value));
    // Index 14 is page 1's special slot. Type 24 lights icon 0 and type 35 icon 11; an empty slot
    // holds END (36), which is_special rejects. For page 2 no special icon is lit.
    if (page == Page_1 && Page_1->slot_count() > 14) {
        const Rune_Type special = Page_1->slot_type(14);
        const size_t at = size_t(special - runes::k_first_special);
        if (runes::is_special(special) && at < Special_List.size()) show(Special_List[at], true);
    }
    const float fill = page->CheckComplate_Gage();
    if (PageGage) PageGage->fill_amount = fill;
    set_text(Tx_Buff, page->bonus_text());
    // Complete adds 2 and page 2 adds 1: a half-full page 1 gives icon 0, a full page 2 gives icon
    // 3.
    const size_t icon = (fill >= 1 ? 2 : 0) + (page == Page_1 ? 0 : 1);
    if (PageRune && icon < Rune_Icons.size()) PageRune->sprite = Rune_Icons[icon];
}

void Info_Tab::Close_Tab() {
    if (Page_Ctr)
        if (RuneHubHooks* hub = Page_Ctr->hub()) hub->SetInfo_Tab(false);
    object().set_active(false);
    EffectSound_1_Manager::cue(Effect1Cue::Sound_Click_On);
}

/*
 * Switches the rune screen between its tabs and decides what a tap on an inventory rune does in
 * each. A tab change clears the tabs and the inventory marks, then records the new _PageType and
 * shows one page. On the two equip pages a tap opens the hub's information pop-up, and Info_Select
 * later carries the choice to item_chosen; on the combine and change tabs the tap goes there
 * directly. The choice is left in the inventory's SelectIdx, which clearing resets, so it has to
 * be set after the clearing.
 */
#include "runes/rune_page.h"

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_tab.h"

namespace {

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

pk::Object* object_of(pk::Component* c) { return c ? &c->object() : nullptr; }

}  // namespace

void Rune_Page::awake() {
    if (!_Inst) _Inst = this;
    // Items reach this screen through the inventory's Page pointer; until it is set, their taps do
    // nothing.
    if (RuneCtr) RuneCtr->Page = this;
    for (Rune_Tab* page : {static_cast<Rune_Tab*>(Tab_1_Page), static_cast<Rune_Tab*>(Tab_2_Page)}) {
        if (!page) continue;
        page->Page_Ctr = this;
        if (Info_Tab* info = page->InfoTab) {
            info->Page_Ctr = this;
            info->Page_1 = Tab_1_Page;
            info->Page_2 = Tab_2_Page;
        }
    }
    if (Tab_3_Page) Tab_3_Page->Page_Ctr = this;
    if (Tab_4_Page) Tab_4_Page->Page_Ctr = this;
    _PageType = Rune_Page_1;
    page_tab(Rune_Page_1);
}

void Rune_Page::start() {
    show_only(object_of(Tab_1_Page));
    if (Tab_1_Page) {
        Tab_1_Page->SetPageValue();
        Tab_1_Page->CheckFull();
    }
}

void Rune_Page::on_destroy() {
    // Only the registered instance clears the pointer, so destroying a second screen leaves the
    // first one reachable.
    if (_Inst == this) _Inst = nullptr;
}

bool Rune_Page::main_touch() const {
    const RuneHubHooks* h = hub();
    return !h || h->Main_Touch();
}

void Rune_Page::set_main_touch(bool open) {
    if (RuneHubHooks* h = hub()) h->SetMain_Touch(open);
}

bool Rune_Page::info_tab() const {
    const RuneHubHooks* h = hub();
    return h && h->Info_Tab();
}

// Missing pages are skipped, and a null argument hides every page there is.
void Rune_Page::show_only(pk::Object* page) {
    for (pk::Object* o : {object_of(Tab_1_Page), object_of(Tab_2_Page), object_of(Tab_3_Page), object_of(Tab_4_Page)})
        show(o, o == page);
}

void Rune_Page::page_tab(Page_Type type) {
    if (sp_Tab.size() < 2) return;
    if (Tab_1_Bttn) Tab_1_Bttn->sprite = sp_Tab[type == Rune_Page_1 ? 0 : 1];
    if (Tab_2_Bttn) Tab_2_Bttn->sprite = sp_Tab[type == Rune_Page_2 ? 0 : 1];
}

// Resets all the tabs, not just the open one, but leaves the inventory's marks alone; callers pair
// it with All_Off.
void Rune_Page::InitPage() {
    if (Tab_1_Page) Tab_1_Page->Select_Off();
    if (Tab_2_Page) Tab_2_Page->Select_Off();
    if (Tab_3_Page) {
        Tab_3_Page->Select_Off();
        Tab_3_Page->Initalized();
    }
    if (Tab_4_Page) {
        Tab_4_Page->Select_Off();
        Tab_4_Page->Initalized();
    }
}

void Rune_Page::Tab_1_On() {
    if (!begin_page_tab(Rune_Page_1)) return;
    if (Tab_1_Page) Tab_1_Page->CheckFull();
    page_tab(Rune_Page_1);
    show_only(object_of(Tab_1_Page));
}

void Rune_Page::Tab_2_On() {
    if (!begin_page_tab(Rune_Page_2)) return;
    if (Tab_2_Page) Tab_2_Page->CheckFull();
    page_tab(Rune_Page_2);
    show_only(object_of(Tab_2_Page));
}

// On false nothing has changed, and the caller must stop before showing its page. ReturnHide
// undoes the filtering done by the combine tab.
bool Rune_Page::begin_page_tab(Page_Type type) {
    if (!main_touch() || info_tab()) return false;
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RunePageTab);
    InitPage();
    if (RuneCtr) {
        RuneCtr->All_Off();
        RuneCtr->ReturnHide();
    }
    _PageType = type;
    show(Tab, true);
    return true;
}

void Rune_Page::Tab_3_On() {
    if (!main_touch() || info_tab()) return;
    InitPage();
    if (RuneCtr) RuneCtr->All_Off();
    // Nothing above has changed _PageType, so it still names the tab that was open before this
    // press.
    if (_PageType == Rune_Page_Combine) {
        // A second press closes the combine tab back onto page 1 with every rune shown.
        Tab_1_On();
        if (Tab_3_Page) Tab_3_Page->Initalized();
        if (RuneCtr) RuneCtr->All_Off();
        return;
    }
    // Filtering waits until the second-press case is ruled out, since that path shows the full
    // inventory again.
    if (RuneCtr) RuneCtr->HideUpLegend();
    _PageType = Rune_Page_Combine;
    show(Tab, false);
    show_only(object_of(Tab_3_Page));
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RunePageTab);
}

void Rune_Page::Tab_4_On() {
    if (!main_touch() || info_tab()) return;
    InitPage();
    if (RuneCtr) {
        RuneCtr->All_Off();
        RuneCtr->ReturnHide();
    }
    if (_PageType == Rune_Page_Change) {
        Tab_1_On();
        if (Tab_4_Page) Tab_4_Page->Initalized();
        return;
    }
    _PageType = Rune_Page_Change;
    show(Tab, false);
    show_only(object_of(Tab_4_Page));
    EffectSound_1_Manager::cue(Effect1Cue::Sound_RunePageTab);
}

// Covered items and those already used as ingredients ignore taps. The rest become the single
// selected item before the tab's own handling starts.
void Rune_Page::item_tapped(Rune_Item& item) {
    if (!main_touch() || !RuneCtr) return;
    if (item.Check_check || item.Blind_Check) return;
    if (_PageType == Rune_Page_Combine && item._Type >= runes::k_first_uncombinable) return;
    RuneCtr->All_Select_Off();
    item.Select_On();
    // Must follow All_Select_Off, which resets it to -1. Info_Select finds the rune through this
    // index when the pop-up's choice comes back.
    RuneCtr->SelectIdx = item._Index;
    if (_PageType == Rune_Page_1 || _PageType == Rune_Page_2) {
        if (RuneHubHooks* h = hub()) h->Runeinfo_Pop_On(item._Type);
        return;
    }
    item_chosen(item);
}

// Repeats the gate and cover checks because SelectThis can lead here without passing through
// item_tapped.
void Rune_Page::item_chosen(Rune_Item& item) {
    if (!main_touch() || !RuneCtr || item.Blind_Check) return;
    switch (_PageType) {
        case Rune_Page_1:
        case Rune_Page_2: {
            Rune_Tab* page = _PageType == Rune_Page_1 ? static_cast<Rune_Tab*>(Tab_1_Page) : Tab_2_Page;
            if (page) page->Select_Off();
            RuneCtr->All_Off();
            // When the page is not available this step is skipped, yet the rune still ends up
            // selected and highlighted.
            if (page && page->available()) page->Select_On(item._Kind);
            RuneCtr->SelectIdx = item._Index;
            break;
        }
        case Rune_Page_Combine:
            if (item._Type >= runes::k_first_uncombinable || item.Check_check || !Tab_3_Page) return;
            RuneCtr->All_Select_Off();
            // Set before the tab is called, so selected() already returns this rune during that
            // call.
            RuneCtr->SelectIdx = item._Index;
            if (Tab_3_Page->CheckSlot()) {
                // The argument is the grade of the result, one above the ingredient: a grade 0
                // rune passes 1.
                Tab_3_Page->Select_On(runes::grade_of(item._Type) + 1);
            } else {
                Tab_3_Page->AutoEquip_Rune();
            }
            break;
        case Rune_Page_Change:
            if (!Tab_4_Page) return;
            RuneCtr->All_Select_Off();
            Tab_4_Page->Select_On();
            RuneCtr->SelectIdx = item._Index;
            break;
    }
    // Each case cleared the highlights, so the chosen item gets its own back here; the early
    // returns skip this.
    item.Select_On();
}

// Relies on the index left by item_tapped; with no selection it does nothing.
void Rune_Page::Info_Select() {
    if (RuneCtr) RuneCtr->SelectItem();
}

// All_Off also drops SelectIdx, so closing the pop-up forgets the tapped rune.
void Rune_Page::Info_Close() {
    if (RuneCtr) RuneCtr->All_Off();
    InitPage();
}

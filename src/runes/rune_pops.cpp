/*
 * Fills the two rune pop-ups and takes an equipped rune off on request. SetRuneImage stores the
 * slot and shows its type; ClearRune later uses both to find and check the slot on the open page,
 * and tells the hub only after take_off succeeded.
 */
#include "runes/rune_pops.h"

#include "platform/object.h"
#include "platform/sprites.h"
#include "runes/rune_page.h"
#include "runes/rune_tab.h"

namespace {

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

void show(pk::Text* t, bool on) {
    if (t) t->object().set_active(on);
}

}  // namespace

void RunePopBase::SelectItem(Rune_Type type) {
    if (!runes::is_rune(type)) return;
    _Type = type;
    if (Rune_Image) Rune_Image->sprite = pk::sprite_id(runes::sprite_name(type));
    const int grade = runes::grade_of(type);
    if (tx_Grade) tx_Grade->text = runes::grade_text(grade);
    const bool special = runes::is_special(type);
    if (special) {
        if (tx_Explanation) tx_Explanation->text = runes::explanation_text(type);
    } else if (tx_Value) {
        tx_Value->text = runes::value_text(grade);
    }
    // Both sides are switched on every call: after type 24 the value text and its icon are hidden,
    // and a following type 3 must bring them back.
    show(tx_Explanation, special);
    show(Atility_Text, special);
    show(tx_Value, !special);
    show(AttIcon, !special);
}

void RuneDetail_Pop::SetRuneImage(Rune_Type type, int idx) {
    SlotIdx = idx;
    SelectItem(type);
}

void RuneDetail_Pop::ClearRune() {
    Rune_Page* page = Page ? Page : Rune_Page::_Inst;
    if (!page || SlotIdx < 0) return;
    Rune_Tab* tab = page->_PageType == Rune_Page_1 ? static_cast<Rune_Tab*>(page->Tab_1_Page)
                    : page->_PageType == Rune_Page_2 ? static_cast<Rune_Tab*>(page->Tab_2_Page)
                                                     : nullptr;
    // Once per opening: the slot must still hold the rune shown.
    if (!tab || tab->slot_type(SlotIdx) != _Type) return;
    const int slot = SlotIdx;
    // Forgotten before take_off, so a repeated tap ends at the SlotIdx test above.
    SlotIdx = -1;
    if (!tab->take_off(slot)) return;
    if (RuneHubHooks* hub = page->hub()) hub->RuneDetail_Pop_Off();
}

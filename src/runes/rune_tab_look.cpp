/*
 * Repaints the Combine and Change tabs and the way-back hint when the page's type differs from the
 * one last shown; in frames without a change it returns at once.
 */
#include "runes/rune_tab_look.h"

#include "platform/object.h"
#include "platform/ui.h"
#include "runes/rune_page.h"

namespace {
// A tab left unset is skipped.
void lit(pk::Image* tab, bool on) {
    if (tab) tab->set_sprite(on ? "ui_button_primary" : "ui_button_secondary");
}
}  // namespace

void Rune_Tab_Look::update() {
    if (!Page || Page->_PageType == m_shown) return;
    m_shown = Page->_PageType;
    const bool combine = m_shown == Rune_Page_Combine, change = m_shown == Rune_Page_Change;
    lit(Combine_Tab, combine);
    lit(Change_Tab, change);
    if (Back_Text) Back_Text->text = combine ? "Tap Combine again\nfor the rune pages" : "Tap Change again\nfor the rune pages";
    if (Back_Hint) Back_Hint->set_active(combine || change);
}

/*
 * Keeps three things in step: Rune_List, the item objects in the grid and the saved record. An
 * operation that adds, removes or reorders runes changes the list first, then runs ReSetIndex to
 * renumber and save, and SetRunePos to lay out the shown items. Selection, cover and ingredient
 * marks sit on the items, while SelectIdx holds a list position and so goes stale when the list
 * shifts. Taps are passed on to the rune screen, which decides what they mean.
 */
#include "runes/rune_ctr.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "runes/rune_page.h"

namespace {

void show(pk::Object* o, bool on) {
    if (o) o->set_active(on);
}

Data_Manager* record() { return Data_Manager::_Inst; }

}  // namespace

// ---- Rune_Item

void Rune_Item::SetRuneImage(Rune_Type type) {
    // Type, picture, frame and kind change together here; sorting and saving are left to the
    // caller.
    _Type = type;
    if (RuneImage) RuneImage->sprite = pk::sprite_id(runes::sprite_name(type));
    if (Frame) Frame->sprite = pk::sprite_id(runes::frame_sprite_name(runes::grade_of(type)));
    SetKind();
}

void Rune_Item::Select_On() {
    m_selected = true;
    show(Select, true);
}

void Rune_Item::Select_Off() {
    m_selected = false;
    show(Select, false);
}

void Rune_Item::Blind_On() {
    Blind_Check = true;
    show(Blind, true);
}

void Rune_Item::Blind_Off() {
    Blind_Check = false;
    show(Blind, false);
}

void Rune_Item::Check_On() {
    Check_check = true;
    show(Check, true);
}

void Rune_Item::Check_Off() {
    Check_check = false;
    show(Check, false);
}

bool Rune_Item::shown() const { return object().active_self(); }

void Rune_Item::RuneInfo_On() {
    if (Ctr && Ctr->Page) Ctr->Page->item_tapped(*this);
}

void Rune_Item::SelectThis() {
    if (Ctr && Ctr->Page) Ctr->Page->item_chosen(*this);
}

// ---- Rune_Ctr

void Rune_Ctr::awake() {
    if (Data_Manager* d = record()) d->rune_inventory = pk::Handle<RuneInventoryHooks>(this, object().id());
}

Rune_Type Rune_Ctr::rune_type(int index) const {
    if (index < 0 || index >= rune_count()) return END;
    return Rune_List[size_t(index)]->_Type;
}

// Appends without sorting or saving, so callers must follow up with SortRune, which does both.
Rune_Item& Rune_Ctr::add_item(Rune_Type type) {
    pk::Object* parent = Grid ? Grid : &object();
    pk::Object& o = Pre_Rune ? rt().instantiate(Pre_Rune, parent) : rt().create("Rune_Item", parent);
    o.local_scale = {1, 1, 1};
    Rune_Item* item = o.get<Rune_Item>();
    if (!item) item = &o.add<Rune_Item>();
    item->Ctr = this;
    item->SetRuneImage(type);
    item->Select_Off();
    item->Blind_Off();
    item->Check_Off();
    // The count before the push is the position the new item is about to take.
    item->_Index = rune_count();
    Rune_List.push_back(item);
    m_last_added = item;
    return *item;
}

void Rune_Ctr::CreateRune(Rune_Type type) {
    if (!runes::is_rune(type)) return;  // END and stray values are never runes
    add_item(type);
    SetRunePos();
    SortRune();
}

void Rune_Ctr::CreateRunes(const std::vector<Rune_Type>& types) {
    for (Rune_Type t : types)
        if (runes::is_rune(t)) add_item(t);
    SetRunePos();
    SortRune();
}

Rune_Item* Rune_Ctr::selected() const {
    if (SelectIdx < 0 || SelectIdx >= rune_count()) return nullptr;
    return Rune_List[size_t(SelectIdx)];
}

void Rune_Ctr::remove_at(size_t i) {
    // Forgetting the item here keeps last_added() from returning a destroyed one.
    if (Rune_List[i] == m_last_added) m_last_added = nullptr;
    Rune_List[i]->object().destroy();
    Rune_List.erase(Rune_List.begin() + std::ptrdiff_t(i));
}

// Takes the selected rune out of the inventory and returns its type, or END when nothing is
// selected. The type is copied first because remove_at destroys the item. DeleteRune_List runs
// while the list still has its old length; ReSetIndex then saves the shorter one.
Rune_Type Rune_Ctr::FindSelectRune() {
    Rune_Item* item = selected();
    if (!item) return END;
    const Rune_Type type = item->_Type;
    if (Data_Manager* d = record()) d->DeleteRune_List();
    remove_at(size_t(SelectIdx));
    SelectIdx = -1;
    ReSetIndex();
    SetRunePos();
    return type;
}

void Rune_Ctr::Delete_Check() {
    // With no marked item the call ends here, leaving the selection and the record untouched.
    if (std::none_of(Rune_List.begin(), Rune_List.end(), [](const Rune_Item* r) { return r->Check_check; })) return;
    if (Data_Manager* d = record()) d->DeleteRune_List();
    // The index stays put after a removal because the next item slides into the gap. With items 1
    // and 2 of four marked, both are removed at i = 1.
    for (size_t i = 0; i < Rune_List.size();) {
        if (Rune_List[i]->Check_check) {
            remove_at(i);
        } else {
            ++i;
        }
    }
    // Indices of the items after a removed one moved; a selection would point elsewhere.
    SelectIdx = -1;
    ReSetIndex();
    SetRunePos();
}

void Rune_Ctr::ChangeType(Rune_Type type) {
    if (Rune_Item* item = selected()) item->ChangeType(type);
}

void Rune_Ctr::SelectItem() {
    if (Rune_Item* item = selected()) item->SelectThis();
}

void Rune_Ctr::SortRune() {
    // Ordinary types are 6 * grade + element, so this orders by grade, then element: grade 1,
    // element 2 is 8 and follows the grade 0 runes (0 to 5). Equal runes keep their relative
    // order.
    std::stable_sort(Rune_List.begin(), Rune_List.end(),
                     [](const Rune_Item* a, const Rune_Item* b) { return a->_Type < b->_Type; });
    for (size_t i = 0; i < Rune_List.size(); ++i) Rune_List[i]->object().set_sibling_index(int(i));
    ReSetIndex();
    SetRunePos();
}

// This is also where the list gets saved, so it must run after each removal or reorder, even if
// only the numbering seems to matter.
void Rune_Ctr::ReSetIndex() {
    // Named by position ("Rune_Item_0" ...), so a scripted player can press the n-th rune.
    for (size_t i = 0; i < Rune_List.size(); ++i) {
        Rune_List[i]->_Index = int(i);
        Rune_List[i]->object().name = "Rune_Item_" + std::to_string(i);
    }
    if (Data_Manager* d = record()) d->SaveRuneList();
}

void Rune_Ctr::SetRunePos() {
    TotalCount = int(std::count_if(Rune_List.begin(), Rune_List.end(), [](const Rune_Item* r) { return r->shown(); }));
    // Rows beyond the first, counting shown items only: 5 give 0, 6 give 1, 11 give 2. With the
    // default settings, 6 items make the grid 700 high and put it at y = -40.
    const int r = TotalCount > 0 ? (TotalCount - 1) / k_per_row : 0;
    const pk::Vec2 size{k_grid_width, float(Height * r + 500)};
    if (!Grid) return;
    Grid->local_position = {0, float(YPos * r + 95), 0};
    if (auto* g = Grid->get<pk::Graphic>()) g->size = size;
    // Shown items fill the cells row by row from the top left, the first row at Top whatever
    // the grid's own shift.
    const float first_row = Top - Grid->local_position.y - k_cell / 2;
    int k = 0;
    for (Rune_Item* item : Rune_List) {
        if (!item->shown()) continue;
        // Counting k over shown items leaves no gaps for hidden ones. Column 2 is the centre, so x
        // runs from -390 to 390; the seventh shown item (k = 6) lands in column 1, row 1, at x =
        // -195.
        const int col = k % k_per_row, row = k / k_per_row;
        item->object().local_position = {(col - 2) * k_column, first_row - row * k_cell, 0};
        ++k;
    }
    if (Scroll) Scroll->content_height = size.y;
}

void Rune_Ctr::Check_On(int idx) {
    if (idx >= 0 && idx < rune_count()) Rune_List[size_t(idx)]->Check_On();
}

void Rune_Ctr::All_Check_Off() {
    for (Rune_Item* r : Rune_List) r->Check_Off();
}

void Rune_Ctr::All_Select_Off() {
    for (Rune_Item* r : Rune_List) r->Select_Off();
    SelectIdx = -1;
}

// Hidden items stay hidden; ReturnHide brings them back. ReSetIndex makes this a save as well as a
// visual reset.
void Rune_Ctr::All_Off() {
    for (Rune_Item* r : Rune_List) {
        r->Select_Off();
        r->Blind_Off();
        r->Check_Off();
    }
    SelectIdx = -1;
    ReSetIndex();
}

// With no selection SelectIdx is -1, which matches no item, so the whole list is covered.
void Rune_Ctr::Select_Blind_On() {
    for (Rune_Item* r : Rune_List)
        if (r->_Index != SelectIdx) r->Blind_On();
}

void Rune_Ctr::All_Blind_On() {
    for (Rune_Item* r : Rune_List) r->Blind_On();
}

void Rune_Ctr::All_Blind_Off() {
    for (Rune_Item* r : Rune_List) r->Blind_Off();
}

void Rune_Ctr::Tyep_Blind_On(Rune_Type type) {
    for (Rune_Item* r : Rune_List)
        if (r->_Type != type) r->Blind_On();
}

// Leaves visible only runes that can be combined and have at least three copies: two equal runes
// disappear, four all stay. Hidden items remain in Rune_List with their indices, so the stored
// list is unaffected. Each type indexes counts and must therefore be below END.
void Rune_Ctr::HideUpLegend() {
    std::array<int, END> counts{};
    for (const Rune_Item* r : Rune_List) ++counts[size_t(r->_Type)];
    for (Rune_Item* r : Rune_List) {
        const bool combinable = r->_Type < runes::k_first_uncombinable && counts[size_t(r->_Type)] >= 3;
        if (!combinable) r->object().set_active(false);
    }
    SetRunePos();
}

void Rune_Ctr::ReturnHide() {
    for (Rune_Item* r : Rune_List) r->object().set_active(true);
    SetRunePos();
}

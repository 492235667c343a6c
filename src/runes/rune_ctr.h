#pragma once
// The rune inventory: one item per rune, duplicates allowed, shown as a grid of five a row.
//
// - Rune_List is the display order; an item's _Index is its position. Every addition sorts by
//   type and saves the list, so the stored order is the shown order (a change rewrites a type in
//   place and is saved unsorted until the next addition).
// - Loading the stored list adds every rune first and sorts and saves once.
// - Items are objects under `Grid` built from the item template; without a template (screens
//   with no inventory view) an item is a bare object, and the rules are the same.
#include <functional>
#include <vector>

#include "data/record_hooks.h"
#include "platform/component.h"
#include "platform/ui.h"
#include "runes/rune_type.h"

namespace pk {
class Object;
class Runtime;
}  // namespace pk

class Rune_Page;
class Rune_Ctr;

class Rune_Item : public pk::Component {
public:
    Rune_Type _Type = Fire_Low;
    Rune_Kind _Kind = Kind_Fire;
    int _Index = 0;
    pk::Image* Frame = nullptr;      // the item's own frame, in the grade's look
    pk::Image* RuneImage = nullptr;  // the rune's picture
    pk::Object* Blind = nullptr;     // grey cover
    bool Blind_Check = false;
    pk::Object* Check = nullptr;     // ingredient mark of the combine in progress
    bool Check_check = false;
    pk::Object* Select = nullptr;    // highlight of the selected item
    Rune_Ctr* Ctr = nullptr;

    void SetRuneImage(Rune_Type type);
    void ChangeType(Rune_Type type) { SetRuneImage(type); }
    void SetKind() { _Kind = runes::kind_of(_Type); }
    void Select_On();
    void Select_Off();
    void Blind_On();
    void Blind_Off();
    void Check_On();
    void Check_Off();
    bool selected() const { return m_selected; }
    bool shown() const;
    // Tap handlers; what they do depends on the open tab of the rune screen.
    void RuneInfo_On();
    void SelectThis();

private:
    bool m_selected = false;
};

class Rune_Ctr : public pk::Component, public RuneInventoryHooks {
public:
    // The item template: builds one item object (with its Rune_Item) under the parent.
    using ItemTemplate = std::function<pk::Object&(pk::Runtime&, pk::Object* parent)>;

    std::vector<Rune_Item*> Rune_List;
    int SelectIdx = -1;
    ItemTemplate Pre_Rune;
    int TotalCount = 0;
    int Height = 200;  // one grid row
    int YPos = -135;   // vertical shift of the grid per row
    pk::Object* Grid = nullptr;         // parent of the items; sized and placed by SetRunePos
    pk::ScrollView* Scroll = nullptr;   // follows the grid's height when set
    float Top = 250;                    // where the first row's top edge sits, in the grid's parent
    Rune_Page* Page = nullptr;          // the rune screen that routes item taps

    static constexpr int k_per_row = 5;
    static constexpr float k_grid_width = 1036;
    static constexpr float k_cell = 200;     // row pitch
    static constexpr float k_column = 195;   // column pitch: five items inside the grid's width

    void awake() override;
    void start() override { SetRunePos(); }

    // RuneInventoryHooks
    int rune_count() const override { return int(Rune_List.size()); }
    Rune_Type rune_type(int index) const override;
    void CreateRune(Rune_Type type) override;
    void CreateRunes(const std::vector<Rune_Type>& types) override;

    Rune_Item* selected() const;
    // The item the last addition made (until the list changes again).
    Rune_Item* last_added() const { return m_last_added; }
    Rune_Type FindSelectRune();
    void Delete_Check();
    void ChangeType(Rune_Type type);
    void SelectItem();
    void SortRune();
    void ReSetIndex();
    void SetRunePos();
    void Check_On(int idx);
    void All_Check_Off();
    void All_Select_Off();
    void All_Off();
    void Select_Blind_On();
    void All_Blind_On();
    void All_Blind_Off();
    void Tyep_Blind_On(Rune_Type type);
    void HideUpLegend();
    void ReturnHide();

private:
    Rune_Item& add_item(Rune_Type type);
    Rune_Item* m_last_added = nullptr;
    void remove_at(size_t i);
};

#pragma once
// The two rune pages: slots that take runes of their kind, the page's own bonus sums, the
// information tab and the page-2 purchase.
//
// - Equipping moves the selected inventory rune into a slot (an occupied slot's rune goes back
//   to the inventory); taking off moves it back. Both save the page and refresh the record's
//   rune values (totals, special flags, complete flags).
// - Page 2 takes runes only while Unlock_Page_2 is true; its runes count only then.
#include <vector>

#include "data/record_hooks.h"
#include "platform/component.h"
#include "platform/ui.h"
#include "runes/rune_type.h"

class Rune_Page;
class Rune_Tab;
class Info_Tab;

class Rune_Slot : public pk::Component {
public:
    Rune_Kind _Kind = Kind_None;
    Rune_Type _Type = END;
    bool _Use = false;
    int _Index = 0;
    pk::Object* Select_Frame = nullptr;  // the highlight ("Select")
    pk::Image* Rune_Image = nullptr;     // the rune picture ("Rune"), hidden while empty
    Rune_Tab* Page = nullptr;

    bool highlighted() const { return m_highlight; }
    void Highlight(bool on);
    void SelectThis();  // tap on the highlight: equip the selected inventory rune
    void SelectRune();  // tap on the body with nothing selected: the detail pop-up
    void Initailized();  // empties the slot
    void LoadRuneImage(Rune_Type type);
    void ShowRune(Rune_Type type);

private:
    bool m_highlight = false;
};

class Rune_Tab : public pk::Component, public RunePageHooks {
public:
    std::vector<Rune_Slot*> RuneSlot_List;  // page order
    std::vector<bool> CheckSlot_List;
    pk::Object* Full_Effect = nullptr;
    float Fire_Value = 0, Ice_Value = 0, Lightning_Value = 0, Wind_Value = 0, Land_Value = 0, Poison_Value = 0;
    Info_Tab* InfoTab = nullptr;
    Rune_Page* Page_Ctr = nullptr;

    void awake() override;
    void start() override;

    // RunePageHooks
    int slot_count() const override { return int(RuneSlot_List.size()); }
    Rune_Type slot_type(int slot) const override;
    void load_slot(int slot, Rune_Type type) override;

    virtual int page_number() const = 0;
    virtual const char* bonus_text() const = 0;
    // Equipping is open (page 1 always, page 2 once bought).
    virtual bool available() const { return true; }

    void Select_On(Rune_Kind kind);
    void Select_Off();
    void EquipRune(int idx, Rune_Type type);
    void CancleRune(int idx);
    void SetPageValue();
    void InfoTab_On();
    bool CheckComplate() const;
    float CheckComplate_Gage() const;
    void CheckFull();

    // Algorithm of a tap on a highlighted slot and of the detail pop-up's take-off.
    void equip(Rune_Slot& slot);
    bool take_off(int idx);

protected:
    void save();

private:
    bool m_repaired = false;  // a stored rune went back to the inventory: store the page again
};

class Rune_Tab_1 final : public Rune_Tab {
public:
    int page_number() const override { return 1; }
    const char* bonus_text() const override { return "3% chance to spawn 3pips on dice"; }
    void InfoTab_Off();
    void LoadRunePage_1(int idx, Rune_Type type) { load_slot(idx, type); }
};

class Rune_Tab_2 final : public Rune_Tab {
public:
    pk::Object* LockPage = nullptr;  // covers the page until it is bought

    void start() override;
    int page_number() const override { return 2; }
    const char* bonus_text() const override { return "chance to get 1gem up to 2%"; }
    bool available() const override;
    void LoadRunePage_2(int idx, Rune_Type type) { load_slot(idx, type); }
    // 500 diamonds, once; a second purchase is refused without a charge.
    void BuyPage_2();
};

// A page's information tab: its six sums, its special rune, its completeness.
class Info_Tab : public pk::Component {
public:
    Rune_Page* Page_Ctr = nullptr;
    Rune_Tab_1* Page_1 = nullptr;
    Rune_Tab_2* Page_2 = nullptr;
    pk::Text *Tx_Fire_Value = nullptr, *Tx_Ice_Value = nullptr, *Tx_Lightning_Value = nullptr;
    pk::Text *Tx_Wind_Value = nullptr, *Tx_Land_Value = nullptr, *Tx_Poison_Value = nullptr;
    std::vector<pk::Object*> Special_List;  // 12 icons, type order 24..35
    pk::Text* Tx_Buff = nullptr;
    std::vector<int> Rune_Icons;  // page 1 / page 2 incomplete, page 1 / page 2 complete
    pk::Image* PageRune = nullptr;
    pk::Image* PageGage = nullptr;

    void SetInfoTab();
    void Close_Tab();
};

// "+" sum x 100 "%", with at most 7 significant digits ("+1.5%", "+17%").
std::string percent_text(float sum);

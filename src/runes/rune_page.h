#pragma once
// The rune screen: four tabs (page 1, page 2, combine, change) over the inventory grid, and the
// routing of taps on inventory items to the open tab.
//
// - Every tab control, item tap and slot tap respects the hub's menu input gate (Main_Touch);
//   tab controls also wait while an information tab is open.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui.h"
#include "runes/rune_hub_hooks.h"
#include "runes/rune_type.h"

class Rune_Ctr;
class Rune_Item;
class Rune_Tab_1;
class Rune_Tab_2;
class Rune_Tab_3;
class Rune_Tab_4;

enum Page_Type : int { Rune_Page_1, Rune_Page_2, Rune_Page_Combine, Rune_Page_Change };

class Rune_Page : public pk::Component {
public:
    static inline Rune_Page* _Inst = nullptr;

    Page_Type _PageType = Rune_Page_1;
    std::vector<int> sp_Tab;  // tab button looks: [0] chosen, [1] not chosen
    pk::Object* Tab = nullptr;  // the page tab bar
    pk::Image* Tab_1_Bttn = nullptr;
    pk::Image* Tab_2_Bttn = nullptr;
    Rune_Tab_1* Tab_1_Page = nullptr;
    Rune_Tab_2* Tab_2_Page = nullptr;
    Rune_Tab_3* Tab_3_Page = nullptr;
    Rune_Tab_4* Tab_4_Page = nullptr;
    std::vector<int> Rune_Image;  // sprites by Rune_Type
    Rune_Ctr* RuneCtr = nullptr;
    pk::Handle<RuneHubHooks> Hub;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void Tab_1_On();
    void Tab_2_On();
    void Tab_3_On();
    void Tab_4_On();
    void InitPage();

    // Item taps (Rune_Item.RuneInfo_On and SelectThis).
    void item_tapped(Rune_Item& item);
    void item_chosen(Rune_Item& item);
    // The information pop-up's controls: choose the rune for the open tab / close.
    void Info_Select();
    void Info_Close();

    // Hub gates and notices; without a hub input is open and notices are skipped.
    bool main_touch() const;
    void set_main_touch(bool open);
    bool info_tab() const;
    RuneHubHooks* hub() const { return Hub.get(); }

private:
    void show_only(pk::Object* page);
    void page_tab(Page_Type type);
    // The shared start of the two page tabs; false when menu input is closed.
    bool begin_page_tab(Page_Type type);
};

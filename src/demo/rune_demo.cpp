// Staged moments of the rune page on the real main screen, for headless screenshots
// ("--screen runes", "runes-info", "runes-page2", "runes-detail", "runes-combine",
// "runes-change"): a small store to look at, the rune page brought up, then the moment staged.
#include <algorithm>
#include <string>
#include <string_view>

#include "demo/rune_demo.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_tab.h"
#include "scenes/rune_page_view.h"
#include "shell/main_layer.h"

namespace scenes {

namespace {

class RuneDemoDriver : public pk::Component {
public:
    std::string mode;
    int step = 0;
    float at = 0;

    void update() override {
        Rune_Page* page = Rune_Page::_Inst;
        if (!page) return;
        const float now = time().unscaled_time;
        if (step == 0) {
            at = now + 2.2f;  // the loading cover lifts 2 s after the hub starts
            step = 1;
        } else if (step == 1 && now >= at) {
            // As the bottom bar's rune button does.
            if (pk::Object* body = rt().find("Body"))
                if (auto* layer = body->get<MainLayer>()) layer->Rune_Layer_Bttn();
            at = now + 0.6f;
            step = 2;
        } else if (step == 2 && now >= at) {
            stage(*page);
            step = 3;
        }
    }

private:
    static void tap_type(Rune_Page& page, Rune_Type t) {
        for (Rune_Item* item : page.RuneCtr->Rune_List) {
            if (item->_Type != t || !item->shown() || item->Check_check) continue;
            item->RuneInfo_On();
            return;
        }
    }
    void stage(Rune_Page& page) {
        if (mode == "runes-info") page.Tab_1_Page->InfoTab_On();
        if (mode == "runes-page2") page.Tab_2_On();
        if (mode == "runes-detail") page.Tab_1_Page->RuneSlot_List[14]->SelectRune();
        if (mode == "runes-select") tap_type(page, Ice_Mid);
        if (mode == "runes-combine") {
            page.Tab_3_On();
            tap_type(page, Fire_Low);
            page.Tab_3_Page->SetRuneImage(0);
            tap_type(page, Fire_Low);
            tap_type(page, Fire_Low);
            page.Tab_3_Page->UpgradeBttn();
        }
        if (mode == "runes-change") {
            page.Tab_4_On();
            tap_type(page, Poison_Mid);
            page.Tab_4_Page->EquipRune();
            page.Tab_4_Page->SetRandomType();
        }
    }
};

// A collection to look at: a full page 1, a few runes of each kind in the inventory. A store
// that already holds runes stays as it is.
void seed_store(pk::Prefs& p) {
    if (p.has_key("Rune_List0") || p.has_key("Page_1_0")) return;
    const int inventory[] = {0, 0, 0, 0, 1, 3, 7, 7, 9, 11, 13, 13, 13, 20, 24, 26, 28, 33};
    for (int i = 0; i < int(std::size(inventory)); ++i) p.set_int("Rune_List" + std::to_string(i), inventory[i]);
    // Page 1: fire, fire, ice, ice, wind, wind, lightning, lightning, poison, poison, land, land, open, open, special.
    const int page_1[] = {18, 6, 19, 7, 21, 9, 20, 8, 23, 11, 22, 10, 12, 16, 26};
    for (int i = 0; i < 15; ++i) p.set_int("Page_1_" + std::to_string(i), page_1[i]);
    p.set_int("Page_2_0", 12);
    p.set_int("Page_2_18", 29);
    p.set_int("GameGold", 30000);
    p.set_int("GameDia", 600);
    p.set_bool("Tutorial", true);
}

}  // namespace

std::vector<std::string_view> rune_demo_names() {
    return {"runes", "runes-info", "runes-page2", "runes-detail", "runes-select", "runes-combine", "runes-change"};
}

int prepare_rune_demo(pk::Runtime& rt, std::string_view name) {
    const std::vector<std::string_view> names = rune_demo_names();
    if (std::find(names.begin(), names.end(), name) == names.end()) return -1;
    seed_store(rt.prefs());
    pk::Object& driver = rt.create("RuneDemo");
    driver.persistent = true;
    driver.add<RuneDemoDriver>([&](RuneDemoDriver& d) { d.mode = std::string(name); });
    return k_main_screen;
}

}  // namespace scenes

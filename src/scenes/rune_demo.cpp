// A screen of its own for the rune page until the main screen hosts it: the record, the page
// and a stand-in hub (input gate, information-tab flag, the two pop-ups, toasts), with set-ups
// that stage the moments to look at.
#include <string>
#include <string_view>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_pops.h"
#include "runes/rune_tab.h"
#include "scenes/game_record.h"
#include "scenes/rune_page_view.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

constexpr int k_rune_demo_screen = 110;

class DemoRuneHub : public pk::Component, public RuneHubHooks {
public:
    RunePageView view;
    pk::Text* toast = nullptr;
    bool main_touch = true;
    bool info_tab = false;

    bool Main_Touch() const override { return main_touch; }
    void SetMain_Touch(bool open) override { main_touch = open; }
    bool Info_Tab() const override { return info_tab; }
    void SetInfo_Tab(bool open) override { info_tab = open; }
    void Runeinfo_Pop_On(Rune_Type type) override {
        view.info_pop->SetRuneInfo(type);
        view.info_pop->object().set_active(true);
    }
    void RuneDetail_Pop_On(Rune_Type type, int slot) override {
        view.detail_pop->SetRuneImage(type, slot);
        view.detail_pop->object().set_active(true);
    }
    void RuneDetail_Pop_Off() override { view.detail_pop->object().set_active(false); }
    void EmptyGold_Pop_On() override { show_toast("Not enough gold"); }
    void EmptyDia_Pop_On() override { show_toast("Not enough diamonds"); }

private:
    void show_toast(const char* text) {
        if (!toast) return;
        toast->text = text;
        toast->object().set_active(true);
    }
};

// What the set-up does once the screen has run a moment.
class RuneDemoDriver : public pk::Component {
public:
    std::string mode;
    Rune_Page* page = nullptr;
    float at = 0.3f;
    bool done = false;

    void update() override {
        if (done || time().unscaled_time < at) return;
        done = true;
        stage();
    }

private:
    void tap_type(Rune_Type t, int nth = 0) {
        for (Rune_Item* item : page->RuneCtr->Rune_List) {
            if (item->_Type != t || !item->shown() || item->Check_check) continue;
            if (nth-- == 0) {
                item->RuneInfo_On();
                return;
            }
        }
    }
    void stage() {
        if (mode == "runes-info") page->Tab_1_Page->InfoTab_On();
        if (mode == "runes-page2") page->Tab_2_On();
        if (mode == "runes-detail") page->Tab_1_Page->RuneSlot_List[14]->SelectRune();
        if (mode == "runes-combine") {
            page->Tab_3_On();
            tap_type(Fire_Low);
            page->Tab_3_Page->SetRuneImage(0);
            tap_type(Fire_Low);
            tap_type(Fire_Low);
            page->Tab_3_Page->UpgradeBttn();
        }
        if (mode == "runes-change") {
            page->Tab_4_On();
            tap_type(Poison_Mid);
            page->Tab_4_Page->EquipRune();
            page->Tab_4_Page->SetRandomType();
        }
    }
};

// A collection to look at: a full page 1, a few runes of each kind in the inventory.
void seed_store(pk::Prefs& p) {
    if (p.has_key("Rune_List0") || p.has_key("Page_1_0")) return;  // a real store stays as it is
    const int inventory[] = {0, 0, 0, 0, 1, 3, 7, 7, 9, 11, 13, 13, 13, 20, 24, 26, 28, 33};
    for (int i = 0; i < int(std::size(inventory)); ++i) p.set_int("Rune_List" + std::to_string(i), inventory[i]);
    // Page 1: fire, fire, ice, ice, wind, wind, lightning, lightning, poison, poison, land, land, open, open, special.
    const int page_1[] = {18, 6, 19, 7, 21, 9, 20, 8, 23, 11, 22, 10, 12, 16, 26};
    for (int i = 0; i < 15; ++i) p.set_int("Page_1_" + std::to_string(i), page_1[i]);
    p.set_int("Page_2_0", 12);
    p.set_int("Page_2_18", 29);
    p.set_int("GameGold", 30000);
    p.set_int("GameDia", 600);
}

void build_rune_demo(pk::Runtime& rt, const std::string& mode) {
    seed_store(rt.prefs());
    add_record(rt);
    ensure_sound_managers(rt);
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    make_image(rt, canvas, "Background", "bg_menu", {0, 0}, {pk::k_canvas_width, pk::k_canvas_height});
    pk::Object& content = rt.create("Content", &canvas);
    content.local_position = {0, -40, 0};
    pk::Object& modal = rt.create("Pops", &canvas);
    auto& hub = canvas.add<DemoRuneHub>();
    hub.view = build_rune_page(rt, content, modal, pk::Handle<RuneHubHooks>(&hub, canvas.id()));
    pk::Object& toast = make_text(rt, canvas, "Toast", "", {0, -200}, 48, {800, 90}, pk::Color::rgb(0xFFE066));
    toast.set_active(false);
    hub.toast = toast.get<pk::Text>();
    canvas.add<RuneDemoDriver>([&](RuneDemoDriver& d) {
        d.mode = mode;
        d.page = hub.view.page;
    });
}

}  // namespace

int prepare_rune_demo(pk::Runtime& rt, std::string_view name) {
    if (name.substr(0, 5) != "runes") return -1;
    rt.register_screen(k_rune_demo_screen, [mode = std::string(name)](pk::Runtime& r) { build_rune_demo(r, mode); });
    return k_rune_demo_screen;
}

}  // namespace scenes

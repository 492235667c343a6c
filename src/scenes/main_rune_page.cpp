// The rune page of the main screen: the rune screen built into the page's frame and its two
// pop-ups on the modal layer. The hub holds handles to the page and the pop-ups; the rune screen
// asks the hub through RuneHubHooks, by a bridge because the hub's Main_Touch and Info_Tab are
// fields where the hooks have calls of those names.
#include "platform/object.h"
#include "runes/rune_ctr.h"
#include "runes/rune_hub_hooks.h"
#include "runes/rune_page.h"
#include "runes/rune_pops.h"
#include "scenes/main_pages.h"
#include "scenes/rune_page_view.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"

namespace scenes {
namespace {

// The hub's input gate, information-tab flag, rune pop-ups and toasts, for the rune screen.
struct HubForRunes final : pk::Component, RuneHubHooks {
    pk::Handle<Game_Manager> hub;

    bool Main_Touch() const override { return hub && hub->Main_Touch; }
    void SetMain_Touch(bool open) override { if (hub) hub->Main_Touch = open; }
    bool Info_Tab() const override { return hub && hub->Info_Tab; }
    void SetInfo_Tab(bool open) override { if (hub) hub->Info_Tab = open; }
    void Runeinfo_Pop_On(Rune_Type type) override { if (hub) hub->Runeinfo_Pop_On(type); }
    void Runeinfo_Pop_Off() override { if (hub) hub->Runeinfo_Pop_Off(); }
    void RuneInfo_Off_Select() override { if (hub) hub->RuneInfo_Off_Select(); }
    void RuneDetail_Pop_On(Rune_Type type, int slot) override { if (hub) hub->RuneDetail_Pop_On(type, slot); }
    void RuneDetail_Pop_Off() override { if (hub) hub->RuneDetail_Pop_Off(); }
    void EmptyGold_Pop_On() override { if (hub) hub->EmptyGold_Pop_On(); }
    void EmptyDia_Pop_On() override { if (hub) hub->EmptyDia_Pop_On(); }
};

}  // namespace

pk::Handle<Rune_Page> build_rune_page_content(PageContext& page) {
    auto& to_hub = page.content.add<HubForRunes>([&](HubForRunes& h) { h.hub = page.hub.handle_as<Game_Manager>(); });
    pk::Object& canvas = page.popup_canvas;
    pk::Runtime& rt = page.rt;
    RunePopMaker make_pop = [&rt, &canvas](const char* name, pk::Vec2 size, std::function<void()> on_back) {
        Popup pop = make_popup(rt, canvas, {.name = name, .title = "", .size = size, .on_back = std::move(on_back)});
        return RunePopParts{&pop.root, &pop.panel};
    };
    RunePageView view = build_rune_page(rt, page.content, make_pop, pk::Handle<RuneHubHooks>(&to_hub, page.content.id()));
    Game_Manager& hub = page.hub;
    hub.RuneInfo_Pop = view.info_root->handle();
    hub.RuneDetail_Pop = view.detail_root->handle();
    hub.rune_info = view.info_pop->handle_as<RuneInfo_Pop>();
    hub.rune_detail = view.detail_pop->handle_as<RuneDetail_Pop>();
    hub.Rune_Ctr = view.page->handle_as<Rune_Page>();
    return hub.Rune_Ctr;
}

}  // namespace scenes

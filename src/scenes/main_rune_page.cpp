// The rune page of the main screen: the rune screen built into the page's frame, its two
// pop-ups on the modal layer, and the two bridges between it and the hub (what the rune screen
// asks of the hub, and what the hub and page row ask of the rune screen).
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
    Game_Manager* hub = nullptr;

    bool Main_Touch() const override { return hub->Main_Touch; }
    void SetMain_Touch(bool open) override { hub->Main_Touch = open; }
    bool Info_Tab() const override { return hub->Info_Tab; }
    void SetInfo_Tab(bool open) override { hub->Info_Tab = open; }
    void Runeinfo_Pop_On(Rune_Type type) override { hub->Runeinfo_Pop_On(type); }
    void Runeinfo_Pop_Off() override { hub->Runeinfo_Pop_Off(); }
    void RuneInfo_Off_Select() override { hub->RuneInfo_Off_Select(); }
    void RuneDetail_Pop_On(Rune_Type type, int slot) override { hub->RuneDetail_Pop_On(type, slot); }
    void RuneDetail_Pop_Off() override { hub->RuneDetail_Pop_Off(); }
    void EmptyGold_Pop_On() override { hub->EmptyGold_Pop_On(); }
    void EmptyDia_Pop_On() override { hub->EmptyDia_Pop_On(); }
};

// The rune screen as the hub and the page row see it.
struct RunesForHub final : pk::Component, RuneViewHooks {
    RunePageView view;

    void InitPage() override { view.page->InitPage(); }
    void Tab_1_On() override { view.page->Tab_1_On(); }
    void SetRuneImage(Rune_Type type, int slot) override { view.detail_pop->SetRuneImage(type, slot); }
    void SetRuneInfo(Rune_Type type) override { view.info_pop->SetRuneInfo(type); }
    void All_Off() override { view.page->RuneCtr->All_Off(); }
    void SelectItem() override { view.page->RuneCtr->SelectItem(); }
};

}  // namespace

pk::Handle<RuneViewHooks> build_rune_page_content(PageContext& page) {
    auto& to_hub = page.content.add<HubForRunes>([&](HubForRunes& h) { h.hub = &page.hub; });
    pk::Object& canvas = page.popup_canvas;
    pk::Runtime& rt = page.rt;
    RunePopMaker make_pop = [&rt, &canvas](const char* name, pk::Vec2 size, std::function<void()> on_back) {
        Popup pop = make_popup(rt, canvas, {.name = name, .title = "", .size = size, .on_back = std::move(on_back)});
        return RunePopParts{&pop.root, &pop.panel};
    };
    RunePageView view = build_rune_page(rt, page.content, make_pop, pk::Handle<RuneHubHooks>(&to_hub, page.content.id()));
    page.hub.RuneInfo_Pop = view.info_root->handle();
    page.hub.RuneDetail_Pop = view.detail_root->handle();
    auto& to_page = page.content.add<RunesForHub>([&](RunesForHub& r) { r.view = view; });
    return pk::Handle<RuneViewHooks>(&to_page, page.content.id());
}

}  // namespace scenes

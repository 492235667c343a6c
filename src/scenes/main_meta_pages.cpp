// The shop and ability pages of the main screen, and their pop-ups: the meta components built
// into the page frames, with two small bridges between them and the hub.
//
// - HubForMeta: what the pages and pop-ups ask of the hub (MetaHub), forwarded to Game_Manager.
// - ShopForHub / AbilityForHub: what the hub asks of the pages (shell's ShopHooks,
//   AbilityHooks), forwarded to the meta components.
// - Package runes are drawn and stored by the purchase; the bridge keeps them until the hub
//   opens the card reveal, which only shows them.
#include <algorithm>
#include <vector>

#include "meta/ability_ctr.h"
#include "meta/meta_hub.h"
#include "meta/rune_boxes.h"
#include "meta/shop_page.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/social_sdk.h"
#include "scenes/ability_page.h"
#include "scenes/main_pages.h"
#include "scenes/shop_page_view.h"
#include "shell/game_manager.h"
#include "shell/page_hooks.h"

namespace scenes {
namespace {

struct ShopForHub final : pk::Component, ShopHooks {
    ShopParts shop;
    ShopPops pops;
    std::vector<Rune_Type> package_runes;  // granted, waiting for their reveal

    void Use_NormalFree() override { shop.page->Use_NormalFree(); }
    void Use_PrimiumFree() override { shop.page->Use_PrimiumFree(); }
    void Primium_Key_Check() override { shop.page->Primium_Key_Check(); }
    void SetPrice(int idx) override { pops.buy_check->SetPrice(idx); }
    void PickRandomRune() override { pops.normal->PickRandomRune(); }
    void PrimiumBox_Pop_PickRandomRune(int kind) override { pops.premium->PickRandomRune(kind); }
    void StartCard(int grade, int count) override {
        package_runes.resize(std::min(package_runes.size(), size_t(std::max(count, 0))));
        pops.package->StartCard(grade, package_runes);
        package_runes.clear();
    }
};

struct AbilityForHub final : pk::Component, AbilityHooks {
    Ability_Ctr* page = nullptr;
    void CheckGold() override { page->CheckGold(); }
};

struct HubForMeta final : pk::Component, MetaHub {
    pk::Handle<Game_Manager> hub;
    ShopForHub* shop = nullptr;

    void Tutorial_Off() override { if (auto* h = hub.get()) h->Tutorial_Off(); }
    void SetMainTouch(bool on) override { if (auto* h = hub.get()) h->Main_Touch = on; }
    void Ability_LevelUp_Pop_On() override { if (auto* h = hub.get()) h->Ability_LevelUp_Pop_On(); }
    void ReportEvent(const std::string& name) override { pk::track_event(name); }
    void EmptyDia_Pop_On() override { if (auto* h = hub.get()) h->EmptyDia_Pop_On(); }
    void Buy_Check_Pop_Off() override { if (auto* h = hub.get()) h->Buy_Check_Pop_Off(); }
    void PackageRune_Pop_On(int grade, const std::vector<Rune_Type>& runes) override {
        if (shop) shop->package_runes = runes;
        if (auto* h = hub.get()) h->PackageRune_Pop_On(grade, int(runes.size()));
    }
    void NormalBox_Sale_Pop_On() override { if (auto* h = hub.get()) h->NormalBox_Sale_Pop_On(); }
    void PrimiumBox_Sale_Pop_On() override { if (auto* h = hub.get()) h->PrimiumBox_Sale_Pop_On(); }
    void Box_Pop_Off(bool premium) override {
        if (auto* h = hub.get()) premium ? h->PrimiumBox_Pop_Off() : h->NormalBox_Pop_Off();
    }
    void NormalBox_Pop_On() override { if (auto* h = hub.get()) h->NormalBox_Pop_On(); }
    void PrimiumBox_Pop_On() override { if (auto* h = hub.get()) h->PrimiumBox_Pop_On(); }
    void Buy_Check_Pop_On(int idx) override { if (auto* h = hub.get()) h->Buy_Check_Pop_On(idx); }
    void PackageRune_Pop_Off() override { if (auto* h = hub.get()) h->PackageRune_Pop_Off(); }
    void BoxInfo_Pop_On() override { if (auto* h = hub.get()) h->BoxInfo_Pop_On(); }
};

HubForMeta& hub_bridge(PageContext& page) {
    auto& bridge = page.content.add<HubForMeta>();
    bridge.hub = page.hub.handle_as<Game_Manager>();
    return bridge;
}

pk::Handle<pk::Object> root_of(pk::Component& c) {
    pk::Object* root = pk::modal_root_of(c.object());
    return (root ? root : &c.object())->handle();
}

}  // namespace

pk::Handle<ShopHooks> build_shop_page_content(PageContext& page) {
    HubForMeta& bridge = hub_bridge(page);
    auto hub = pk::Handle<MetaHub>(&bridge, page.content.id());
    pk::Text* gold_text = page.hub.Tx_GameGold.get();
    pk::Object* counter = gold_text ? &gold_text->object() : nullptr;
    auto& hooks = page.content.add<ShopForHub>();
    // Taller than the page: a list that scrolls vertically and hands sideways swipes to the row.
    pk::Object& list = make_page_list(page, page.content, "Shop_List", {0, 0}, {1000, 1340}, k_shop_height);
    hooks.shop = build_shop_page(page.rt, list, page.popup_canvas, counter, hub);
    hooks.pops = build_shop_pops(page.rt, page.popup_canvas, hooks.shop, hub);
    bridge.shop = &hooks;
    Game_Manager& h = page.hub;
    h.NormalBox_Pop = root_of(*hooks.pops.normal);
    h.PrimiumBox_Pop = root_of(*hooks.pops.premium);
    h.Package_Pop = root_of(*hooks.pops.package);
    h.Buy_Check_Pop = root_of(*hooks.pops.buy_check);
    return pk::Handle<ShopHooks>(&hooks, page.content.id());
}

pk::Handle<AbilityHooks> build_ability_page_content(PageContext& page) {
    HubForMeta& bridge = hub_bridge(page);
    Ability_Ctr& ctr = build_ability_page(page.rt, page.content);
    Ability_Pop& pop = build_ability_pop(page.rt, page.popup_canvas);
    ctr.hub = pk::Handle<MetaHub>(&bridge, page.content.id());
    ctr.pop = pop.handle_as<Ability_Pop>();
    page.hub.Ability_LevelUp_Pop = root_of(pop);
    auto& hooks = page.content.add<AbilityForHub>();
    hooks.page = &ctr;
    return pk::Handle<AbilityHooks>(&hooks, page.content.id());
}

}  // namespace scenes

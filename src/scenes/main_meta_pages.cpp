// The shop and ability pages of the main screen, and their pop-ups: the meta components built
// into the page frames. The pages ask the hub through MetaHub, which Game_Manager implements;
// the hub holds handles to the page components and pop-ups it fills.
#include "meta/ability_ctr.h"
#include "meta/meta_hub.h"
#include "meta/rune_boxes.h"
#include "meta/shop_page.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "scenes/ability_page.h"
#include "scenes/main_pages.h"
#include "scenes/shop_page_view.h"
#include "shell/game_manager.h"

namespace scenes {
namespace {

pk::Handle<MetaHub> hub_for_meta(PageContext& page) {
    return pk::Handle<MetaHub>(&page.hub, page.hub.object().id());
}

pk::Handle<pk::Object> root_of(pk::Component& c) {
    pk::Object* root = pk::modal_root_of(c.object());
    return (root ? root : &c.object())->handle();
}

}  // namespace

void build_shop_page_content(PageContext& page) {
    const pk::Handle<MetaHub> hub = hub_for_meta(page);
    pk::Text* gold_text = page.hub.Tx_GameGold.get();
    pk::Object* counter = gold_text ? &gold_text->object() : nullptr;
    // Taller than the page: a list that scrolls vertically and hands sideways swipes to the row.
    pk::Object& list = make_page_list(page, page.content, "Shop_List", {0, 0}, {1000, 1340}, k_shop_height);
    const ShopParts shop = build_shop_page(page.rt, list, page.popup_canvas, counter, hub);
    const ShopPops pops = build_shop_pops(page.rt, page.popup_canvas, shop, hub);
    Game_Manager& h = page.hub;
    h.Shop_Layer = shop.page->handle_as<Shop_Page>();
    h.normal_box = pops.normal->handle_as<NormalBox_Pop>();
    h.primium_box = pops.premium->handle_as<PrimiumBox_Pop>();
    h.package_reveal = pops.package->handle_as<PackageRune_Pop>();
    h.buy_check = pops.buy_check->handle_as<BuyCheck_Pop>();
    h.NormalBox_Pop = root_of(*pops.normal);
    h.PrimiumBox_Pop = root_of(*pops.premium);
    h.Package_Pop = root_of(*pops.package);
    h.Buy_Check_Pop = root_of(*pops.buy_check);
}

pk::Handle<Ability_Ctr> build_ability_page_content(PageContext& page) {
    Ability_Ctr& ctr = build_ability_page(page.rt, page.content);
    Ability_Pop& pop = build_ability_pop(page.rt, page.popup_canvas);
    ctr.hub = hub_for_meta(page);
    ctr.pop = pop.handle_as<Ability_Pop>();
    page.hub.Ability_LevelUp_Pop = root_of(pop);
    page.hub.Ability_Ctr = ctr.handle_as<Ability_Ctr>();
    return page.hub.Ability_Ctr;
}

}  // namespace scenes

// The pages whose rules come later (rune, shop, ability): their "coming soon" content and the
// stand-ins for the hooks the hub and the page row call. The shop's box and gold buttons are
// real: they run the hub's price checks and open its pop-ups.
#include "scenes/main_pages.h"

#include <string>

#include "data/data_manager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"
#include "shell/number_format.h"
#include "shell/scroll_rect_snap.h"

namespace scenes {
namespace {

// The shop's buttons with their prices; the draws and the ladder come with the shop's rules.
struct ComingSoonShop final : pk::Component, ShopHooks {
    pk::Text* normal_price = nullptr;
    pk::Text* primium_price = nullptr;
    pk::Image* normal_currency = nullptr;
    pk::Image* primium_currency = nullptr;

    void start() override { refresh(); }
    void Use_NormalFree() override {
        if (Data_Manager* d = Data_Manager::_Inst) {
            d->NormalFree = false;
            d->NormalTime = rt().clock().now();
            d->SaveNormalFree();
            d->SaveNormal_Time();
        }
        refresh();
    }
    void Use_PrimiumFree() override {
        if (Data_Manager* d = Data_Manager::_Inst) {
            d->PrimiumFree = false;
            d->PrimiumTime = rt().clock().now();
            d->SavePrimiumFree();
            d->SavePrimium_Time();
        }
        refresh();
    }
    void Primium_Key_Check() override { refresh(); }
    void SetPrice(int idx) override { pk::log_line("gold pack " + std::to_string(idx) + ": coming soon"); }
    void PickRandomRune() override { pk::log_line("normal box draw: coming soon"); }
    void PrimiumBox_Pop_PickRandomRune(int kind) override {
        pk::log_line("premium box draw (kind " + std::to_string(kind) + "): coming soon");
    }
    void StartCard(int, int) override { pk::log_line("package cards: coming soon"); }

    void refresh() {
        const Data_Manager* d = Data_Manager::_Inst;
        if (!d) return;
        if (normal_price) normal_price->text = d->NormalFree ? "Free" : format_grouped(d->Normal_Price);
        if (normal_currency) normal_currency->set_sprite(d->NormalFree ? "icon_video" : "icon_gold");
        if (primium_price)
            primium_price->text = d->PrimiumFree ? "Free" : d->PrimiumKey > 0 ? "Key" : format_grouped(d->Primium_Price);
        if (primium_currency) primium_currency->set_sprite(d->PrimiumKey > 0 ? "icon_key" : "icon_diamond");
    }
};

struct ComingSoonAbility final : pk::Component, AbilityHooks {
    void CheckGold() override {}
};

// One box card of the shop list: picture, name, buy and sale buttons.
void box_card(PageContext& page, pk::Object& list, const std::string& name, const char* title, const char* icon, float y,
              const char* currency, std::function<void()> buy, std::function<void()> sale, pk::Text*& price,
              pk::Image*& currency_icon) {
    pk::Runtime& rt = page.rt;
    pk::Object& card = make_image(rt, list, name + "_Card", "ui_panel", {0, y}, {900, 300}, pk::Color::rgb(0x2A3050));
    make_image(rt, card, "Icon", icon, {-320, 10}, {200, 200});
    make_text(rt, card, "Name", title, {40, 90}, 50, {560, 70}).get<pk::Text>()->align = pk::TextAlign::Left;
    pk::Object& b = make_button(rt, card, name + "_Bttn", "", {-10, -50}, {300, 120}, true, std::move(buy));
    currency_icon = make_image(rt, b, "Currency", currency, {-100, 0}, {70, 70}).get<pk::Image>();
    price = make_text(rt, b, "Text", "", {30, 0}, 46, {200, 80}).get<pk::Text>();
    make_button(rt, card, name + "_Sale_Bttn", "Sale", {290, -50}, {220, 120}, false, std::move(sale));
}

}  // namespace

pk::Object& make_coming_soon(pk::Runtime& rt, pk::Object& parent, const std::string& what, pk::Vec2 at) {
    pk::Object& card = make_image(rt, parent, "Coming_Soon", "ui_toast", at, {700, 200});
    make_text(rt, card, "Title", "Coming soon", {0, 30}, 56, {660, 80}, pk::Color::rgb(0xFFC83D));
    make_text(rt, card, "Text", what + " will arrive in an update", {0, -42}, 36, {660, 60}, pk::Color::rgb(0xB7BDD1));
    return card;
}

pk::Object& make_page_list(PageContext& page, pk::Object& parent, const std::string& name, pk::Vec2 at, pk::Vec2 size,
                           float content_height) {
    pk::Runtime& rt = page.rt;
    pk::Object& view = rt.create(name, &parent);
    view.local_position = {at.x, at.y, 0};
    view.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("ui_white");
        i.size = size;
        i.color = {1, 1, 1, 0};
        i.raycast_target = true;
    });
    view.add<pk::RectMask>();
    pk::Object& rows = rt.create("Content", &view);
    rows.local_position = {0, size.y * 0.5f, 0};
    auto& scroll = view.add<pk::ScrollView>([&](pk::ScrollView& v) {
        v.content = &rows;
        v.viewport_height = size.y;
        v.content_height = content_height;
    });
    view.add<Scroll_Item>([&](Scroll_Item& item) {
        item.List = &scroll;
        item.BodyScroll = &page.body;
    });
    return rows;
}

pk::Handle<ShopHooks> build_shop_page_content(PageContext& page) {
    pk::Runtime& rt = page.rt;
    Game_Manager& hub = page.hub;
    auto& hooks = page.content.add<ComingSoonShop>();
    pk::Object& list = make_page_list(page, page.content, "Shop_List", {0, 0}, {940, 1340}, 1900);
    box_card(page, list, "NormalBox", "Normal rune box", "icon_box_normal", -170, "icon_gold", [&hub] { hub.NormalBox_Pop_On(); },
             [&hub] { hub.NormalBox_Sale_Pop_On(); }, hooks.normal_price, hooks.normal_currency);
    box_card(page, list, "PrimiumBox", "Premium rune box", "icon_box_premium", -500, "icon_diamond",
             [&hub] { hub.PrimiumBox_Pop_On(); }, [&hub] { hub.PrimiumBox_Sale_Pop_On(); }, hooks.primium_price, hooks.primium_currency);
    make_button(rt, list, "BoxInfo_Bttn", "What is in a box?", {0, -720}, {620, 110}, false, [&hub] { hub.BoxInfo_Pop_On(); });
    make_text(rt, list, "Gold_Title", "Gold", {0, -850}, 56, {900, 80}, pk::Color::rgb(0xFFC83D));
    for (int i = 0; i < 3; ++i) {
        const float y = -990 - float(i) * 170;
        pk::Object& row = make_image(rt, list, "GoldPack_" + std::to_string(i + 1), "ui_panel", {0, y}, {900, 150}, pk::Color::rgb(0x2A3050));
        make_image(rt, row, "Icon", "icon_gold", {-360, 0}, {100, 100});
        make_text(rt, row, "Amount", format_grouped(5000.0 * (i + 1) * (i + 1)) + " gold", {-80, 0}, 48, {420, 80})
            .get<pk::Text>()->align = pk::TextAlign::Left;
        make_button(rt, row, "GoldPack_" + std::to_string(i + 1) + "_Bttn", "Buy", {300, 0}, {220, 110}, true,
                    [&hub, i] { hub.Buy_Check_Pop_On(i); });
    }
    make_coming_soon(rt, list, "Packages", {0, -1620});
    return pk::Handle<ShopHooks>(&hooks, page.content.id());
}

pk::Handle<AbilityHooks> build_ability_page_content(PageContext& page) {
    make_image(page.rt, page.content, "Ability_Icon", "icon_ability", {0, 300}, {260, 260});
    make_coming_soon(page.rt, page.content, "Abilities", {0, 0});
    auto& hooks = page.content.add<ComingSoonAbility>();
    return pk::Handle<AbilityHooks>(&hooks, page.content.id());
}

}  // namespace scenes

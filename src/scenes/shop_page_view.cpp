// The shop page: two rune boxes on top (price or "Free" with the countdown under it), the
// offered package in the middle, three gold packs at the bottom. The pop-ups: the box reveal
// (a card that flips to the rune, with grade effects), the package cards and the confirmation.
#include "scenes/shop_page_view.h"

#include <string>
#include <type_traits>

#include "attacks/beziercurve.h"
#include "meta/meta_hub.h"
#include "meta/rune_boxes.h"
#include "meta/shop_page.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/ui.h"
#include "runes/rune_type.h"
#include "scenes/widgets.h"
#include "shell/number_format.h"

namespace scenes {
namespace {

const pk::Color k_gold = pk::Color::rgb(0xFFC83D);
const pk::Color k_secondary_text = pk::Color::rgb(0xB7BDD1);

pk::Text* text_of(pk::Object& o) { return o.get<pk::Text>(); }

// One sprite id for each rune type from 0 up to but not including END, pushed in enum order, so
// the number of a rune type is its index in the list. Both the box reveal and the package cards
// take this list.
std::vector<int> rune_pictures() {
    std::vector<int> out;
    for (int t = 0; t < END; ++t) out.push_back(pk::sprite_id(runes::sprite_name(Rune_Type(t))));
    return out;
}

// One rune box card: picture, name, price control, countdown.
struct BoxCard {
    pk::Image* icon;
    pk::Text* price;
    pk::Text* time;
};
// `name` prefixes the card and its button. The price text starts empty and the countdown as a
// single space, and the card keeps no logic of its own: the three controls that change later go
// back to the caller in BoxCard, which hands them to Shop_Page.
BoxCard box_card(pk::Runtime& rt, pk::Object& root, const char* name, const char* title, const char* picture, float x,
                 const char* price_icon, std::function<void()> open) {
    pk::Object& card = make_image(rt, root, std::string(name) + "_Card", "ui_panel", {x, 560}, {450, 600});
    make_text(rt, card, "Title", title, {0, 240}, 48, {440, 60});
    make_image(rt, card, "Picture", picture, {0, 60}, {260, 260});
    pk::Object& bttn = make_button(rt, card, std::string(name) + "_Bttn", "", {0, -160}, {360, 120}, true, std::move(open));
    pk::Image& icon = *make_image(rt, bttn, "PriceIcon", price_icon, {-110, 0}, {64, 64}).get<pk::Image>();
    // Only the exact name "NormalBox" takes the first branch; any other name gets the "Primium"
    // text names. With "PrimiumBox" the two texts become Tx_Primium_Buy and Tx_PrimiumTime.
    const std::string box = std::string(name) == "NormalBox" ? "Normal" : "Primium";
    pk::Text* price = text_of(make_text(rt, bttn, "Tx_" + box + "_Buy", "", {30, 0}, 48, {220, 64}));
    pk::Text* time = text_of(make_text(rt, card, "Tx_" + box + "Time", " ", {0, -260}, 34, {440, 48}, k_secondary_text));
    return {&icon, price, time};
}

// Turns a package's grant into the text on its card. The grant is read without a null check, so
// `idx` must be one that package_grant knows; the page passes 0 to 5. A count of one reads "1
// key", while 0 or 2 reads "keys".
std::string grant_line(int idx) {
    const PackageGrant* g = package_grant(idx);
    std::string s = format_grouped(g->gold) + " gold  " + format_grouped(g->dia) + " diamonds  " + std::to_string(g->keys) +
                    (g->keys == 1 ? " key" : " keys");
    // Runes on a line of their own: the whole grant stays at a readable size.
    if (g->rune_grade == 1) s += "\n3 rare runes";
    if (g->rune_grade == 2) s += g->rune_count == 2 ? "\n2 epic runes" : "\n1 epic rune";
    return s;
}

// The reveal effects differ only in name, colour and burst count; the rest of the look is shared
// here. Each particle shrinks from 46 to 6 and ends on its starting colour with alpha 0, so it
// fades out without changing hue.
pk::ParticleSystem& add_sparkles(pk::Runtime& rt, pk::Object& parent, const char* name, pk::Color color, int burst) {
    pk::Object& o = rt.create(name, &parent);
    o.local_position = {0, 40, 0};
    return o.add<pk::ParticleSystem>([&](pk::ParticleSystem& p) {
        p.config.duration = 0.6f;
        p.config.burst = burst;
        p.config.rate = 60;
        p.config.lifetime = 0.9f;
        p.config.speed_min = 200;
        p.config.speed_max = 520;
        p.config.size_start = 46;
        p.config.size_end = 6;
        p.config.color_start = color;
        p.config.color_end = {color.r, color.g, color.b, 0};
        p.config.spread_radius = 40;
        p.config.sprite = pk::sprite_id("fx_spark");
        p.config.unscaled = true;
    });
}

// The box reveal: the chest shakes, opens, the card shows the rune with its grade's effect,
// then the result line and the controls come in.
template <class Pop>
Pop& box_pop(pk::Runtime& rt, pk::Object& parent, const char* name, const char* chest, pk::Handle<MetaHub> hub,
             std::function<void()> retry) {
    // The pop-up type alone decides which box this is. The flag goes back to the hub on closing
    // and picks the prefix of the button names, so both reveals share one layout.
    constexpr bool premium = std::is_same_v<Pop, PrimiumBox_Pop>;
    // The hub is looked up when the closure runs, not when it is built, so a hub that has gone by
    // then makes closing a no-op. The back key and the Close button share this closure and
    // therefore leave the same way.
    auto close = [hub] { if (auto* h = hub.get()) h->Box_Pop_Off(premium); };
    Popup modal = make_popup(rt, parent, {.name = name, .size = {860, 1140}, .on_back = close});
    pk::Object& panel = modal.panel;
    // The reveal runs on its own animator, so the pop-up's own "Pop_On" is not cut short.
    pk::Object& reveal = rt.create("Reveal", &panel);
    reveal.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        // Event times are offsets into the 2 second state and are listed in rising order.
        // Start_Result at 1.8 leaves 0.2 seconds of the state after the result begins, and the
        // "end" state is a separate 0.3 seconds.
        auto& start = a.add_state("start", 2.0f);
        start.events = {{0.15f, "PlayShakeSound"}, {0.7f, "OpenEffect_On"}, {0.9f, "PlayCardSound"},
                        {1.15f, "RuneEffect_Sound"}, {1.2f, "StartEffect"}, {1.8f, "Start_Result"}};
        a.add_state("end", 0.3f);
    });
    make_image(rt, panel, "Chest", chest, {0, 380}, {200, 200});
    pk::Object& frame = make_image(rt, panel, "Frame_Image", "rune_frame_0", {0, 60}, {360, 360});
    // The rays and the rune are children of the frame, so they follow it when it moves or turns.
    pk::Object& burning = make_image(rt, frame, "Brunning", "fx_light_rays", {0, 0}, {560, 560}, {1, 0.8f, 0.3f, 0.6f});
    pk::Object& rune = make_image(rt, frame, "Rune_Image", "rune_0", {0, 0}, {250, 250});
    auto& result = *text_of(make_text(rt, panel, "Tx_RuneResult", "", {0, -200}, 52, {800, 70}, k_gold));
    const std::string box = premium ? "PrimiumBox" : "NormalBox";
    pk::Object& close_bttn = make_button(rt, panel, box + "_Pop_Close", "Close", {-190, -420}, {320, 130}, false, close);
    // The label stays empty because the two boxes show different prices; build_shop_pops fills the
    // button in later through ReTry_Bttn.
    pk::Object& retry_bttn = make_button(rt, panel, box + "_Sale_Bttn", "", {190, -420}, {320, 130}, true, std::move(retry));
    Pop& p = reveal.add<Pop>([&](Pop& b) {
        // Listed in frame number order, so index 0 is rune_frame_0 and index 4 is rune_frame_4.
        b.FrameSprite = {pk::sprite_id("rune_frame_0"), pk::sprite_id("rune_frame_1"), pk::sprite_id("rune_frame_2"),
                         pk::sprite_id("rune_frame_3"), pk::sprite_id("rune_frame_4")};
        b.Frame_Image = frame.get<pk::Image>();
        b.Rune_Image = rune.get<pk::Image>();
        b.Rune_Images = rune_pictures();
        b.Brunning = &burning;
        // The bursts grow from 24 particles for the opening to 40, 60 and 80 for the epic, legend
        // and mystic effects, each in its own colour.
        b.Open_Effect = &add_sparkles(rt, panel, "Open_Effect", {1, 1, 1, 1}, 24);
        b.Epic_Effect = &add_sparkles(rt, panel, "Epic_Effect", pk::Color::rgb(0xFF9BFC), 40);
        b.legend_Effect = &add_sparkles(rt, panel, "legend_Effect", pk::Color::rgb(0xECC839), 60);
        b.Mystic_Effect = &add_sparkles(rt, panel, "Mystic_Effect", pk::Color::rgb(0x88FF88), 80);
        b.ReTry_Bttn = &retry_bttn;
        b.Close_Bttn = &close_bttn;
        b.Tx_RuneResult = &result;
        b.hub = hub;
    });
    return p;
}

}  // namespace

// Builds the page from top to bottom and returns the components that build_shop_pops and the
// caller need later. Controls that open a pop-up go through the hub handle, while the package
// buttons call Shop_Page directly.
ShopParts build_shop_page(pk::Runtime& rt, pk::Object& page, pk::Object& coin_layer, pk::Object* gold_counter,
                          pk::Handle<MetaHub> hub) {
    // Laid out on k_shop_height canvas units: the main screen shows it in a scrolling list.
    pk::Object& root = rt.create("Shop_Page", &page);
    // The root's centre sits at -900, so the layout spans 0 down to -1800 under `page` and its
    // children use y from 900 to -900. The box cards at 560 and 600 high reach up to 860; the gold
    // packs at -580 and 420 high reach down to -790.
    root.local_position = {0, -k_shop_height * 0.5f, 0};
    ShopParts parts;
    auto& shop = root.add<Shop_Page>();
    parts.page = &shop;
    shop.hub = hub;
    BoxCard normal = box_card(rt, root, "NormalBox", "NORMAL BOX", "icon_box_normal", -265, "icon_gold",
                              [hub] { if (auto* h = hub.get()) h->NormalBox_Pop_On(); });
    BoxCard premium = box_card(rt, root, "PrimiumBox", "PREMIUM BOX", "icon_box_premium", 265, "icon_diamond",
                               [hub] { if (auto* h = hub.get()) h->PrimiumBox_Pop_On(); });
    shop.Normal_Icon = normal.icon;
    shop.Tx_Normal_Buy = normal.price;
    shop.Tx_NormalTime = normal.time;
    shop.Primium_Icon = premium.icon;
    shop.Tx_Primium_Buy = premium.price;
    shop.Tx_PrimiumTime = premium.time;
    // Index 0 is gold, 1 diamond and 2 key. Shop_Page receives bare ids, so the order is the only
    // thing that tells them apart.
    shop.Icons = {pk::sprite_id("icon_gold"), pk::sprite_id("icon_diamond"), pk::sprite_id("icon_key")};
    make_button(rt, root, "BoxInfo_Bttn", "What is in a box?", {0, 175}, {620, 100}, false,
                [hub] { if (auto* h = hub.get()) h->BoxInfo_Pop_On(); });
    make_text(rt, root, "Tx_GoldTitle", "GOLD FOR DIAMONDS", {0, -300}, 46, {900, 60}, k_gold);

    // All six packages are built on the same spot, so only one can be read at a time. Nothing here
    // picks it; Package_List gives Shop_Page the objects to choose from. Titles count from 1 and
    // indices from 0: Package_0 reads "PACKAGE 1".
    for (int i = 0; i < 6; ++i) {
        pk::Object& entry = make_image(rt, root, "Package_" + std::to_string(i), "ui_panel", {0, -40}, {940, 270});
        make_text(rt, entry, "Title", "PACKAGE " + std::to_string(i + 1), {-200, 70}, 52, {560, 64}, k_gold);
        // Centred at -140 and 600 wide, the text ends at x 160. The Claim button, centred at 300
        // and 240 wide, starts at 180, which leaves 20 units between them.
        make_text(rt, entry, "Tx_Contents", grant_line(i), {-140, -20}, 30, {600, 80});  // clear of Claim
        // The plain pointer to the page component holds because the button sits under the same
        // root as that component. The index is captured by value, as the loop variable is gone by
        // the time of a click.
        make_button(rt, entry, "Package_" + std::to_string(i) + "_Bttn", "Claim", {300, -60}, {240, 110}, true, [s = &shop, i] { s->Package_Bttn(i); });
        shop.Package_List[size_t(i)] = &entry;
    }

    // Gold packs count from 1, both in gold_pack and in the hub call, while parts.packs counts
    // from 0, hence the i - 1 below. The x positions come out as -315, 0 and 315, so cards 300
    // wide stand 15 apart.
    for (int i = 1; i <= 3; ++i) {
        const GoldPack* pack = gold_pack(i);
        const float x = -315.f + 315.f * float(i - 1);
        pk::Object& card = make_image(rt, root, "GoldPack_" + std::to_string(i), "ui_panel", {x, -580}, {300, 420});
        // The picture grows with the pack: 140, 170 and 200 units for packs 1 to 3.
        make_image(rt, card, "Picture", "icon_gold", {0, 80}, {110.f + 30.f * float(i), 110.f + 30.f * float(i)});
        make_text(rt, card, "Tx_Gold", pack->gold_label, {0, -40}, 46, {300, 60}, k_gold);
        pk::Object& bttn = make_button(rt, card, "GoldPack_" + std::to_string(i) + "_Bttn", "", {0, -140}, {240, 100}, true,
                                       [hub, i] { if (auto* h = hub.get()) h->Buy_Check_Pop_On(i); });
        make_image(rt, bttn, "DiaIcon", "icon_diamond", {-60, 0}, {52, 52});
        make_text(rt, bttn, "Tx_Price", pack->price_label, {30, 0}, 44, {140, 56});
        auto& flight = card.add<Gold_Shop>([&](Gold_Shop& g) {
            g.Parents = &coin_layer;
            g.EndPos = gold_counter;
            g.hub = hub;
            // The coin factory captures nothing and takes its runtime and parent from each call,
            // so it does not depend on locals of this builder. Every coin it makes carries its own
            // Beziercurve.
            g.Pre_Coin = [](pk::Runtime& r, pk::Object* parent) -> pk::Object& {
                pk::Object& coin = r.create("Coin", parent);
                pk::add_image(coin, "icon_gold", {70, 70});
                coin.add<Beziercurve>();
                return coin;
            };
        });
        parts.packs[i - 1] = &flight;
    }
    return parts;
}

// Call this after build_shop_page and pass its result, because the confirmation copies the pack
// pointers out of `shop`. A default ShopParts would leave them null.
ShopPops build_shop_pops(pk::Runtime& rt, pk::Object& parent, const ShopParts& shop, pk::Handle<MetaHub> hub) {
    ShopPops pops;
    pops.normal = &box_pop<NormalBox_Pop>(rt, parent, "NormalBox_Pop", "icon_box_normal", hub,
                                          [hub] { if (auto* h = hub.get()) h->NormalBox_Sale_Pop_On(); });
    {
        pk::Object& retry = *pops.normal->ReTry_Bttn;
        make_text(rt, retry, "Tx_Again", "Again", {-40, 0}, 44, {160, 56});
        pk::Object& gold = make_image(rt, retry, "Gold_Price", "icon_gold", {70, 0}, {56, 56});
        // This price is plain text, with nothing here linking it to the amount the hub charges, so
        // the two must be changed together. The same goes for the 200 on the premium retry button.
        make_text(rt, gold, "Tx_GoldPrice", "2000", {0, -44}, 28, {120, 36});
    }
    pops.premium = &box_pop<PrimiumBox_Pop>(rt, parent, "PrimiumBox_Pop", "icon_box_premium", hub,
                                            [hub] { if (auto* h = hub.get()) h->PrimiumBox_Sale_Pop_On(); });
    {
        pk::Object& retry = *pops.premium->ReTry_Bttn;
        make_text(rt, retry, "Tx_Again", "Again", {-40, 0}, 44, {160, 56});
        pk::Object& dia = make_image(rt, retry, "Dia_Price", "icon_diamond", {70, 0}, {56, 56});
        make_text(rt, dia, "Tx_DiaPrice", "200", {0, -44}, 28, {120, 36});
        // The diamond and key prices nearly cover each other, at x 70 and 60 with both 56 wide, so
        // they cannot be read together. The pop-up gets both objects to switch between them.
        pk::Object& key = make_image(rt, retry, "Key_Price", "icon_key", {60, 0}, {56, 56});
        pops.premium->Dia_Price = &dia;
        pops.premium->Key_Price = &key;
        pops.premium->Tx_KeyCount = text_of(make_text(rt, key, "Tx_KeyCount", "", {62, 0}, 34, {90, 44}));
    }

    auto package_off = [hub] { if (auto* h = hub.get()) h->PackageRune_Pop_Off(); };
    Popup package_modal = make_popup(rt, parent, {.name = "Package_Pop", .title = "PACKAGE RUNES", .size = {940, 900},
                                                  .on_back = package_off});
    pk::Object& package = package_modal.panel;
    auto& cards = package.add<PackageRune_Pop>([&](PackageRune_Pop& p) {
        // Index 0 holds frame 1 and index 1 holds frame 2, so an index here is one below the frame
        // number. FrameSprite in box_pop starts at frame 0 instead.
        p.Frame_Grade_Image = {pk::sprite_id("rune_frame_1"), pk::sprite_id("rune_frame_2")};
        p.Rune_Images = rune_pictures();
        // Three cards cover the largest rune count that grant_line can print. They start inactive
        // and on the same spot, so placing and showing them is left to PackageRune_Pop.
        for (size_t i = 0; i < 3; ++i) {
            pk::Object& card = make_image(rt, package, "Card_" + std::to_string(i), "rune_frame_1", {0, 180}, {220, 220});
            card.set_active(false);
            card.add<pk::Animator>([](pk::Animator& a) {
                a.unscaled = true;
                a.add_state("start", 0.4f).pulse = 0.12f;
            });
            // The same card is stored twice: as an object, to show or move it, and as its image,
            // to change the frame sprite.
            p.Frame_Image[i] = &card;
            p.Frame_Images[i] = card.get<pk::Image>();
            p.Icon_Image[i] = make_image(rt, card, "Icon", "rune_0", {0, 0}, {160, 160}).get<pk::Image>();
        }
        p.Close_Bttn = &make_button(rt, package, "Package_Pop_Close", "OK", {0, -320}, {360, 130}, true, package_off);
    });
    pops.package = &cards;

    auto check_off = [hub] { if (auto* h = hub.get()) h->Buy_Check_Pop_Off(); };
    Popup check_modal = make_popup(rt, parent, {.name = "Buy_Check_Pop", .title = "BUY GOLD?", .size = {760, 700},
                                                .on_back = check_off});
    pk::Object& check = check_modal.panel;
    auto& confirm = check.add<BuyCheck_Pop>([&](BuyCheck_Pop& b) {
        b.Icon = make_image(rt, check, "Icon", "icon_gold", {0, 90}, {180, 180}).get<pk::Image>();
        b.Tx_GoldPrice = text_of(make_text(rt, check, "Tx_GoldPrice", "", {0, -40}, 60, {600, 70}, k_gold));
        make_image(rt, check, "DiaIcon", "icon_diamond", {-60, -130}, {56, 56});
        b.Tx_Price = text_of(make_text(rt, check, "Tx_Price", "", {30, -130}, 50, {200, 64}));
        b.Gold_Icon = {pk::sprite_id("icon_gold"), pk::sprite_id("icon_gold"), pk::sprite_id("icon_gold")};
        // Pack 1 is packs[0] and so on, undoing the shift made in build_shop_page. A mix-up here
        // would send the coins off from the wrong card.
        b.Gold_Pack_1 = shop.packs[0];
        b.Gold_Pack_2 = shop.packs[1];
        b.Gold_Pack_3 = shop.packs[2];
        b.hub = hub;
    });
    // Buying goes to the confirmation component itself, which lives on the same panel as this
    // button. Cancel uses the same closure as the back key.
    make_button(rt, check, "Buy_Gold_Bttn", "Buy", {150, -260}, {260, 110}, true, [c = &confirm] { c->Buy_Gold(); });
    make_button(rt, check, "Buy_Cancel_Bttn", "Cancel", {-150, -260}, {260, 110}, false, check_off);
    pops.buy_check = &confirm;
    return pops;
}

}  // namespace scenes

/*
 * Builds the object tree of the rune screen and wires its components together; what the runes do
 * is left to those components. The two pages, the combine and change tabs and the inventory are
 * created first, because the Rune_Page component takes pointers to all five. The tab buttons come
 * after it, since their callbacks capture that component, and the two pop-ups come last. A press
 * runs a small lambda that calls a method on a tab, a slot, an item or the page, while opening and
 * closing of pop-ups goes through a hub handle. The caller gets back a view of plain pointers into
 * the tree.
 */
#include "scenes/rune_page_view.h"

#include <array>
#include <string>

#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/ui.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_tab_look.h"
#include "runes/rune_pops.h"
#include "runes/rune_tab.h"
#include "runes/rune_values.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

const pk::Color k_secondary_text = pk::Color::rgb(0xB7BDD1);

// Kind colours of the slot rims, in Rune_Kind order.
pk::Color kind_color(Rune_Kind k) {
    switch (k) {
        case Kind_Fire: return pk::Color::rgb(0xFF5A36);
        case Kind_Ice: return pk::Color::rgb(0x3FB8FF);
        case Kind_Wind: return pk::Color::rgb(0x7CE07A);
        case Kind_Lightning: return pk::Color::rgb(0xFFD23F);
        case Kind_Poison: return pk::Color::rgb(0xA25CFF);
        case Kind_Land: return pk::Color::rgb(0xC08A4A);
        case Kind_Special: return pk::Color::rgb(0x88FF88);
        // Kinds without a case of their own get this neutral grey, so a new kind still has a
        // visible rim.
        default: return pk::Color::rgb(0x9AA3AD);
    }
}

// Makes an existing object pressable. Its graphic, if it has one, is set to take touches, as the
// button is hit through it. The set-up lambda moves from the local fn by reference, so it has to
// run before add returns.
pk::Object& button_on(pk::Object& o, std::function<void()> fn) {
    if (auto* g = o.get<pk::Graphic>()) g->raycast_target = true;
    o.add<pk::Button>([&](pk::Button& b) { b.add_listener(std::move(fn)); });
    return o;
}

pk::Object& panel(pk::Runtime& rt, pk::Object& parent, std::string name, pk::Vec2 at, pk::Vec2 size) {
    return make_image(rt, parent, std::move(name), "ui_panel", at, size);
}

// Writes both alignment and colour: a call that leaves the colour out sets opaque white, whatever
// colour the text had. An object without a Text is left alone.
void set_text_style(pk::Object& o, pk::TextAlign align, pk::Color color = {1, 1, 1, 1}) {
    if (auto* t = o.get<pk::Text>()) {
        t->align = align;
        t->color = color;
    }
}

// ---- slots and pages

// Named "Page1_Slot_3" and the like: every pressable object has a name of its own.
Rune_Slot& make_slot(pk::Runtime& rt, pk::Object& parent, int page, int idx, Rune_Kind kind, pk::Vec2 at, float size) {
    const std::string name = "Page" + std::to_string(page) + "_Slot_" + std::to_string(idx);
    pk::Object& o = make_image(rt, parent, name, "rune_empty", at, {size, size});
    // The parts scale with the slot: at size 112 the rim is about 121 wide, the rune about 101 and
    // the selection frame 140, so the frame stays clear of the rim.
    make_image(rt, o, "Rim", "ui_ring", {0, 0}, {size * 1.08f, size * 1.08f}, kind_color(kind));
    pk::Object& rune = make_image(rt, o, "Rune", "rune_0", {0, 0}, {size * 0.9f, size * 0.9f});
    // Rune and frame start hidden; the slot component gets pointers to both and an empty slot
    // shows just its background and rim.
    rune.set_active(false);
    pk::Object& select = make_image(rt, o, "Select", "ui_select_frame", {0, 0}, {size * 1.25f, size * 1.25f},
                                    pk::Color::rgb(0xFFE066));
    select.set_active(false);
    auto& slot = o.add<Rune_Slot>([&](Rune_Slot& s) {
        s._Kind = kind;
        s.Select_Frame = &select;
        s.Rune_Image = rune.get<pk::Image>();
    });
    // One button serves two purposes, decided at press time: a highlighted slot takes SelectThis,
    // any other SelectRune. The captured reference stays good because the slot and the button sit
    // on the same object.
    button_on(o, [&slot] {
        if (slot.highlighted()) {
            slot.SelectThis();
        } else {
            slot.SelectRune();
        }
    });
    return slot;
}

// Slot places: page 1 puts its special slot on top and two rows of seven below; page 2 three
// special slots on top and three rows of six.
std::vector<pk::Vec2> slot_places(int page) {
    // The order of the places is a contract with make_page, which pairs place i with kind i from
    // page_slot_kinds. The special places therefore come after the rows although they are drawn on
    // top: index 14 on page 1, indices 18 to 20 on page 2.
    std::vector<pk::Vec2> at;
    if (page == 1) {
        // Subtracting the middle column centres the row: columns 0 to 6 give x from -414 to 414,
        // and the two rows lie at y -40 and -190.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 7; ++col) at.push_back({(col - 3) * 138.f, -40.f - row * 150.f});
        at.push_back({0, 160});
    } else {
        // Six columns have no middle one, hence 2.5: x runs from -375 to 375, and the rows lie at
        // y 20, -108 and -236. Any page number other than 1 ends up here.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 6; ++col) at.push_back({(col - 2.5f) * 150.f, 20.f - row * 128.f});
        for (int i = 0; i < 3; ++i) at.push_back({(i - 1) * 170.f, 180});
    }
    return at;
}

// Builds the bonus panel that covers its page. The component is added first so that the close
// button can capture it, and its fields are filled once the children exist.
Info_Tab& make_info_tab(pk::Runtime& rt, pk::Object& parent, int page) {
    pk::Object& o = panel(rt, parent, "Info_Tab", {0, 0}, {1000, 640});
    auto& info = o.add<Info_Tab>();
    make_text(rt, o, "Title", "Page bonuses", {0, 270}, 52, {900, 70});
    // This order fixes both the place on the panel and the index into texts, which the Tx_
    // assignments further down repeat by hand. It differs from the order in kind_color, where Wind
    // precedes Lightning, so the two can't share an index. k_icon runs parallel to it, with Ice
    // using the water icon.
    static constexpr std::array<const char*, 6> k_names = {"Fire", "Ice", "Lightning", "Wind", "Land", "Poison"};
    static constexpr std::array<const char*, 6> k_icon = {"fire", "water", "lightning", "wind", "land", "poison"};
    std::array<pk::Text*, 6> texts{};
    for (size_t i = 0; i < 6; ++i) {
        // Entries 0 to 2 fill the left column and 3 to 5 the right, top to bottom: Land, i = 4,
        // gets x 230 and y 170 - 1 * 80 = 90.
        const float x = i < 3 ? -250.f : 230.f, y = 170.f - float(i % 3) * 80.f;
        make_image(rt, o, std::string("Icon_") + k_names[i], std::string("icon_element_") + k_icon[i], {x - 170, y},
                   {64, 64});
        pk::Object& label = make_text(rt, o, std::string("Name_") + k_names[i], k_names[i], {x - 10, y}, 36, {220, 60},
                                      k_secondary_text);
        set_text_style(label, pk::TextAlign::Left);
        pk::Object& value = make_text(rt, o, std::string("Tx_") + k_names[i] + "_Value", "+0%", {x + 150, y}, 40, {150, 60});
        set_text_style(value, pk::TextAlign::Right);
        texts[i] = value.get<pk::Text>();
    }
    pk::Object& gauge_bg = make_image(rt, o, "PageGage_Bg", "ui_gauge_bg", {40, -90}, {560, 44});
    pk::Object& gauge = make_image(rt, gauge_bg, "PageGage", "ui_gauge_fill", {0, 0}, {552, 36}, pk::Color::rgb(0x88FF88));
    // With a horizontal fill the bar is cut by fill_amount and keeps its size, which leaves a rim
    // of 4 units inside the 560 x 44 background.
    gauge.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    pk::Object& page_rune = make_image(rt, o, "PageRune", "icon_rune", {-340, -90}, {110, 110});
    pk::Object& buff = make_text(rt, o, "Tx_Buff", "", {60, -160}, 36, {700, 60}, pk::Color::rgb(0xFFE066));
    pk::Object& specials = rt.create("Special_List", &o);
    specials.local_position = {430, -90, 0};
    std::vector<pk::Object*> special_icons;
    // One hidden icon per special rune, so entry 0 of the list is type k_first_special and entry n
    // is that type plus n. They all lie on the same spot, so two active at once would cover each
    // other.
    for (int t = runes::k_first_special; t < END; ++t) {
        pk::Object& icon = make_image(rt, specials, "Special_" + std::to_string(t), runes::sprite_name(Rune_Type(t)),
                                      {0, 0}, {100, 100});
        icon.set_active(false);
        special_icons.push_back(&icon);
    }
    pk::Object& close = make_button(rt, o, "Close_Tab_" + std::to_string(page), "Close", {0, -250}, {300, 96}, false, [&info] { info.Close_Tab(); });
    (void)close;
    info.Tx_Fire_Value = texts[0];
    info.Tx_Ice_Value = texts[1];
    info.Tx_Lightning_Value = texts[2];
    info.Tx_Wind_Value = texts[3];
    info.Tx_Land_Value = texts[4];
    info.Tx_Poison_Value = texts[5];
    info.Special_List = std::move(special_icons);
    info.Tx_Buff = buff.get<pk::Text>();
    info.PageRune = page_rune.get<pk::Image>();
    info.PageGage = gauge.get<pk::Image>();
    const int rune_icon = pk::sprite_id("icon_rune"), star = pk::sprite_id("icon_star");
    info.Rune_Icons = {rune_icon, rune_icon, star, star};
    o.set_active(false);
    return info;
}

// Shared by both rune pages. Page must offer RuneSlot_List, Full_Effect, InfoTab and InfoTab_On,
// and number picks the title, the slot kinds and the places. It has to match the class given, as
// nothing ties the two together.
template <class Page>
Page& make_page(pk::Runtime& rt, pk::Object& parent, int number) {
    pk::Object& o = panel(rt, parent, number == 1 ? "Rune_Tab_1" : "Rune_Tab_2", {0, 0}, {1000, 640});
    make_text(rt, o, "Title", number == 1 ? "Rune page 1" : "Rune page 2", {-310, 280}, 42, {360, 56});
    std::vector<Rune_Slot*> slots;
    const std::vector<Rune_Kind>& kinds = runes::page_slot_kinds(number);
    const std::vector<pk::Vec2> at = slot_places(number);
    // The index i also becomes part of the slot's name and its position in RuneSlot_List.
    // slot_places must return at least as many places as there are kinds, because at[i] is not
    // range-checked.
    for (size_t i = 0; i < kinds.size(); ++i)
        slots.push_back(&make_slot(rt, o, number, int(i), kinds[i], at[i], kinds[i] == Kind_Special ? 140.f : 112.f));
    // The rays are centred on the special slots, at y 160 on page 1 and 180 on page 2; these
    // heights repeat those in slot_places and have to move with them.
    pk::Object& full = make_image(rt, o, "Full_Effect", "fx_light_rays", {0, number == 1 ? 160.f : 180.f}, {300, 300},
                                  pk::Color::rgb(0x88FF88, 0.6f));
    // Index 1 is right after Title and before the first slot, which keeps the rays a backdrop
    // although they were created after the slots.
    full.set_sibling_index(1);
    full.set_active(false);
    Info_Tab& info = make_info_tab(rt, o, number);
    auto& page = o.add<Page>([&](Page& p) {
        p.RuneSlot_List = slots;
        p.Full_Effect = &full;
        p.InfoTab = &info;
    });
    make_button(rt, o, "Info_Bttn_" + std::to_string(number), "Info", {380, 270}, {180, 80}, false, [&page] { page.InfoTab_On(); });
    // The Info button was created after the panel, so the panel is moved behind it in the child
    // list to cover it when open. The count of children is one past the last index and stands for
    // the end.
    info.object().set_sibling_index(int(o.children().size()));
    return page;
}

// ---- combine and change

Rune_Tab_3& make_combine_tab(pk::Runtime& rt, pk::Object& parent) {
    pk::Object& o = panel(rt, parent, "Rune_Tab_3", {0, 0}, {1000, 640});
    make_text(rt, o, "Title", "Combine three equal runes", {0, 270}, 44, {900, 60});
    // Created before the slots so that the glow lies behind them.
    pk::Object& line = make_image(rt, o, "Line", "fx_glow", {0, 40}, {360, 360}, pk::Color::rgb(0xFFE066, 0.9f));
    make_image(rt, line, "Rays", "fx_light_rays", {0, 0}, {420, 420}, pk::Color::rgb(0xFFFFFF, 0.5f));
    std::array<pk::Image*, 3> icons{}, rings{};
    std::array<pk::Object*, 3> selects{};
    // The tab is added before its parts because the slot buttons capture it. Its pointers are set
    // only at the end of the function, so none of its methods may be called before that.
    auto& tab = o.add<Rune_Tab_3>();
    for (int i = 0; i < 3; ++i) {
        const pk::Vec2 at{(i - 1) * 300.f, 100};
        pk::Object& slot = make_image(rt, o, "Combine_Slot_" + std::to_string(i), "rune_empty", at, {150, 150});
        pk::Object& ring = make_image(rt, slot, "Circle", "ui_ring", {0, 0}, {176, 176}, pk::Color::rgb(0xFFE066));
        // A radial fill starting at 0 leaves the ring invisible until something raises
        // fill_amount.
        ring.get<pk::Image>()->fill_method = pk::FillMethod::Radial;
        ring.get<pk::Image>()->fill_amount = 0;
        pk::Object& icon = make_image(rt, slot, "Icon", "rune_0", {0, 0}, {130, 130});
        icon.set_active(false);
        pk::Object& select = make_image(rt, slot, "Combine_Select_" + std::to_string(i), "ui_select_frame", {0, 0}, {190, 190},
                                        pk::Color::rgb(0xFFE066));
        // The button is on the selection frame and not on the slot itself, so a slot can be
        // pressed only while its frame is active. The loop index is captured by value and tells
        // the tab which of the three slots was chosen.
        button_on(select, [&tab, i] { tab.SetRuneImage(i); });
        select.set_active(false);
        icons[size_t(i)] = icon.get<pk::Image>();
        rings[size_t(i)] = ring.get<pk::Image>();
        selects[size_t(i)] = &select;
    }
    // Shares its centre with the middle slot and is larger, 210 against 150, so it covers that
    // slot when shown.
    pk::Object& result = make_image(rt, o, "Result_Icon", "rune_0", {0, 100}, {210, 210});
    result.set_active(false);
    make_image(rt, o, "Price_Icon", "icon_gold", {-90, -110}, {60, 60});
    pk::Object& price = make_text(rt, o, "Tx_UpgardePrice", "?", {30, -110}, 48, {200, 70}, pk::Color::rgb(0xFFC83D));
    pk::Object& upgrade = make_button(rt, o, "Upgrade_Bttn", "Combine", {0, -220}, {360, 110}, true, [&tab] { tab.UpgradeBttn(); });
    // Lies exactly on Upgrade_Bttn, with the same place and size. Neither is hidden here; the tab
    // receives both and only one should be active at a time.
    pk::Object& get = make_button(rt, o, "Get_Bttn", "Collect", {0, -220}, {360, 110}, true, [&tab] { tab.GetBttn_On(); });
    // The effect component sits on Line, not on the tab, and needs this pointer to reach it.
    line.add<Combine_Effect>([&](Combine_Effect& e) { e.Parants = &tab; });
    tab.Icon_List = icons;
    tab.Select_List = selects;
    // The numbering runs against the slot index: Circle_3 is the left ring (slot 0) and Circle_1
    // the right one (slot 2).
    tab.Circle_3 = rings[0];
    tab.Circle_2 = rings[1];
    tab.Circle_1 = rings[2];
    tab.Tx_UpgardePrice = price.get<pk::Text>();
    tab.Line = &line;
    tab.Upgrade_Bttn = upgrade.get<pk::Button>();
    tab.Result_Icon = result.get<pk::Image>();
    tab.Get_Bttn = &get;
    return tab;
}

Rune_Tab_4& make_change_tab(pk::Runtime& rt, pk::Object& parent) {
    pk::Object& o = panel(rt, parent, "Rune_Tab_4", {0, 0}, {1000, 640});
    make_text(rt, o, "Title", "Change a rune's element", {0, 270}, 44, {900, 60});
    // Added early for the same reason as in the combine tab: the button callbacks capture it, and
    // its fields follow at the end.
    auto& tab = o.add<Rune_Tab_4>();
    pk::Object& left = make_image(rt, o, "L_Glow", "ui_bar_horizontal", {-250, 80}, {260, 40}, pk::Color::rgb(0x5FE3FF));
    pk::Object& right = make_image(rt, o, "R_Glow", "ui_bar_horizontal", {250, 80}, {260, 40}, pk::Color::rgb(0x5FE3FF));
    left.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    // The left bar fills from its right end and the right bar from its left, so both grow outwards
    // from the rune in the centre. Without this line the left glow would run towards the rune.
    left.get<pk::Image>()->fill_from_end = true;
    right.get<pk::Image>()->fill_method = pk::FillMethod::Horizontal;
    pk::Object& centre = make_image(rt, o, "C_Glow", "ui_ring", {0, 80}, {230, 230}, pk::Color::rgb(0x5FE3FF));
    centre.get<pk::Image>()->fill_method = pk::FillMethod::Radial;
    pk::Object& slot = make_image(rt, o, "Change_Slot", "rune_empty", {0, 80}, {180, 180});
    pk::Object& image = make_image(rt, slot, "Slot_Image", "rune_0", {0, 0}, {150, 150});
    pk::Object& result = make_image(rt, slot, "Result_Image", "rune_0", {0, 0}, {170, 170});
    pk::Object& select = make_image(rt, slot, "Change_Select", "ui_select_frame", {0, 0}, {220, 220}, pk::Color::rgb(0xFFE066));
    button_on(select, [&tab] { tab.EquipRune(); });
    make_image(rt, o, "Price_Icon", "icon_gold", {-90, -110}, {60, 60});
    // The tab gets no pointer to this text, unlike the price on the combine tab, so it stays as
    // written and a changed price has to be edited here too.
    make_text(rt, o, "Tx_Price", "5000", {30, -110}, 48, {200, 70}, pk::Color::rgb(0xFFC83D));
    pk::Object& change = make_button(rt, o, "ChangeBttn", "Change", {0, -220}, {360, 110}, true, [&tab] { tab.SetRandomType(); });
    // Takes the same place as ChangeBttn, so these two must also take turns being active.
    pk::Object& get = make_button(rt, o, "GetBttn", "Collect", {0, -220}, {360, 110}, true, [&tab] { tab.GetRune(); });
    tab.Slot_Image = image.get<pk::Image>();
    tab.Select = &select;
    tab.Result_Image = result.get<pk::Image>();
    tab.ChangeBttn = change.get<pk::Button>();
    tab.GetBttn = &get;
    tab.C_Glow = centre.get<pk::Image>();
    tab.L_Glow = left.get<pk::Image>();
    tab.R_Glow = right.get<pk::Image>();
    // The glows start empty, so nothing shines before a change is under way.
    for (pk::Image* g : {tab.C_Glow, tab.L_Glow, tab.R_Glow}) g->fill_amount = 0;
    return tab;
}

// ---- inventory

pk::Object& make_item(pk::Runtime& rt, pk::Object* parent) {
    // The inventory receives this function as Pre_Rune and uses it as the template for its items,
    // which is why the parent comes as a pointer. Each item is made at the origin; placing it is
    // left to the caller.
    pk::Object& o = make_image(rt, *parent, "Rune_Item", "rune_frame_0", {0, 0}, {176, 176});
    pk::Object& rune = make_image(rt, o, "Rune", "rune_0", {0, 0}, {140, 140});
    pk::Object& blind = make_image(rt, o, "Blind", "ui_white", {0, 0}, {170, 170}, pk::Color::rgb(0x0E101A, 0.65f));
    pk::Object& check = make_image(rt, o, "Check", "icon_check", {50, 50}, {64, 64});
    pk::Object& select = make_image(rt, o, "Select", "ui_select_frame", {0, 0}, {200, 200}, pk::Color::rgb(0xFFE066));
    auto& item = o.add<Rune_Item>([&](Rune_Item& i) {
        i.Frame = o.get<pk::Image>();
        i.RuneImage = rune.get<pk::Image>();
        // Cover, check mark and frame are left active here, so an item's look is not settled until
        // Rune_Item has set them.
        i.Blind = &blind;
        i.Check = &check;
        i.Select = &select;
    });
    button_on(o, [&item] { item.RuneInfo_On(); });
    return o;
}

Rune_Ctr& make_inventory(pk::Runtime& rt, pk::Object& parent) {
    pk::Object& frame = panel(rt, parent, "Inventory", {0, -405}, {1000, 650});
    make_text(rt, frame, "Title", "Inventory", {-310, 285}, 40, {360, 60});
    pk::Object& view = make_image(rt, frame, "Viewport", "ui_white", {0, -30}, {980, 560}, pk::Color::rgb(0x151826));
    // Lets the viewport itself take touches, so a drag that starts in a gap between items still
    // reaches the scroll view.
    view.get<pk::Image>()->raycast_target = true;
    view.add<pk::RectMask>();
    // The scroll view moves a fixed holder; the grid takes its size and shift inside it.
    pk::Object& holder = rt.create("Rune_Scroll", &view);
    pk::Object& grid = rt.create("Grid", &holder);
    // Alpha 0 gives the grid a graphic that paints nothing.
    grid.add<pk::Graphic>([](pk::Graphic& g) { g.color = {1, 1, 1, 0}; });
    auto& scroll = view.add<pk::ScrollView>([&](pk::ScrollView& s) {
        s.content = &holder;
        // Has to equal the height of Viewport above. Half of it, 280, is the top edge seen from
        // the centre, so Top = 270 starts the grid 10 units below that edge; a new height means
        // changing all three.
        s.viewport_height = 560;
    });
    return frame.add<Rune_Ctr>([&](Rune_Ctr& c) {
        c.Pre_Rune = make_item;
        c.Grid = &grid;
        c.Scroll = &scroll;
        c.Top = 270;  // just under the viewport's top edge
    });
}

// ---- pop-ups

// The texts of a rune pop-up on its panel.
template <class Pop>
Pop& fill_rune_pop(pk::Runtime& rt, pk::Object& o) {
    // Works for both pop-ups because they share these field names. The component is added to the
    // panel passed in, so its object() is that panel; the pop-up's root is kept separately in the
    // view.
    pk::Object& image = make_image(rt, o, "Rune_Image", "rune_0", {0, 190}, {220, 220});
    pk::Object& grade = make_text(rt, o, "tx_Grade", "", {0, 40}, 44, {700, 60});
    pk::Object& att = make_image(rt, o, "AttIcon", "icon_star", {-130, -50}, {70, 70});
    pk::Object& value = make_text(rt, o, "tx_Value", "", {40, -50}, 56, {300, 80}, pk::Color::rgb(0xFFE066));
    // This caption shares its band with the icon and value at y -50, and all three together would
    // overlap. The pop-up therefore gets AttIcon and Atility_Text as whole objects it can switch
    // on and off.
    pk::Object& ability = make_text(rt, o, "Atility_Text", "Effect", {0, -40}, 34, {700, 50}, k_secondary_text);
    pk::Object& expl = make_text(rt, o, "tx_Explanation", "", {0, -110}, 38, {720, 110});
    return o.add<Pop>([&](Pop& p) {
        p.Rune_Image = image.get<pk::Image>();
        p.tx_Grade = grade.get<pk::Text>();
        p.tx_Value = value.get<pk::Text>();
        p.tx_Explanation = expl.get<pk::Text>();
        p.AttIcon = &att;
        p.Atility_Text = &ability;
    });
}

}  // namespace

RunePageView build_rune_page(pk::Runtime& rt, pk::Object& parent, const RunePopMaker& make_pop,
                             pk::Handle<RuneHubHooks> hub) {
    pk::Object& root = rt.create("Rune_Page", &parent);
    pk::Object& tabs_area = rt.create("Tabs", &root);
    tabs_area.local_position = {0, 255, 0};

    auto& page_1 = make_page<Rune_Tab_1>(rt, tabs_area, 1);
    auto& page_2 = make_page<Rune_Tab_2>(rt, tabs_area, 2);
    // Added after make_page has put the info panel last, so the cover ends up above that panel and
    // the slots. It has the size of the page and is left active here.
    pk::Object& lock = make_image(rt, page_2.object(), "LockPage", "ui_white", {0, 0}, {1000, 640}, pk::Color::rgb(0x0E101A, 0.85f));
    lock.get<pk::Image>()->raycast_target = true;  // the cover takes the touches of the page below
    make_image(rt, lock, "Lock", "icon_lock", {0, 120}, {140, 140});
    make_text(rt, lock, "Text", "Unlock the second rune page", {0, 10}, 44, {900, 70});
    make_button(rt, lock, "BuyPage_2", "500", {0, -130}, {340, 110}, true, [&page_2] { page_2.BuyPage_2(); });
    // The button is found again by its name and the result is used at once, so the name here must
    // stay equal to the one in the line above.
    make_image(rt, *lock.find("BuyPage_2"), "Icon", "icon_diamond", {-110, 0}, {60, 60});
    page_2.LockPage = &lock;
    auto& combine = make_combine_tab(rt, tabs_area);
    auto& change = make_change_tab(rt, tabs_area);
    Rune_Ctr& inventory = make_inventory(rt, root);

    RunePageView view;
    auto& page = root.add<Rune_Page>([&](Rune_Page& p) {
        p.Tab_1_Page = &page_1;
        p.Tab_2_Page = &page_2;
        p.Tab_3_Page = &combine;
        p.Tab_4_Page = &change;
        p.RuneCtr = &inventory;
        p.Hub = hub;
        // The active sprite comes first and the idle one second. The tab images below start with
        // the same pair, page 1 being the active one.
        p.sp_Tab = {pk::sprite_id("ui_tab_active"), pk::sprite_id("ui_tab")};
        // The list is indexed by Rune_Type value, so each type up to END needs its entry, in order
        // and without gaps.
        for (int t = 0; t < END; ++t) p.Rune_Image.push_back(pk::sprite_id(runes::sprite_name(Rune_Type(t))));
    });
    view.page = &page;

    // The tab bar (pages) and the two tool tabs beside it.
    pk::Object& bar = rt.create("Tab", &root);
    bar.local_position = {0, 630, 0};
    pk::Object& t1 = make_image(rt, bar, "Tab_1_Bttn", "ui_tab_active", {-372, 0}, {230, 100});
    make_text(rt, t1, "Text", "Page 1", {0, 0}, 38, {220, 90});
    button_on(t1, [&page] { page.Tab_1_On(); });
    pk::Object& t2 = make_image(rt, bar, "Tab_2_Bttn", "ui_tab", {-128, 0}, {230, 100});
    make_text(rt, t2, "Text", "Page 2", {0, 0}, 38, {220, 90});
    button_on(t2, [&page] { page.Tab_2_On(); });
    // These fields can't be set in the set-up above, because the tab buttons need the finished
    // page for their callbacks.
    page.Tab = &bar;
    page.Tab_1_Bttn = t1.get<pk::Image>();
    page.Tab_2_Bttn = t2.get<pk::Image>();
    // The tool buttons hang on root and not on the Tab bar, so hiding the bar leaves them in
    // reach.
    pk::Object& t3 = make_button(rt, root, "Tab_3_Bttn", "Combine", {128, 630}, {230, 100}, false, [&page] { page.Tab_3_On(); });
    pk::Object& t4 = make_button(rt, root, "Tab_4_Bttn", "Change", {372, 630}, {230, 100}, false, [&page] { page.Tab_4_On(); });
    // Where the page tabs were while a tool shows: the way back to them.
    pk::Object& back = rt.create("Tab_Back_Hint", &root, false);
    // The midpoint of the two page tabs at -372 and -128, and the text's width of 470 nearly spans
    // both.
    back.local_position = {-250, 630, 0};
    pk::Text& back_text = *make_text(rt, back, "Text", "", {0, 0}, 30, {470, 90}, pk::Color::rgb(0xB7BDD1)).get<pk::Text>();
    root.add<Rune_Tab_Look>([&](Rune_Tab_Look& look) {
        look.Page = &page;
        look.Combine_Tab = t3.get<pk::Image>();
        look.Change_Tab = t4.get<pk::Image>();
        look.Back_Hint = &back;
        look.Back_Text = &back_text;
    });

    // The two pop-ups: their controls go through the hub, which opens and closes them.
    const pk::Handle<RuneHubHooks> h = hub;
    // Each callback holds its own copy of the handle and resolves it when pressed. If the hub is
    // gone by then, get() gives null and the press does nothing.
    RunePopParts info = make_pop("RuneInfo_Pop", {820, 760}, [h] {
        if (RuneHubHooks* x = h.get()) x->Runeinfo_Pop_Off();
    });
    view.info_root = info.root;
    view.info_pop = &fill_rune_pop<RuneInfo_Pop>(rt, *info.panel);
    make_button(rt, *info.panel, "Select_Bttn", "Select", {-170, -270}, {300, 100}, true, [h] {
        if (RuneHubHooks* x = h.get()) x->RuneInfo_Off_Select();
    });
    make_button(rt, *info.panel, "RuneInfo_Close", "Close", {170, -270}, {300, 100}, false, [h] {
        if (RuneHubHooks* x = h.get()) x->Runeinfo_Pop_Off();
    });
    RunePopParts detail = make_pop("RuneDetail_Pop", {820, 760}, [h] {
        if (RuneHubHooks* x = h.get()) x->RuneDetail_Pop_Off();
    });
    view.detail_root = detail.root;
    view.detail_pop = &fill_rune_pop<RuneDetail_Pop>(rt, *detail.panel);
    // Only this pop-up is given the page: taking a rune off goes to the pop-up's own ClearRune and
    // not through the hub.
    view.detail_pop->Page = &page;
    // The callback needs a copy of the pointer. Capturing view by reference would leave it
    // dangling, as view is a local that is returned by value.
    RuneDetail_Pop* d = view.detail_pop;
    make_button(rt, *detail.panel, "ClearRune", "Take off", {-170, -270}, {300, 100}, true, [d] { d->ClearRune(); });
    make_button(rt, *detail.panel, "RuneDetail_Close", "Close", {170, -270}, {300, 100}, false, [h] {
        if (RuneHubHooks* x = h.get()) x->RuneDetail_Pop_Off();
    });
    return view;
}

}  // namespace scenes

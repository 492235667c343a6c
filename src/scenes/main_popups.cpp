// The page frames and the hub's pop-ups, toasts and quit pop-up.
#include <string>

#include "platform/modal.h"
#include "platform/object.h"
#include "scenes/main_pages.h"
#include "scenes/main_parts.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"
#include "shell/hub_pops.h"
#include "shell/main_layer.h"
#include "shell/pop_up.h"
#include "shell/start_up.h"

namespace scenes::main_screen {

// Places the heading from the frame's height: with 1440 the ribbon sits at y 706 and the title at
// 713, both straddling the top edge at 720. The returned container is empty and is a child of the
// page, not of the panel image.
pk::Object& make_page_frame(Screen& s, pk::Object& page, const char* title, const char* content_name) {
    pk::Runtime& rt = s.rt;
    make_image(rt, page, "Frame", "ui_panel", {0, 0}, k_frame_size, {1, 1, 1, 0.94f});
    make_image(rt, page, "Ribbon", "ui_banner", {0, k_frame_size.y * 0.5f - 14}, {620, 140});
    pk::Object& t = make_text(rt, page, "Title", title, {0, k_frame_size.y * 0.5f - 7}, 66, {560, 100});
    t.get<pk::Text>()->outline = pk::Color::rgb(0x4A0E18);
    pk::Object& content = rt.create(content_name, &page);
    // Moves the content's origin 50 below the page's centre, away from the ribbon; whatever is
    // built into the container is placed from there.
    content.local_position = {0, -50, 0};
    return content;
}

namespace {

using ObjectRef = Game_Manager::ObjectRef;

// A hub pop-up with a message, a "coming soon" card where its rules come later, and a close
// button; returns the panel for more content.
pk::Object& simple_pop(Screen& s, ObjectRef& field, const char* name, const char* title, const char* message,
                       std::function<void()> close, const char* coming = nullptr, pk::Vec2 size = {800, 900},
                       const char* closing_event = "Active_Off") {
    // `close` is copied here, not moved, because the OK button below needs it too: back and OK run
    // the same action.
    Popup pop = make_popup(s.rt, s.canvas, {.name = name, .title = title, .size = size, .on_back = close,
                                            .closing_event = closing_event});
    // The hub keeps the root, which is the object that gets hidden on closing, while the caller
    // gets the panel to put content on.
    field = pop.root.handle();
    // Measured from the panel's top edge: a height of 900 gives y 230. A null message leaves the
    // space to the caller, as the box information pop-up does.
    if (message) make_text(s.rt, pop.panel, "Message", message, {0, size.y * 0.5f - 220}, 46, {size.x - 80, 140}, pk::Color::rgb(0xB7BDD1));
    if (coming) make_coming_soon(s.rt, pop.panel, coming, {0, -20});
    // The last use of `close`, so it can be moved. The button's centre stays 110 above the panel's
    // bottom edge: y -340 for a height of 900, -390 for 1000.
    make_button(s.rt, pop.panel, std::string(name) + "_Close", "OK", {0, -size.y * 0.5f + 110}, {360, 120}, false, std::move(close));
    return pop.panel;
}

}  // namespace

// The button actions capture the hub and not `s`, because the Screen is a local of the screen
// builder and is gone by the time a button is pressed.
void build_hub_popups(Screen& s) {
    Game_Manager& hub = s.hub;
    pk::Runtime& rt = s.rt;

    // Rate-us: rate opens the store page and closes; later just closes.
    {
        Popup pop = make_popup(rt, s.canvas, {.name = "RateUs_Pop", .title = "ENJOYING IT?", .size = {820, 820},
                                              .on_back = [&hub] { hub.RateUs_Pop_Off(); }});
        hub.RateUs_Pop = pop.root.handle();
        // Centred on the middle star, i = 2, so x runs from -240 to 240 in steps of 120.
        for (int i = 0; i < 5; ++i) make_image(rt, pop.panel, "Star_" + std::to_string(i), "icon_star", {float(i - 2) * 120, 170}, {110, 110});
        make_text(rt, pop.panel, "Message", "You held the keep wave after wave!\nA rating helps the game grow.", {0, 0}, 42, {740, 150},
                  pk::Color::rgb(0xB7BDD1));
        make_button(rt, pop.panel, "Rate_Bttn", "Rate", {0, -170}, {480, 130}, true, [&hub] {
            hub.RateLink();
            hub.RateUs_Pop_Off();
        });
        make_button(rt, pop.panel, "RateUs_Later_Bttn", "Later", {0, -320}, {480, 110}, false, [&hub] { hub.RateUs_Pop_Off(); });
    }

    {
        // Filled from the record's prices and the draw's grades when it opens (BoxInfo_Pop_On).
        pk::Object& panel = simple_pop(s, hub.BoxInfo_Pop, "BoxInfo_Pop", "BOXES", nullptr, [&hub] { hub.BoxInfo_Pop_Off(); },
                                       nullptr, {900, 1000});
        // Starts empty; the hub keeps this handle to the text so that it can write the contents on
        // opening.
        hub.Tx_BoxInfo = (make_text(rt, panel, "Message", "", {0, 50}, 34, {820, 560}, pk::Color::rgb(0xB7BDD1))).get<pk::Text>();
    }
    // The box, package, gold-pack and level-up pop-ups are built with their pages (main_meta_pages.cpp).
    // RuneDetail_Pop and RuneInfo_Pop are built with the rune page (main_rune_page.cpp).
    simple_pop(s, hub.Rune_Result_Pop, "Rune_Result_Pop", "NEW RUNE", nullptr, [&hub] { shell::hide_pop(hub.Rune_Result_Pop.get()); },
               "Rune results");
    // Closes by hiding the root directly, with the handle looked up when the button is pressed
    // rather than while building.
    simple_pop(s, hub.Rune_Effect_Pop, "Rune_Effect_Pop", "RUNE", nullptr, [&hub] { shell::hide_pop(hub.Rune_Effect_Pop.get()); },
               "Rune effects");
}

void build_toasts(Screen& s) {
    Game_Manager& hub = s.hub;
    struct Notice {
        // Points to the hub's own handle, so the loop below fills the hub's field and not a copy.
        ObjectRef* field;
        const char* name;
        const char* text;
    };
    const Notice notices[] = {{&hub.EmptyGold_Pop, "EmptyGold_Pop", "Not enough gold"},
                              {&hub.EmptyDia_Pop, "EmptyDia_Pop", "Not enough diamonds"},
                              {&hub.RVFail_Pop, "RVFail_Pop", "No video ready, try again later"},
                              {&hub.LoadingAds_Pop, "LoadingAds_Pop", "Loading a video..."},
                              {&hub.SaveFail_Pop, "SaveFail_Pop", "Progress could not be saved"}};
    // The toasts share one position, so two shown at once would cover each other.
    for (const Notice& n : notices) {
        pk::Object& toast = make_toast(s.rt, s.canvas, n.name, n.text, {0, 420});
        *n.field = toast.handle();
    }
    // Has to follow the loop, which sets the handle read here; only the loading notice gets a
    // component of its own.
    if (pk::Object* loading = hub.LoadingAds_Pop.get()) loading->add<LoadingAds_Pop>();
}

// Built on the hub's canvas instead of the main screen's, so it belongs to the persistent hub and
// has the higher sorting order, 300 against 100.
void build_quit_pop(Screen& s) {
    Game_Manager& hub = s.hub;
    Popup pop = make_popup(s.rt, s.hub_object, {.name = "Quit_Pop", .title = "QUIT?", .size = {760, 620},
                                                .on_back = [&hub] { hub.Quit_Pop_Off(); }});
    hub.Quit_Pop = pop.root.handle();
    make_text(s.rt, pop.panel, "Message", "Leave the keep for now?", {0, 90}, 46, {680, 80}, pk::Color::rgb(0xB7BDD1));
    make_button(s.rt, pop.panel, "Quit_Bttn", "Quit", {0, -60}, {480, 130}, true, [&hub] { hub.Quit_Game(); });
    make_button(s.rt, pop.panel, "Quit_Cancel_Bttn", "Cancel", {0, -210}, {480, 110}, false, [&hub] { hub.Quit_Pop_Off(); });
}

}  // namespace scenes::main_screen

/*
 * Shows the simulated network's ad card and keeps it in step with that network. build_ad_card
 * creates the canvas, the modal card and its labels once and gives the view pointers to the parts
 * that change; from then on update copies the network's card state into them. The view keeps no ad
 * state of its own: Close only tells the network, and the card goes away when an update finds it
 * no longer visible.
 */
#include "ads/ad_card_view.h"

#include <cmath>

#include "platform/modal.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "platform/ui.h"

namespace {

constexpr int k_card_sorting = 40000;  // above every screen, pop-up, toast and the loading cover

pk::Text& add_text(pk::Runtime& rt, pk::Object& parent, std::string name, std::string text, pk::Vec2 at, float size,
                   pk::Color color = {1, 1, 1, 1}) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    return o.add<pk::Text>([&](pk::Text& t) {
        t.text = std::move(text);
        t.font_size = size;
        t.size = {900, size * 1.6f};
        t.color = color;
        t.outline = {0, 0, 0, 0.6f};
    });
}

}  // namespace

void Ad_Card::update() {
    const pk::AdCard& card = rt().ads().card();
    if (Card->active_self() != card.visible) Card->set_active(card.visible);
    // Nothing below runs for a hidden card, so its labels may hold the text of the last ad until
    // the next one is up.
    if (!card.visible) return;
    // Above everything: a pop-up opened while the ad plays (a reward paid before the close)
    // goes under the card, which is raised back to the top of the modal stack.
    if (auto* modal = Card->get<pk::Modal>(); modal && rt().modals().top() != modal) {
        // Switching the card off and on is what raises it. It happens only when another modal is
        // on top, so an undisturbed card is not toggled every frame.
        Card->set_active(false);
        Card->set_active(true);
    }
    if (card.rewarded) {
        Tx_Title->text = "Rewarded video";
        // Rounded up, so the count reaches 0 only when the time is over: 0.2 s left still reads 1.
        // The close label uses the same number and drops its warning at that same moment.
        int left = int(std::ceil(card.seconds_left));
        Tx_Count->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
        Tx_Close->text = left > 0 ? "Close (no reward)" : "Close";
    } else {
        Tx_Title->text = "Advertisement";
        Tx_Count->text = "";
        Tx_Close->text = "Close";
    }
}

void Ad_Card::Close() { rt().ads().close_card(); }

void build_ad_card(pk::Runtime& rt, pk::Object& service) {
    pk::Object& canvas = pk::make_canvas(rt, "AdCard_Canvas", k_card_sorting, &service);
    auto& view = canvas.add<Ad_Card>();
    // A modal: it takes every tap and the back key, which closes the ad.
    pk::Object& card = pk::make_modal(rt, canvas, "AdCard", pk::sprite_id("ui_white"));
    card.get<pk::Modal>()->on_back = [v = &view] { v->Close(); };
    card.get<pk::Modal>()->sorting_floor = k_card_sorting;
    // update uses Card and the three labels without a null check, so all four must be set before
    // the view's first update.
    view.Card = &card;

    pk::Object& backdrop = rt.create("AdCard_Backdrop", &card);
    pk::add_image(backdrop, "ui_white", {pk::k_canvas_width, pk::k_canvas_height + 400}, {0.04f, 0.05f, 0.09f, 0.97f});

    pk::Object& panel = rt.create("AdCard_Panel", &card);
    pk::add_image(panel, "ui_panel", {900, 1240});
    pk::Object& banner = rt.create("AdCard_Banner", &panel);
    banner.local_position = {0, 150, 0};
    pk::add_image(banner, "ui_button_gold", {760, 520});
    add_text(rt, banner, "Tx_AdProduct", "Sponsored", {0, 90}, 64, {0.16f, 0.11f, 0.02f, 1});
    add_text(rt, banner, "Tx_AdPitch", "A message from our sponsor", {0, -40}, 40, {0.16f, 0.11f, 0.02f, 1});
    // The starting texts of the title, count and close labels are placeholders; update replaces
    // them once an ad is visible.
    view.Tx_Title = &add_text(rt, panel, "Tx_AdTitle", "Advertisement", {0, 520}, 60);
    view.Tx_Count = &add_text(rt, panel, "Tx_AdCount", "", {0, -230}, 56, {0.72f, 0.74f, 0.82f, 1});

    pk::Object& close = rt.create("AdClose_Bttn", &panel);
    close.local_position = {0, -450, 0};
    pk::add_image(close, "ui_button_primary", {560, 140}).raycast_target = true;
    close.add<pk::Button>([&](pk::Button& b) { b.add_listener([v = &view] { v->Close(); }); });
    view.Tx_Close = &add_text(rt, close, "Text", "Close", {0, 0}, 48);
}

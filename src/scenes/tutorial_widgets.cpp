/*
 * Builds the parts of a tutorial overlay as children of one root that starts inactive, so the
 * card, ring, hand and skip button appear and vanish together when that root is switched. Each
 * builder returns the object it made, already placed, and leaves showing it to the caller. The
 * ring and hand animate on unscaled time, so they keep moving while the game clock is held.
 */
#include "scenes/tutorial_widgets.h"

#include <cmath>
#include <numbers>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/widgets.h"
#include "shell/tutorial_manager.h"

namespace scenes {

namespace {
constexpr float k_hand = 150;  // the hand's picture, canvas units
constexpr pk::Color k_gold{1.f, 0.824f, 0.247f, 1.f};  // #FFD23F
}  // namespace

pk::Object& make_tutorial_overlay(pk::Runtime& rt, pk::Object& parent, const std::string& name, const std::string& target) {
    pk::Object& o = rt.create(name, &parent);
    o.add<Tutorial_Hint>([&](Tutorial_Hint& h) { h.Target = target; });
    o.set_active(false);
    return o;
}

pk::Object& make_tutorial_card(pk::Runtime& rt, pk::Object& overlay, const std::string& step, const std::string& text,
                               pk::Vec2 at, pk::Vec2 size) {
    pk::Object& card = make_image(rt, overlay, "Card", "ui_panel", at, size, pk::Color{1, 1, 1, 0.96f});
    // Offsets run from the card's centre with y upwards. On a card 300 high the title is centred
    // at 102 and reaches down to 72; the body is 190 high around -26, so its top is at 69, just
    // below the title.
    make_text(rt, card, "Step", step, {0, size.y * 0.5f - 48}, 44, {size.x - 60, 60}, pk::Color::rgb(0xFFC83D));
    pk::Object& body = make_text(rt, card, "Text", text, {0, -26}, 40, {size.x - 70, size.y - 110});
    body.get<pk::Text>()->outline = pk::Color::rgb(0x0C0E16);
    return card;
}

pk::Object& make_tutorial_ring(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 at, pk::Vec2 size) {
    pk::Object& ring = make_image(rt, overlay, "Highlight", "ui_ring", at, size, k_gold);
    ring.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        a.initial = "glow";
        a.add_state("glow", 0.9f, true).pulse = 0.06f;
    });
    return ring;
}

pk::Object& make_tutorial_pointer(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 tip, float degrees) {
    // The fingertip sits near the top of the picture: the centre goes back along the pointing line.
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    // With 150 units and a factor of 0.42 the shift is 63. At 180 degrees the sine is 0 and the
    // cosine -1, so the centre lands 63 above the tip; at 90 it lands 63 to the left.
    const pk::Vec2 back{-std::sin(rad) * k_hand * 0.42f, -std::cos(rad) * k_hand * 0.42f};
    pk::Object& hand = make_image(rt, overlay, "Pointer", "ui_pointer", tip + back, {k_hand, k_hand});
    // The angle given here grows clockwise from up, opposite to the object's rotation, hence the
    // minus sign. It must match the direction used for the shift above, or the fingertip leaves
    // the target.
    hand.rotation = -degrees;
    hand.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        a.initial = "tap";
        a.add_state("tap", 0.8f, true).pulse = 0.1f;
    });
    return hand;
}

pk::Object& make_tutorial_skip(pk::Runtime& rt, pk::Object& overlay, pk::Vec2 at, std::function<void()> skip) {
    return make_button(rt, overlay, "Tutorial_Skip", "Skip tutorial", at, {230, 64}, false, std::move(skip));
}

}  // namespace scenes

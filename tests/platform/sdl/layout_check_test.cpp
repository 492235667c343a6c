// The layout check names each text a player would find squeezed, spilling, off the screen, on
// another text or on a button; what a mask or a solid panel hides is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sdl/layout_check.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/ui.h"

namespace {

pk::Text& label(pk::Runtime& rt, pk::Object& parent, std::string name, std::string text, pk::Vec2 at, pk::Vec2 size, float font = 40) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    // The fields are filled in through the callback passed to add. The returned text lets a case
    // change it further, as the free_layout one does.
    return o.add<pk::Text>([&](pk::Text& t) {
        t.text = std::move(text);
        t.size = size;
        t.font_size = font;
    });
}

// One card with a title and a button, laid out as the case says, checked at both sizes.
std::vector<std::string> faults(const std::function<void(pk::Runtime&, pk::Object&)>& lay_out) {
    pk::Runtime rt;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    lay_out(rt, canvas);
    rt.wake_pending();
    std::vector<pk::DrawItem> items;
    // Collected once and checked against both views, so the two sizes judge the very same scene.
    pk::collect_draw_items(rt.roots(), items);
    std::vector<std::string> out;
    // The results are joined, so a fault present at both sizes appears twice in the list.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
        for (const std::string& f : pk::sdl::check_layout(items, pk::sdl::fit_portrait(w, h))) out.push_back(f);
    return out;
}

}  // namespace

TEST(LayoutCheck, NamesEachTextThatDoesNotFitAndOnlyThose) {
    const struct {
        const char* what;
        std::function<void(pk::Runtime&, pk::Object&)> lay_out;
        const char* fault;  // a part of the one fault expected (at each size), or null for none
    } cases[] = {
        {"a label in its box", [](pk::Runtime& rt, pk::Object& c) { label(rt, c, "Title", "Shop", {0, 0}, {300, 60}); }, nullptr},
        {"a label far too long for its box",
         [](pk::Runtime& rt, pk::Object& c) { label(rt, c, "Title", "A shop with everything in it", {0, 0}, {300, 60}); },
         "Title \"A shop with everything in it\": squeezed"},
        {"three lines in a box for one",
         [](pk::Runtime& rt, pk::Object& c) { label(rt, c, "Note", "one\ntwo\nthree", {0, 0}, {300, 50}); }, "Note \"one|two|three\": 3 lines"},
        {"a label past the screen's edge",
         [](pk::Runtime& rt, pk::Object& c) { label(rt, c, "Edge", "Edge", {520, 0}, {200, 60}); }, "Edge \"Edge\": runs off the screen"},
        {"two labels on each other",
         [](pk::Runtime& rt, pk::Object& c) {
             label(rt, c, "Name", "world 1", {0, 0}, {360, 60}, 50);
             // The centres are 30 apart while the half heights add up to 30 + 25 = 55, so the
             // boxes share 25 units. The pair must be reported once per size, not once for each
             // label.
             label(rt, c, "Place", "Forest", {0, -30}, {360, 50}, 40);
         },
         "Name \"world 1\": overlaps Canvas/Place \"Forest\""},
        {"a label on a button it does not belong to",
         [](pk::Runtime& rt, pk::Object& c) {
             pk::Object& b = rt.create("Claim_Bttn", &c);
             b.local_position = {220, 0, 0};
             pk::add_image(b, "ui_white", {200, 100}).raycast_target = true;
             b.add<pk::Button>();
             // The button's own label lies on it too and must not be reported, or the count of
             // faults would be too high.
             label(rt, b, "Text", "Claim", {0, 0}, {180, 60});
             // The box spans -340 to 140 and the button starts at 220 - 100 = 120, so they share
             // 20 units.
             label(rt, c, "Contents", "5,000 gold 200 diamonds", {-100, 0}, {480, 50}, 36);
         },
         "Contents \"5,000 gold 200 diamonds\": runs onto the button Canvas/Claim_Bttn"},
        {"a label under a solid panel drawn over it",
         [](pk::Runtime& rt, pk::Object& c) {
             label(rt, c, "Under", "Behind", {0, 0}, {300, 60});
             // Creation order matters here: the panel comes after the first label and hides it,
             // then the last label is drawn on top in the same place without counting as an
             // overlap.
             pk::add_image(rt.create("Panel", &c), "ui_white", {600, 400});
             label(rt, c, "Over", "In front", {0, 0}, {300, 60});
         },
         nullptr},
        {"a label scrolled out of its list",
         [](pk::Runtime& rt, pk::Object& c) {
             pk::Object& list = rt.create("List", &c);
             // Alpha 0 keeps the list from being a solid panel, so only its mask can hide the row.
             pk::add_image(list, "ui_white", {400, 200}, {1, 1, 1, 0});
             list.add<pk::RectMask>();
             label(rt, list, "Row", "Far below", {0, -400}, {300, 60});
             // Sits exactly where the masked row would be, so a row that still counted would show
             // up as an overlap.
             label(rt, c, "Other", "Far below", {0, -400}, {300, 60});
         },
         nullptr},
        {"a number flying over the field", [](pk::Runtime& rt, pk::Object& c) {
             // Seven digits at font size 40 in a 40 x 20 box, yet no fault is expected once
             // free_layout is set.
             label(rt, c, "Pop", "1234567", {0, 0}, {40, 20}).free_layout = true;
         }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = faults(c.lay_out);
        if (!c.fault) {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        // A wrong count ends the whole test here, so later cases do not run. The message guards
        // against an empty list before taking its first entry.
        ASSERT_EQ(found.size(), 2u) << (found.empty() ? "" : found.front());  // once at each size
        // The expected text is matched as a part of the fault, so whatever the check writes before
        // or after it is left open.
        for (const std::string& f : found) EXPECT_NE(f.find(c.fault), std::string::npos) << f;
    }
}

// The draw list: tint groups colour a whole subtree.
#include <gtest/gtest.h>

#include "platform/draw.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// Returns the first match, as a reference into the list that lasts only until the list changes. An
// object that drew nothing yields the static default item, which stays valid after the call.
const pk::DrawItem& item_of(const std::vector<pk::DrawItem>& items, const pk::Object& o) {
    for (const pk::DrawItem& it : items)
        if (it.graphic && &it.graphic->object() == &o) return it;
    static const pk::DrawItem none;
    return none;
}

}  // namespace

TEST(DrawList, ATintGroupMultipliesIntoItsObjectAndEveryDescendantButNotItsSiblings) {
    pk::Runtime rt;
    pk::Object& root = rt.create("Root");
    pk::Object& figure = rt.create("Figure", &root);
    pk::add_image(figure, "ui_white", {1, 1});  // before the group: the group still applies
    pk::TintGroup& group = figure.add<pk::TintGroup>([](pk::TintGroup& g) { g.color = {0.5f, 1, 1, 0.25f}; });
    pk::Object& part = rt.create("Part", &figure);
    pk::add_image(part, "ui_white", {1, 1});
    pk::TintGroup& inner = part.add<pk::TintGroup>([](pk::TintGroup& g) { g.color = {1, 0.5f, 1, 1}; });
    pk::Object& sibling = rt.create("Sibling", &root);
    pk::add_image(sibling, "ui_white", {1, 1});
    rt.wake_pending();

    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(rt.roots(), items);
    EXPECT_FLOAT_EQ(item_of(items, figure).tint.r, 0.5f);
    EXPECT_FLOAT_EQ(item_of(items, figure).tint.a, 0.25f);
    // Part gets the product of both groups, channel by channel: red 0.5 * 1, green 1 * 0.5, alpha
    // 0.25 * 1.
    EXPECT_FLOAT_EQ(item_of(items, part).tint.r, 0.5f);
    EXPECT_FLOAT_EQ(item_of(items, part).tint.g, 0.5f);  // nested groups multiply
    EXPECT_FLOAT_EQ(item_of(items, part).tint.a, 0.25f);
    EXPECT_FLOAT_EQ(item_of(items, sibling).tint.a, 1);

    // The outer group supplied Part's red and alpha, so both return to 1 once it is off. The same
    // vector is passed in again, and since item_of takes the first match, tinted entries left over
    // from the first collection would fail these checks.
    group.set_enabled(false);
    inner.set_enabled(false);
    pk::collect_draw_items(rt.roots(), items);
    EXPECT_FLOAT_EQ(item_of(items, part).tint.r, 1);
    EXPECT_FLOAT_EQ(item_of(items, part).tint.a, 1);
}

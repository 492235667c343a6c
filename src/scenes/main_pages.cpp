// What the main screen's pages share: the scrolling list inside a page, and the "coming soon"
// card of the pop-ups whose rules come later (the rune result and rune effect pop-ups).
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

// `what` opens the card's second line, so it has to read as a plain subject: "Rune results" gives
// "Rune results will arrive in an update".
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
    // The image is fully transparent but still takes the pointer, so a drag can also start in the
    // gaps between rows.
    view.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("ui_white");
        i.size = size;
        i.color = {1, 1, 1, 0};
        i.raycast_target = true;
    });
    view.add<pk::RectMask>();
    pk::Object& rows = rt.create("Content", &view);
    // Puts the container's origin on the view's top edge: a list 1340 tall gets y 670, so rows
    // start there at local y 0 and go on into negative y.
    rows.local_position = {0, size.y * 0.5f, 0};
    auto& scroll = view.add<pk::ScrollView>([&](pk::ScrollView& v) {
        v.content = &rows;
        v.viewport_height = size.y;
        v.content_height = content_height;
    });
    // Added after the ScrollView because it points to it; with the page row's controller as well,
    // it can share one drag between the list and the row.
    view.add<Scroll_Item>([&](Scroll_Item& item) {
        item.List = &scroll;
        item.BodyScroll = &page.body;
    });
    return rows;
}

}  // namespace scenes

#pragma once
// The main screen's pages and pop-ups, as builders of their own so later screens' work can fill
// them without touching the rest of the screen.
//
// - Every page is a layer in the row (TitleLayer, RuneLayer, ShopLayer, AbilityLayer,
//   SettingLayer) with a full-page frame; its content goes into the page's container object
//   ("Rune_Content", "Shop_Content", "Ability_Content"), 1000 x 1480 canvas units centred on the
//   page, under the page's title.
// - A content builder receives a PageContext, builds the page's components into it and hands
//   the hub handles to them and to their pop-ups; the rune and ability builders return the
//   page the page row steps too.
// - A vertical list inside a page: make_page_list() gives a clipped, scrolling list that shares
//   drags with the page row (Scroll_Item).
#include <string>

#include "platform/handle.h"
#include "platform/runtime.h"

class Ability_Ctr;
class Game_Manager;
class Rune_Page;
class ScrollRectSnap;

namespace scenes {

struct PageContext {
    pk::Runtime& rt;
    pk::Object& content;       // the page's container
    pk::Object& popup_canvas;  // the main screen's canvas: pop-ups and toasts go here
    Game_Manager& hub;
    ScrollRectSnap& body;      // the page row's swipe controller (for lists)
};

// The content builders of the rune, shop and ability pages.
pk::Handle<Rune_Page> build_rune_page_content(PageContext& page);
void build_shop_page_content(PageContext& page);
pk::Handle<Ability_Ctr> build_ability_page_content(PageContext& page);

// A vertical list of `height` canvas units at `at` inside `parent`: returns the object its
// rows go into (top row at local y 0, growing downwards); content_height is set by the caller
// on the list's ScrollView (the returned object's parent).
pk::Object& make_page_list(PageContext& page, pk::Object& parent, const std::string& name, pk::Vec2 at, pk::Vec2 size,
                           float content_height);

// A "coming soon" card: what a pop-up shows until its rules land.
pk::Object& make_coming_soon(pk::Runtime& rt, pk::Object& parent, const std::string& what, pk::Vec2 at);

}  // namespace scenes

#pragma once
// The rune page of the main screen: page 1 / page 2 tabs with their slots and information tab,
// the combine and change tabs, and the inventory grid below, built under `parent` (a canvas or
// a page of the main screen). The record must exist first: the inventory and pages hand it
// their handles when they wake.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/runtime.h"
#include "runes/rune_hub_hooks.h"

class Rune_Page;
class RuneInfo_Pop;
class RuneDetail_Pop;

namespace scenes {

struct RunePageView {
    Rune_Page* page = nullptr;
    RuneInfo_Pop* info_pop = nullptr;      // on its panel, built hidden; the hub shows it
    RuneDetail_Pop* detail_pop = nullptr;  // on its panel, built hidden; the hub shows it
    pk::Object* info_root = nullptr;       // what the hub opens and closes
    pk::Object* detail_root = nullptr;
};

// Makes a hidden pop-up and returns {root to show, panel for the content}; `on_back` is its
// close (the back key while it is on top).
struct RunePopParts {
    pk::Object* root = nullptr;
    pk::Object* panel = nullptr;
};
using RunePopMaker = std::function<RunePopParts(const char* name, pk::Vec2 size, std::function<void()> on_back)>;

RunePageView build_rune_page(pk::Runtime& rt, pk::Object& parent, const RunePopMaker& make_pop,
                             pk::Handle<RuneHubHooks> hub);

}  // namespace scenes

#pragma once
// The rune page of the main screen: page 1 / page 2 tabs with their slots and information tab,
// the combine and change tabs, and the inventory grid below, built under `parent` (a canvas or
// a page of the main screen). The record must exist first: the inventory and pages hand it
// their handles when they wake.
#include "platform/handle.h"
#include "platform/runtime.h"
#include "runes/rune_hub_hooks.h"

class Rune_Page;
class RuneInfo_Pop;
class RuneDetail_Pop;

namespace scenes {

struct RunePageView {
    Rune_Page* page = nullptr;
    RuneInfo_Pop* info_pop = nullptr;      // built hidden; the hub shows it
    RuneDetail_Pop* detail_pop = nullptr;  // built hidden; the hub shows it
};

// `pops` is where the two pop-ups go (the modal layer, or the same parent).
RunePageView build_rune_page(pk::Runtime& rt, pk::Object& parent, pk::Object& pops, pk::Handle<RuneHubHooks> hub);

// Until the main screen hosts the page: a screen of its own ("runes", "runes-info",
// "runes-combine", "runes-combine-result", "runes-change", "runes-change-result", "runes-page2")
// with a small stand-in hub. Returns the screen to boot, or -1 for another name.
int prepare_rune_demo(pk::Runtime& rt, std::string_view name);

}  // namespace scenes

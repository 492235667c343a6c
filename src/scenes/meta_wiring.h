#pragma once
// The meta pages on the main screen, talking to its hub: the ability page and its level-up
// pop-up, with an adaptor that answers the page's MetaHub calls by forwarding to Game_Manager
// and the page row's AbilityHooks calls by forwarding to Ability_Ctr.
#include "platform/handle.h"
#include "platform/runtime.h"
#include "shell/page_hooks.h"

class Game_Manager;

namespace scenes {

// Builds the ability page under `page` and its pop-up on `popup_canvas` (replacing the hub's
// stand-in pop-up); returns the hooks for the hub and the page row.
pk::Handle<AbilityHooks> wire_ability_page(pk::Runtime& rt, pk::Object& page, pk::Object& popup_canvas, Game_Manager& hub);

}  // namespace scenes

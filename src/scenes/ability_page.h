#pragma once
// The ability page of the main screen and its level-up pop-up.
#include "platform/runtime.h"

class Ability_Ctr;
class Ability_Pop;
struct MetaHub;

namespace scenes {

// Builds the page's content under `page` (a full-canvas container); the hub is handed in by the
// main screen, the pop-up by build_ability_pop.
Ability_Ctr& build_ability_page(pk::Runtime& rt, pk::Object& page);
// The level-up pop-up, hidden, under `parent`.
Ability_Pop& build_ability_pop(pk::Runtime& rt, pk::Object& parent);

}  // namespace scenes

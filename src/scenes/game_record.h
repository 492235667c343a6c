#pragma once
// The game state record as every screen creates it: with the rules of the systems it asks
// (in-battle upgrade prices now; runes and abilities as they come).
#include "data/data_manager.h"
#include "platform/runtime.h"

namespace scenes {

// The rules the record reaches through Data_Manager::rules; lives as long as the program.
RecordRules& game_rules();

// Creates the "Data_Manager" object with the record on it (the newest record wins).
pk::Object& add_record(pk::Runtime& rt);

}  // namespace scenes

#pragma once
// The game state record as every screen creates it, with the rules of the systems it asks
// (in-battle upgrade prices, rune values, special runes); and the flags a run carries from
// screen to screen, put back for the next run in the same process.
#include "data/data_manager.h"
#include "platform/runtime.h"

namespace scenes {

// The rules the record reaches through Data_Manager::rules; lives as long as the program.
RecordRules& game_rules();

// Creates the "Data_Manager" object with the record on it (the newest record wins).
pk::Object& add_record(pk::Runtime& rt);

// The flags one run carries across screens (DataSaver's, the hub's pending rate-us request)
// back to their start: for whoever runs several games in one process (career, sim, fixtures,
// benchmarks), before a run and after it.
void reset_run_flags();

}  // namespace scenes

#pragma once
// pipkeep sim: one battle run headless as fast as the CPU allows, reported as one JSON line.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace scenes {

struct SimOptions {
    int world = 1;
    bool hard = false;
    bool bonus = false;
    uint64_t seed = 1;
    std::string bot = "idle";  // a name make_sim_bot knows (sim/sim_bots.h)
    std::string data_dir;      // empty: an in-memory store
    bool trace = false;        // one line per wave before the summary (WaveLog, sim/sim_bots.h)
    double max_game_seconds = 4 * 3600;  // a battle that has not ended by then reports "timeout"
};

// Runs the battle; prints {"result", "waves", "wizard_hp", "gold", "diamonds", "game_seconds",
// "seed", "bot", "dice_bought", "merges", "shots" (per element: fire, water, wind, lightning,
// land, poison, base), "damage"}. Returns 0, or 1 with a message on `err` when the battle
// cannot start. With `trace`, each wave's line comes first: {"wave", "hp_lost", "hp_left",
// "spawned", "killed", "dice" (on the board by level, 1..7), "gold"}.
int run_sim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenes

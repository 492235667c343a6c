#pragma once
// pipkeep career: a player's whole career played headless through the real main screen and
// battles, one JSON line per battle and a summary line at the end.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/ad_network_sim.h"

namespace scenes {

struct CareerOptions {
    uint64_t seed = 1;
    int battles = 20;
    std::string bot = "greedy";  // greedy | frugal: how gold and diamonds are spent between battles
    std::string player = "casual";  // who fights the battles: casual | steady | expert (sim/sim_bots.h)
    std::string data_dir;        // empty: an in-memory store
    double max_battle_seconds = 4 * 3600;  // a battle still running then is left from the pause menu ("timeout")
    // The simulated ad network the player watches videos on (the free normal box, the diamond
    // offer; interstitials are closed); off: no network, so no video is ever ready.
    bool ads = true;
    pk::AdNetworkSettings ad_settings;
};

// The career's spenders: whoever fights the battles (`player`, sim/sim_bots.h), between
// battles "greedy" spends everything it can on abilities, the rune page 2 and gold packs (a pack
// only when it completes the next ability level), and on boxes what is left over the next
// ability level (diamonds go to premium boxes and gold packs only beyond page 2's price until
// page 2 is bought),
// "frugal" levels abilities and opens boxes only from what is left over a reserve (half the next
// level's price, at most 1 500), opens only free premium boxes (or with a key) and turns its
// diamonds into gold, keeping one continue's worth once a try in the world it last played came
// within two waves of the final boss.
// Both play the highest world open, in hard mode once normal world 4 has been
// won; a hard try that came no closer than the best before is followed by one battle of normal
// world 4 (marked "farming" in its line), where the gold comes surest, before the next try.
inline constexpr std::string_view k_career_bot_names = "greedy, frugal";

// Plays the career; returns 0, or 1 with a message on `err` when it cannot start or a control
// it needs is not there.
int run_career(const CareerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenes

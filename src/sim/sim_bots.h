#pragma once
// Players for `pipkeep sim`: each one looks at the battle after a frame and acts only through
// the controls a player has.
//
// - Buttons are clicked (create die, element upgrades, Meteor, Ice Age, the wizard's gauge,
//   continue); merges are drags through the runtime's pointer input, so the board's own drop
//   path decides whether a merge happens.
// - A bot draws no random numbers: ties go to the lower slot or element, so a seed replays.
#include <memory>
#include <string_view>

namespace pk {
class Runtime;
}
class Ingame_Manager;

namespace scenes {

class SimBot {
public:
    virtual ~SimBot() = default;
    // Called after every frame while the battle screen lives.
    virtual void act(pk::Runtime& rt, Ingame_Manager& battle) = 0;
};

// "idle": never touches a control (and so never takes the continue).
// "greedy": spends gold on whichever buy adds the most damage per gold, a die (one more shot
// a sweep) or an element upgrade (that element's shots × 1.44), so it buys dice while the board
// has room and they are the better buy and upgrades once the board is full; merges the lowest
// equal pair (never two top-level dice); fires Meteor, Ice Age and the ultimate when ready and
// a monster is in reach; takes the continue when it has the 25 diamonds.
// Null for any other name.
std::unique_ptr<SimBot> make_sim_bot(std::string_view name);

// Share of the final boss's hit points left (to three decimals; 1 = never fought).
double final_boss_left(const Ingame_Manager* battle);

// The known names, for messages: "idle, greedy".
inline constexpr std::string_view k_sim_bot_names = "idle, greedy";

}  // namespace scenes

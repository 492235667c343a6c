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
// "greedy": buys a die whenever it can, merges the lowest equal pair (never two top-level
// dice), buys the cheapest affordable element upgrade when the board is full or the next die
// costs more than that upgrade, fires Meteor, Ice Age and the ultimate when ready and a
// monster is in reach, and takes the continue when it has the 25 diamonds.
// Null for any other name.
std::unique_ptr<SimBot> make_sim_bot(std::string_view name);

// The known names, for messages: "idle, greedy".
inline constexpr std::string_view k_sim_bot_names = "idle, greedy";

}  // namespace scenes

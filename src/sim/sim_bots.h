#pragma once
// Players for `pipkeep sim` and `pipkeep career`: each one looks at the battle after a frame
// and acts only through the controls a player has.
//
// - Buttons are clicked (create die, element upgrades, Meteor, Ice Age, the wizard's gauge,
//   continue); merges are drags through the runtime's pointer input, so the board's own drop
//   path decides whether a merge happens.
// - A bot draws no random numbers: ties go to the lower slot or element, so a seed replays.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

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
// "casual" (also "greedy", its older name): the eager merger. Spends gold on whichever buy adds
// the most damage per gold, a die (one more shot a sweep) or an element upgrade (that element's
// shots × 1.44), so it buys dice while the board has room and they are the better buy and
// upgrades once the board is full; merges the lowest equal pair at once (never two top-level
// dice); fires Meteor, Ice Age and the ultimate when ready and a monster is in reach; takes the
// continue whenever it has the 25 diamonds.
// "steady": fills the board before anything else, merges the lowest pair only when the board
// is full, then buys the upgrade that adds the most damage per gold (each die's shot attack from
// the game's formula); fires a skill only when a monster is near the wizard or a boss is out;
// takes the continue once the final boss is out.
// "expert": plays for one element: upgrades multiply, so every upgrade of the battle goes to the
// element whose die does the most (its reach counted: wind's burst, fire's splash, lightning's
// chain), and the board is turned towards it: pairs of the other elements are merged as soon
// as the random die they make is worth more than the two (the emptied slot takes a new die,
// which may come up in that element), its own dice never. Buys by damage per gold as steady
// does, saving for the upgrade unless a monster is close; presses the early-next-wave button
// for its gold once a wave is cleared; takes the continue only in the final boss's wave, when
// the revived wizard's half life, at the rate of the life before, would see half of what the
// boss has left taken off (the refilled skill gauges do the rest).
// Null for any other name.
std::unique_ptr<SimBot> make_sim_bot(std::string_view name);

// Share of the final boss's hit points left (to three decimals; 1 = never fought).
double final_boss_left(const Ingame_Manager* battle);

// The known names, for messages and --bot.
inline constexpr std::string_view k_sim_bot_names = "idle, greedy, casual, steady, expert";
// The reference players, for --player.
inline constexpr std::string_view k_player_names = "casual, steady, expert";

// The battle wave by wave, read from the game after every frame: hit points the wizard lost in
// each wave and had at its end, monsters spawned and killed, dice on the board by level and
// battle gold at the wave's end (the last frame seen).
class WaveLog {
public:
    struct Wave {
        int wave = 0;
        double hp_lost = 0, hp_left = 0;
        int spawned = 0, killed = 0, gold = 0;
        std::array<int, 7> dice{};  // levels 1..7 (7: 7 and above)
    };

    void observe(const Ingame_Manager& battle);
    const std::vector<Wave>& waves() const { return m_waves; }
    // Hit points lost in the waves before `wave`.
    double hp_lost_before(int wave) const;

private:
    std::vector<Wave> m_waves;
    float m_hp = -1;
    std::vector<bool> m_in_use, m_alive;
};

}  // namespace scenes

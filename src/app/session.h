#pragma once
// Where a session begins and how it ended, for every runner (window, headless, scripted player,
// browser page).
#include <string>

namespace pk {
class Runtime;
}

namespace app {

// A named screen, or a battle of a world.
struct Start {
    std::string screen;
    int battle = 0;
    bool hard = false;
};

// Boots the asked start; false (with a message on stderr) for a screen no builder knows.
bool boot_first_screen(pk::Runtime& rt, const Start& start);

// The state a session ends in ("screen=N frames=N objects=N game_time=T"), printed after a played
// or recorded session so that two runs compare.
std::string ending(const pk::Runtime& rt);

}  // namespace app

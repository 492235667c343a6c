#pragma once
// The command line: what to run and with which options. Parsed by CLI11, so every command and
// option shares one help and one error format.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/ad_network_sim.h"
#include <vector>

#include "sim/career.h"
#include "sim/sim.h"

namespace app {

enum class Command { play, sim, career, check_tables, save_dump };

// The game itself: in the window, headless, or played from a script.
struct PlayOptions {
    bool headless = false;
    int frames = 600;
    uint64_t seed = 0;
    bool seed_given = false;
    std::string data_dir;
    std::string screen;
    std::string screenshot;
    bool layout_check = false;  // headless: report texts that do not fit, at --size or both portrait sizes
    std::string lengthen;       // with layout_check: the text object made three times longer first
    int width = 1080, height = 1920;
    bool size_given = false;
    int battle_world = 0;  // --battle W
    bool hard = false;
    double quit_after = 0;
    bool debug = false;
    std::string play;    // --play FILE
    std::string record;  // --record FILE
    pk::AdNetworkSettings ads;  // --ads: the simulated ad network of the window and headless runs
    std::string ads_text;       // as given, for a recording to carry
    // The publisher services: server, its test CA, and the device facts the server sees.
    std::string publisher;  // "https://host[:port]"; empty: no request leaves the machine
    std::string ca_file;
    int game_id = -1;
    std::string region;     // empty: the device's
    std::string referrer;
};

struct CommandLine {
    Command command = Command::play;
    PlayOptions play;
    scenes::SimOptions sim;
    scenes::CareerOptions career;
    std::string tables_dir;  // check-tables: empty for the shipped tables
    bool verbose = false;    // the services' running commentary on stderr
};

// Every name --screen takes, in the order --help lists them.
std::vector<std::string> screen_names();

// Reads the arguments into `out`. Returns -1 to go on, or the exit code when the program is done
// (0 after printing help, 2 after printing an error to `err`).
int parse_command_line(int argc, const char* const* argv, CommandLine& out, std::ostream& help_out, std::ostream& err);

}  // namespace app

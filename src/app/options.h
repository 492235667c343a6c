#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    int frames = 600;
    uint64_t seed = 1;
    bool seed_given = false;
    std::string data_dir;
    std::string screen;
    std::string screenshot;
    int width = 1080, height = 1920;
    bool size_given = false;
    int battle_world = 0;  // --battle W
    bool hard = false;
    float quit_after = 0;
    std::string command;             // first bare word: sim, check-tables, save ...
    std::vector<std::string> args;   // the words after the command
};

// Returns false with a message on a malformed command line.
bool parse_options(const std::vector<std::string>& argv, Options& out, std::string& error);

}  // namespace app

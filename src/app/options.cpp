/*
 * Turns the argument words into an Options in one pass from left to right. An option with a value
 * reads it from the next word, and a number must convert whole. The first bare word becomes the
 * command, and later words that no option branch takes are kept as its arguments. Parsing stops at
 * the first error, with `out` keeping what was stored before it.
 */
#include "app/options.h"

#include <charconv>

namespace app {

namespace {
// from_chars accepts no leading space or plus sign, and the end check refuses trailing text: "12x"
// returns false, though `out` already holds 12.
template <class T>
bool to_number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool parse_options(const std::vector<std::string>& argv, Options& out, std::string& error) {
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // Advancing `i` keeps the loop from reading the value as an option. The next word is taken
        // whatever it looks like: "--screen --hard" sets the screen to "--hard".
        auto value = [&](std::string& v) {
            if (i + 1 >= argv.size()) { error = a + " needs a value"; return false; }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--frames") {
            if (!value(v) || !to_number(v, out.frames) || out.frames < 0) { error = "--frames takes a whole number"; return false; }
        } else if (a == "--seed") {
            if (!value(v) || !to_number(v, out.seed)) { error = "--seed takes a whole number"; return false; }
            out.seed_given = true;
        } else if (a == "--data-dir") {
            if (!value(out.data_dir)) return false;
        } else if (a == "--screen") {
            if (!value(out.screen)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            if (x == std::string::npos || !to_number(v.substr(0, x), out.width) || !to_number(v.substr(x + 1), out.height) ||
                out.width < 16 || out.height < 16 || out.width > 8192 || out.height > 8192) {
                error = "--size takes WxH, e.g. 540x960";
                return false;
            }
            out.size_given = true;
        } else if (a == "--battle") {
            if (!value(v) || !to_number(v, out.battle_world) || out.battle_world < 1 || out.battle_world > 4) {
                error = "--battle takes a world from 1 to 4";
                return false;
            }
        } else if (a == "--hard" && out.command.empty()) {
            out.hard = true;
        } else if (a == "--quit-after") {
            if (!value(v) || !to_number(v, out.quit_after) || out.quit_after < 0) { error = "--quit-after takes seconds"; return false; }
        } else if (out.command.empty() && !a.empty() && a[0] != '-') {
            out.command = a;
        } else if (!out.command.empty()) {
            // After a command, --hard lands here as an argument, while --seed and the other
            // options above are still read into `out`.
            out.args.push_back(a);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace app

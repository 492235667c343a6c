/*
 * Turns argv into a filled CommandLine and a return code. parse_command_line() binds the CLI11
 * options to fields or local texts, parses once, then works out what only the whole line can tell,
 * such as which subcommand runs and whether a seed was given. The helpers above it check single
 * values and build the help text; a check returns an empty string to accept a value and a message
 * to refuse it. Sizes and ad settings are checked as text during the parse and converted after it.
 * The lists of names shown in the help are the same ones the checks accept.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>

#include "demo/battle_demo.h"
#include "demo/main_demo.h"
#include "demo/publisher_demo.h"
#include "demo/rune_demo.h"
#include "sim/sim_bots.h"

namespace app {

namespace {

// CLI11 reads "inf" and "nan" as numbers: a number on our command line is always finite.
CLI::Validator finite_seconds(double max) {
    // The whole text must be one number: from_chars stops at the first character it cannot use, so
    // "5s" leaves p short of the end and is refused. from_chars reads "inf" and "nan" too, which
    // is why isfinite() is asked. With a max of 86400, "12.5" and "1e3" pass and "1e6" does not.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            double v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > max)
                return "takes seconds from 0 to " + std::to_string(int(max)) + ", not " + text;
            return {};
        },
        "SECONDS");
}

// The lambda holds its own copies of the list and the word, because the validator is called during
// the parse, long after this function has returned. Names must match exactly, upper and lower case
// included.
CLI::Validator one_of(std::vector<std::string> names, std::string what) {
    return CLI::Validator(
        [names, what](std::string& text) -> std::string {
            for (const auto& n : names)
                if (n == text) return {};
            std::string known;
            for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
            return "unknown " + what + " " + text + " (known: " + known + ")";
        },
        "NAME");
}

// Seeds are whole numbers as written: CLI11 alone would wrap "-1" round to the largest seed.
const CLI::Validator k_seed(
    [](std::string& text) -> std::string {
        // from_chars takes no minus sign for an unsigned type, so "-1" fails at its first
        // character. A number too big for 64 bits comes back with an error code instead of
        // wrapping.
        uint64_t v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        return !text.empty() && ec == std::errc() && p == text.data() + text.size() ? "" : "takes a whole number from 0, not " + text;
    },
    "S");

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a whole number to its end. Both sides must lie in 16 to 8192. w and h may already be
// written when the answer is false, so callers use them only after a true.
bool read_size(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](std::string_view s, int& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && p == s.data() + s.size();
    };
    std::string_view s(text);
    return whole(s.substr(0, x), w) && whole(s.substr(x + 1), h) && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

// "a, b, c" as a list of names.
std::vector<std::string> names_of(std::string_view all) {
    // A blank is skipped only after a comma, so "a, b" gives "a" and "b", but a blank before a
    // comma stays part of the name. The last name has no comma: substr() with npos takes the rest,
    // and the empty view ends the loop.
    std::vector<std::string> names;
    while (!all.empty()) {
        size_t comma = all.find(',');
        names.emplace_back(all.substr(0, comma));
        all = comma == std::string_view::npos ? std::string_view{} : all.substr(comma + 1);
        while (!all.empty() && all.front() == ' ') all.remove_prefix(1);
    }
    return names;
}

std::string wrapped(const std::vector<std::string>& words, const std::string& indent) {
    std::string out = indent, line;
    for (const auto& w : words) {
        // The 2 stands for the comma and blank between words. With an indent of 2 and 80
        // characters in the line, a word of 12 makes exactly 96 and stays; one of 13 starts a new
        // line. The test for an empty line lets an overlong word stand alone without a blank line
        // before it.
        if (!line.empty() && indent.size() + line.size() + w.size() + 2 > 96) {
            out += line + ",\n" + indent;
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + w;
    }
    return out + line;
}

// The step descriptions are fixed text, so a change to the script format or the exit codes has to
// be made here by hand; the screen list follows screen_names() by itself.
std::string footer() {
    return "Screens (--screen NAME):\n" + wrapped(screen_names(), "  ") +
           "\n\n"
           "Scripts (--play FILE): header lines seed S, clock YYYY-MM-DD HH:MM:SS, screen NAME, battle W, hard;\n"
           "then one step a line, T in seconds of unscaled time since start:\n"
           "  at T press NAME              press the visible, pressable button with that object name\n"
           "  at T tap X Y                 tap canvas point X Y (1080 x 1920, origin at the centre, y up)\n"
           "  at T drag X1 Y1 X2 Y2 SECS   drag from one canvas point to another\n"
           "  at T key back|space|1-6|p    the back key, or a battle's shortcut key\n"
           "  at T wheel X Y NOTCHES       the mouse wheel over canvas point X Y (+ away from the player)\n"
           "  at T screenshot FILE.png     draw the current frame (size from --size)\n"
           "  at T expect-screen N         stop unless screen N is shown\n"
           "  at T expect-text NAME TEXT   stop unless the text named NAME shows TEXT\n"
           "  at T buttons                 print the names of the pressable buttons\n"
           "  at T clock +SECONDS          move the game's UTC clock on (or back, with -)\n"
           "A --record file adds down, move, up, background, foreground and frame DT steps.\n"
           "The game quitting ends the run (exit 0, the summary says \"quit at line L\").\n"
           "Exit codes: 0 done, 1 failed, 2 bad command line or script, 3 button not pressable,\n"
           "4 expected screen or text not shown, 5 a text that does not fit (--layout-check).\n\n"
           "In the window: Escape is the back key; F11 or Alt+Enter full screen; F12 a screenshot (into\n"
           "$XDG_PICTURES_DIR, else the data folder's screenshots/); in a battle space makes a die, 1 to 6\n"
           "upgrade an element and P pauses.\n\n"
           "Player data (progress, window, screenshots) is kept in $XDG_DATA_HOME/pipkeep, by default\n"
           "~/.local/share/pipkeep, unless --data-dir says otherwise.";
}

// Options show their value's name only (W, FILE ...): the rules between options are in the
// error a wrong combination gets.
class Help : public CLI::Formatter {
public:
    // Flags take no value, and a positional already shows its name, so both get nothing here.
    // CLI11 joins the descriptions of the checks to the type name after a colon, so "W:INT in [1 -
    // 4]" is cut to "W"; without a colon the whole name stays.
    std::string make_option_opts(const CLI::Option* o) const override {
        if (o->get_type_size() == 0 || o->get_positional()) return {};
        std::string name = o->get_type_name();
        return " " + name.substr(0, name.find(':'));
    }
};

}  // namespace

// Serves both the --screen check and the list in the help, so a name added to one of the demo
// lists is accepted and shown without a change here.
std::vector<std::string> screen_names() {
    std::vector<std::string> names = {"startup", "gallery"};
    for (std::string_view n : scenes::battle_demo_names()) names.emplace_back(n);
    for (std::string_view n : scenes::publisher_demo_names()) names.emplace_back(n);
    for (const std::string& n : scenes::main_demo_names()) names.push_back(n);  // "main", "main-shop" ...
    for (std::string_view n : scenes::rune_demo_names()) names.emplace_back(n);  // the rune page's staged moments
    return names;
}

// Returns -1 when the caller should go on with out, 0 when help or the version was printed, and 2
// for a bad line. The options write into out as they are read, so after a 2 it may be partly
// filled.
int parse_command_line(int argc, const char* const* argv, CommandLine& out, std::ostream& help_out, std::ostream& err) {
    CLI::App app("Pipkeep: a wizard holds back waves of monsters with a board of dice.", "pipkeep");
    app.formatter(std::make_shared<Help>());
    app.get_formatter()->column_width(34);
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        return "pipkeep" + (a->get_parent() ? " " + a->get_name() : std::string()) + ": " + e.what() +
               "\nRun pipkeep --help for every command and option.\n";
    });
    // No subcommand means the game itself; in that case out.command is left as the caller passed
    // it.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "pipkeep " PIPKEEP_VERSION, "print the version and stop");
    app.add_flag("--verbose", out.verbose, "print what the ad and publisher services say as they run");

    PlayOptions& p = out.play;
    std::string size;
    // This field is shared with the --seed of sim and career, so the seed may stand before or
    // after the subcommand's name. The --data-dir options share p.data_dir in the same way.
    auto* seed = app.add_option("--seed", p.seed, "seed of the game's random source (default: from the clock)")
                     ->check(k_seed)->type_name("S");
    auto* data_dir = app.add_option("--data-dir", p.data_dir, "where progress is stored")->type_name("DIR");
    auto* battle = app.add_option("--battle", p.battle_world, "start a battle of world W (1 to 4) with the stored progress")
                       ->check(CLI::Range(1, 4))->type_name("W");
    auto* hard = app.add_flag("--hard", p.hard, "with --battle: the hard mode")->needs(battle);
    auto* screen = app.add_option("--screen", p.screen, "start on a named screen (listed below)")
                       ->check(one_of(screen_names(), "screen"))->excludes(battle)->type_name("NAME");
    auto* debug = app.add_flag("--debug", p.debug, "turn on the main screen's debug hooks");
    // Kept as text because one value fills two fields. The check throws its own numbers away, and
    // the text is read again into p.width and p.height once the parse has succeeded.
    auto* sz = app.add_option("--size", size, "window size, or screenshot size (default 1080x1920)")->type_name("WxH")
                   ->check(CLI::Validator([](std::string& t) -> std::string {
                       int w = 0, h = 0;
                       return read_size(t, w, h) ? "" : "takes WxH from 16x16 to 8192x8192, e.g. 540x960, not " + t;
                   }, "WxH"));
    auto* shot = app.add_option("--screenshot", p.screenshot, "draw the last frame into FILE.png")->type_name("FILE");
    auto* headless = app.add_flag("--headless", p.headless, "run without a window and print a summary")->group("Headless");
    auto* frames = app.add_option("--frames", p.frames, "frames of 1/60 s to run headless (default 600)")->type_name("N")
                       ->check(CLI::Range(0, 100000000))->needs(headless)->group("Headless");
    auto* play = app.add_option("--play", p.play, "play a script headless (steps below)")->type_name("FILE")
                     ->needs(headless)->excludes(frames)->group("Headless");
    auto* layout = app.add_flag("--layout-check", p.layout_check,
                                "after the frames, name every text that leaves its box or the screen or overlaps another "
                                "(at --size, or at 540x960 and 1080x1920; exit 5 on any)")
                       ->needs(headless)->excludes(play)->group("Headless");
    // The needs form a chain: --lengthen asks for --layout-check, which asks for --headless, so
    // naming the nearest one is enough.
    auto* lengthen = app.add_option("--lengthen", p.lengthen, "with --layout-check: make the text object NAME three times longer first")
                         ->type_name("NAME")->needs(layout)->group("Headless");
    auto* record = app.add_option("--record", p.record, "record the window session as a script that --play repeats")
                       ->type_name("FILE")->excludes(headless)->group("Window");
    auto* quit = app.add_option("--quit-after", p.quit_after, "close the window by itself after SECONDS (tests)")->type_name("SECONDS")
                     ->check(finite_seconds(86400))->excludes(headless)->group("Window");
    // The check parses into a probe that is then dropped, so a bad setting is refused with the
    // parser's own message before p.ads is touched.
    std::string ads_text;
    auto* ads = app.add_option("--ads", ads_text,
                               "the simulated ad network: fill=0.8,load=1.5,fail=0.1,expire=600,"
                               "reward=before|after:2|never|twice (default fill=1,load=1,reward=before)")
                    ->type_name("SETTINGS")
                    ->check(CLI::Validator([](std::string& t) -> std::string {
                        pk::AdNetworkSettings probe;
                        return pk::parse_ad_settings(t, probe);
                    }, "SETTINGS"));
    // Publisher services (a stand-in server on loopback in tests): https only, checked here so
    // a plain-http address never reaches the network layer.
    auto* pub = app.add_option("--publisher", p.publisher, "the publisher's server, https://HOST[:PORT]")
                    ->type_name("URL")->group("Publisher")
                    ->check(CLI::Validator([](std::string& t) -> std::string {
                        const bool ok = t.starts_with("https://") && t.size() > 8 &&
                                        t.find_first_of("/?#@ ", 8) == std::string::npos;
                        return ok ? "" : "takes https://HOST[:PORT] with no path, not " + t;
                    }, "URL"));
    auto* ca = app.add_option("--ca", p.ca_file, "trust this CA certificate (PEM) for the publisher's server")
                   ->check(CLI::ExistingFile)->needs(pub)->type_name("FILE")->group("Publisher");
    auto* game_id = app.add_option("--game-id", p.game_id, "the game's id at the publisher (default -1: not set)")
                        ->check(CLI::Range(-1, 2147483647))->type_name("N")->group("Publisher");
    auto* region = app.add_option("--region", p.region, "the device's two-letter region (default KR)")
                       ->type_name("CC")->group("Publisher");
    auto* referrer = app.add_option("--referrer", p.referrer, "the install referrer the device reports")
                         ->type_name("TEXT")->group("Publisher");
    // The options that make no sense beside a subcommand. A new option of the game belongs in this
    // list too, or the subcommands would accept it and ignore it. --seed and --data-dir are left
    // out because some subcommands use them.
    const std::vector<CLI::Option*> play_only = {battle, hard,     screen,  debug, sz,     shot,   headless, frames,
                                                 play,   record,   quit,    pub,   ca,     game_id, region,  referrer, ads,
                                                 layout, lengthen};

    scenes::SimOptions& sim = out.sim;
    auto* sim_cmd = app.add_subcommand("sim", "one battle as fast as the CPU allows, printed as one JSON line");
    sim_cmd->add_option("--world", sim.world, "world 1 to 4 (default 1)")->check(CLI::Range(1, 4))->type_name("W");
    sim_cmd->add_flag("--hard", sim.hard, "the hard mode");
    sim_cmd->add_flag("--bonus", sim.bonus, "the bonus stage");
    sim_cmd->add_option("--bot", sim.bot, "who plays: " + std::string(scenes::k_sim_bot_names) + " (default idle)")
        ->check(one_of(names_of(scenes::k_sim_bot_names), "bot"))->type_name("NAME");
    // Writes the same field as --bot, so the two exclude each other; otherwise one would overwrite
    // the other. CLI11 looks "--bot" up by name here, so that option must be declared first.
    sim_cmd->add_option("--player", sim.bot, "a reference player: " + std::string(scenes::k_player_names) + " (the same as --bot NAME)")
        ->check(one_of(names_of(scenes::k_player_names), "player"))->type_name("NAME")->excludes("--bot");
    sim_cmd->add_flag("--trace", sim.trace, "before the summary, one JSON line per wave");
    auto* sim_seed = sim_cmd->add_option("--seed", p.seed, "seed of the random source (default 1)")->check(k_seed)->type_name("S");
    sim_cmd->add_option("--data-dir", p.data_dir, "store progress there (default: in memory)")->type_name("DIR");

    scenes::CareerOptions& career = out.career;
    auto* career_cmd = app.add_subcommand("career", "a player's whole career through the main screen, one JSON line a battle");
    career_cmd->add_option("--battles", career.battles, "battles to play (default 20)")->check(CLI::Range(1, 100000))->type_name("N");
    career_cmd->add_option("--bot", career.bot, "who plays: " + std::string(scenes::k_career_bot_names) + " (default greedy)")
        ->check(one_of(names_of(scenes::k_career_bot_names), "bot"))->type_name("NAME");
    // Unlike in sim, this has a field of its own, so --bot and --player can be given together.
    career_cmd->add_option("--player", career.player, "who fights the battles: " + std::string(scenes::k_player_names) + " (default casual)")
        ->check(one_of(names_of(scenes::k_player_names), "player"))->type_name("NAME");
    auto* career_seed = career_cmd->add_option("--seed", p.seed, "seed of the random source (default 1)")->check(k_seed)->type_name("S");
    career_cmd->add_option("--data-dir", p.data_dir, "store progress there and go on from it (default: in memory)")->type_name("DIR");
    std::string career_ads;
    auto* career_ads_opt = career_cmd->add_option("--ads", career_ads,
        "the ad network the player watches videos on: SETTINGS as for the game's --ads, or none (default: always filled)")
        ->type_name("SETTINGS|none")
        ->check(CLI::Validator([](std::string& t) -> std::string {
            pk::AdNetworkSettings probe;
            // "none" is let through before the settings parser sees it, as it is a word of this
            // option and not a setting.
            return t == "none" ? "" : pk::parse_ad_settings(t, probe);
        }, "SETTINGS"));

    auto* tables_cmd = app.add_subcommand("check-tables", "check the 24 data tables (default: the shipped ones)");
    // An empty name would fall back to the shipped tables and pass a check nobody asked for.
    tables_cmd->add_option("DIR", out.tables_dir, "a folder of tables to check instead")
        ->type_name("DIR")
        ->check(CLI::Validator([](std::string& t) -> std::string { return t.empty() ? "the folder name is empty" : ""; }, "DIR"));

    bool dump = false;
    auto* save_cmd = app.add_subcommand("save", "show the stored progress");
    // Being required, it makes a bare "save" a bad command line instead of a silent run.
    save_cmd->add_flag("--dump", dump, "print every stored key and value as one JSON object")->required();
    save_cmd->add_option("--data-dir", p.data_dir, "where progress is stored")->type_name("DIR");

    // The exclusion applies only when the subcommand is used: "--debug" alone starts the game,
    // while "--debug sim" is refused.
    for (CLI::App* sub : {sim_cmd, career_cmd, tables_cmd, save_cmd})
        for (CLI::Option* o : play_only) sub->excludes(o);
    // check-tables reads no progress and draws no random numbers, so it refuses both options; save
    // needs the data folder and refuses only the seed.
    tables_cmd->excludes(data_dir)->excludes(seed);
    save_cmd->excludes(seed);

    app.footer(footer());  // after the subcommands: their own help has no footer
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with exit code 0, and exit() prints
        // them to help_out. Real errors go to err, and their various codes are folded into the 2
        // that the help text promises.
        return app.exit(e, help_out, err) == 0 ? 0 : 2;
    }

    // Counts are asked, not values, because a seed typed by the player may equal the field's
    // default. All three options count, since any of them may have filled p.seed.
    p.seed_given = seed->count() > 0 || sim_seed->count() > 0 || career_seed->count() > 0;
    p.size_given = sz->count() > 0;
    if (ads->count() > 0) {
        // The result can be ignored: the option's check has already accepted this very text.
        pk::parse_ad_settings(ads_text, p.ads);
        p.ads_text = ads_text;
    }
    if (p.size_given) read_size(size, p.width, p.height);
    if (sim_cmd->parsed()) {
        out.command = Command::sim;
        // Without a seed the run uses 1, so two plain "sim" runs start from the same seed. "sim
        // --seed 7" and "--seed 7 sim" both give 7.
        sim.seed = p.seed_given ? p.seed : 1;
        sim.data_dir = p.data_dir;
    } else if (career_cmd->parsed()) {
        out.command = Command::career;
        career.seed = p.seed_given ? p.seed : 1;
        career.data_dir = p.data_dir;
        // When the option is absent the text is empty, which is not "none", so ads stay on and
        // career.ad_settings keeps its defaults.
        career.ads = career_ads != "none";
        if (career.ads && career_ads_opt->count() > 0) pk::parse_ad_settings(career_ads, career.ad_settings);
    } else if (tables_cmd->parsed()) {
        out.command = Command::check_tables;
    } else if (save_cmd->parsed()) {
        out.command = Command::save_dump;
    }
    // Outside the range of exit codes, so the caller can tell "go on" from a finished run.
    return -1;
}

}  // namespace app

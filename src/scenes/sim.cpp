/*
 * Plays one battle without a screen and prints its outcome as a single JSON line. parse_sim_args
 * fills the options; run_sim then builds a runtime with a seeded random source, wakes the record,
 * writes the chosen world into it and loads the battle. It ticks in fixed steps until a result
 * pop-up shows, the battle manager goes away or the time limit passes. The record, the battle
 * manager and the bonus flag are process-wide statics, so runs must not overlap.
 */
#include "scenes/game_record.h"
#include "scenes/sim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "battle/ingame_manager.h"
#include "battle/result_pops.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "scenes/battle_screens.h"

namespace scenes {
namespace {

// Succeeds only when the whole string is a number. "12x" stops at the x and fails, though `out`
// already holds 12 by then; an empty string fails too.
template <class T>
bool to_number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

constexpr float k_frame = 1.f / 60.f;

// A null pop-up counts as not showing, so callers need no check of their own.
bool showing(const pk::Object* o) { return o && o->active_self(); }

}  // namespace

// Stops at the first bad option, leaving the earlier ones already written to `out`. A repeated
// option overwrites its earlier value.
bool parse_sim_args(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read the value as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--hard") {
            out.hard = true;
        } else if (a == "--bonus") {
            out.bonus = true;
        } else if (a == "--world") {
            if (!value(v) || !to_number(v, out.world) || out.world < 1 || out.world > 4) {
                error = "--world takes 1, 2, 3 or 4";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v) || !to_number(v, out.seed)) {
                error = "--seed takes a whole number";
                return false;
            }
        } else if (a == "--bot") {
            if (!value(out.bot)) return false;
            if (out.bot != "idle") {
                error = "unknown bot " + out.bot + " (known: idle)";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(out.data_dir)) return false;
        } else {
            error = "unknown sim option " + a;
            return false;
        }
    }
    return true;
}

// Returns 1 only when the record fails to come up. A win, a loss and a timeout all return 0; the
// JSON line tells them apart.
int run_sim(const SimOptions& o, std::ostream& out, std::ostream& err) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(o.seed);
    if (!o.data_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.data_dir, ec);
        auto opened = pk::open_sqlite_prefs(std::filesystem::path(o.data_dir) / "prefs.sqlite3");
        if (!opened.message.empty()) err << "pipkeep sim: " << opened.message << "\n";
        services.prefs = std::move(opened.prefs);
    }
    pk::Runtime rt(std::move(services));
    register_battle_screens(rt);

    // The record as the main screen would leave it, then the battle the play control would load.
    add_record(rt);
    rt.wake_pending();
    if (rt.device().quit_requested || !Data_Manager::_Inst) {
        err << "pipkeep sim: the monster tables failed their check\n";
        return 1;
    }
    rt.tick(k_frame);  // the record's first frame: late loads
    Data_Manager& record = *Data_Manager::_Inst;
    // Written after the record's first frame, so its late loads cannot replace these values, and
    // before the battle screen loads.
    record.SelectWorld = o.world;
    record.HardMode = o.hard;
    record.Tutorial_Use = true;
    DataSaver::BonusStage = o.bonus;
    // World 1 loads the first world screen and world 4 the one three after it. The bonus screen is
    // the same for every world.
    rt.load_screen(o.bonus ? k_bonus_screen : k_world_screen_first + o.world - 1);
    rt.tick(k_frame);

    std::string result = "timeout";
    int gold = 0, diamonds = 0;
    // The limit runs on unscaled time, so a held or slowed game clock cannot keep the loop going.
    while (rt.time().unscaled_time < o.max_game_seconds) {
        rt.tick(k_frame);
        const Ingame_Manager* m = Ingame_Manager::_Inst;
        // If the battle manager has gone, the result stays "timeout".
        if (!m) break;
        if (showing(m->Win_Pop) || showing(m->Lose_Pop)) {
            const bool won = showing(m->Win_Pop);
            result = won ? "win" : "lose";
            const auto* pop = won ? static_cast<const ResultPopBase*>(m->Win_Pop->get<Win_Pop>())
                                  : static_cast<const ResultPopBase*>(m->Lose_Pop->get<Lose_Pop>());
            if (pop) {
                gold = pop->granted_gold;
                diamonds = pop->granted_dia;
            }
            break;
        }
        if (showing(m->TimeAttResult_Pop)) {
            result = "bonus";
            if (const auto* pop = m->TimeAttResult_Pop->get<TimeResult_Pop>()) {
                gold = pop->Result_Gold;
                diamonds = pop->Result_dia;
            }
            break;
        }
    }
    const Ingame_Manager* m = Ingame_Manager::_Inst;
    // Hits landing in the frame of the death can take the wizard below 0; report what is left.
    const float hp = m && m->WizardPlayer ? std::max(0.f, m->WizardPlayer->_Hp) : 0.f;
    // The ordered type keeps the keys as written here. Waves are one less than the level, so level
    // 8 reports 7; a time of 12.34567 is rounded to 12.346.
    nlohmann::ordered_json line = {
        {"result", result},
        {"waves", record.Wave_Level - 1},
        {"wizard_hp", hp},
        {"gold", gold},
        {"diamonds", diamonds},
        {"game_seconds", std::round(rt.time().time * 1000) / 1000},
        {"seed", o.seed},
    };
    out << line.dump() << "\n";
    // The flag is static and would otherwise turn a later battle in this process into a bonus
    // stage.
    DataSaver::BonusStage = false;
    return 0;
}

}  // namespace scenes

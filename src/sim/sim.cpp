#include "scenes/game_record.h"
#include "sim/sim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "attacks/skill_ctr.h"
#include "audio/sound_managers.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/result_pops.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "scenes/battle_screens.h"
#include "sim/sim_bots.h"

namespace scenes {

double final_boss_left(const Ingame_Manager* m) {
    Monster* boss = m && m->Monster_Ctr ? m->Monster_Ctr->monster(Monster_Ctr::k_final_boss_index) : nullptr;
    if (!boss || boss->_TotalHP <= 0) return 1.0;
    return std::round(std::clamp(double(boss->_Hp) / double(boss->_TotalHP), 0.0, 1.0) * 1000) / 1000;
}

namespace {

constexpr float k_frame = 1.f / 60.f;

bool showing(const pk::Object* o) { return o && o->active_self(); }

// What the battle did, read from the game after every frame: the record's purchase count, the
// merge cue on the audio record, the projectiles the shot dispatcher launches and the monsters'
// hit points.
class BattleTally {
public:
    int dice_bought = 0;
    int merges = 0;
    std::array<int, 7> shots{};  // SKILL_ELEMENT order
    double damage = 0;           // hit points taken off monsters (overkill not counted)

    void observe(pk::Runtime& rt, Ingame_Manager& m) {
        if (m_watched != &m) {
            m_watched = &m;
            if (m.Skill_Ctr)
                m.Skill_Ctr->launch_listener = [this](int element, int) {
                    if (element >= 0 && element < int(shots.size())) ++shots[size_t(element)];
                };
        }
        count_purchases();
        count_merges(rt);
        count_damage(m);
    }

private:
    void count_purchases() {
        const Data_Manager* d = Data_Manager::_Inst;
        if (!d) return;
        // The record counts the dice it has priced; a reset starts it again.
        if (m_priced >= 0 && d->DiceCreateCount > m_priced) dice_bought += d->DiceCreateCount - m_priced;
        m_priced = d->DiceCreateCount;
    }

    void count_merges(pk::Runtime& rt) {
        const EffectSound_1_Manager* sounds = EffectSound_1_Manager::_Inst;
        const auto cue = size_t(Effect1Cue::Sound_DiceMerge);
        if (sounds && cue < sounds->Clip_List.size()) {
            const int clip = sounds->Clip_List[cue];
            for (const pk::AudioPlay& p : rt.audio().plays()) merges += p.clip == clip;
        }
        rt.audio().clear_plays();  // each play is looked at once; the record would only grow
    }

    void count_damage(const Ingame_Manager& m) {
        if (!m.Monster_Ctr) return;
        const std::vector<Monster*>& list = m.Monster_Ctr->Monster_List;
        // A monster out of use stays so until a use starts: until then only those in use are read.
        const bool all = list.size() != m_hp.size() || list.data() != m_list || Monster::use_starts() != m_use_starts;
        m_list = list.data();
        m_use_starts = Monster::use_starts();
        m_hp.resize(list.size(), 0.f);
        m_in_use.resize(list.size(), false);
        m_using.reserve(list.size());
        if (all) {
            m_using.clear();
            for (size_t i = 0; i < list.size(); ++i)
                if (observe_monster(*list[i], i)) m_using.push_back(i);
            return;
        }
        size_t kept = 0;
        for (size_t i : m_using)
            if (observe_monster(*list[i], i)) m_using[kept++] = i;
        m_using.resize(kept);
    }

    // Whether it is in use.
    bool observe_monster(const Monster& mo, size_t i) {
        const float hp = mo._Use ? std::max(0.f, mo._Hp) : 0.f;
        // Only a drop within one life counts: a spawn refills hit points.
        if (m_in_use[i] && mo._Use && hp < m_hp[i]) damage += m_hp[i] - hp;
        m_hp[i] = hp;
        m_in_use[i] = mo._Use;
        return mo._Use;
    }

    Ingame_Manager* m_watched = nullptr;
    int m_priced = -1;
    std::vector<float> m_hp;
    std::vector<bool> m_in_use;
    std::vector<size_t> m_using;  // the monsters in use at the last look
    Monster* const* m_list = nullptr;
    uint64_t m_use_starts = 0;
};

}  // namespace

int run_sim(const SimOptions& o, std::ostream& out, std::ostream& err) {
    std::unique_ptr<SimBot> bot = make_sim_bot(o.bot);
    if (!bot) {
        err << "pipkeep sim: unknown bot " << o.bot << "\n";
        return 1;
    }
    BattleTally tally;  // before the runtime: the battle's shot listener points into it
    WaveLog waves;
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(o.seed);
    if (!o.data_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.data_dir, ec);
        auto opened = pk::open_sqlite_prefs(std::filesystem::path(o.data_dir) / "prefs.sqlite3");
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
    record.SelectWorld = o.world;
    record.HardMode = o.hard;
    record.Tutorial_Use = true;
    DataSaver::BonusStage = o.bonus;
    rt.load_screen(o.bonus ? k_bonus_screen : world_screen(o.world));
    rt.tick(k_frame);

    std::string result = "timeout";
    int gold = 0, diamonds = 0;
    while (rt.time().unscaled_time < o.max_game_seconds) {
        rt.tick(k_frame);
        Ingame_Manager* m = Ingame_Manager::_Inst;
        if (!m) break;
        tally.observe(rt, *m);
        if (o.trace) waves.observe(*m);
        if (showing(m->Win_Pop) || showing(m->Lose_Pop)) {
            const bool won = showing(m->Win_Pop);
            result = won ? "win" : "lose";
            const auto* pop = won ? static_cast<const ResultPopBase*>(m->Win_Pop->get_in_children<Win_Pop>())
                                  : static_cast<const ResultPopBase*>(m->Lose_Pop->get_in_children<Lose_Pop>());
            if (pop) {
                gold = pop->granted_gold;
                diamonds = pop->granted_dia;
            }
            break;
        }
        if (showing(m->TimeAttResult_Pop)) {
            result = "bonus";
            if (const auto* pop = m->TimeAttResult_Pop->get_in_children<TimeResult_Pop>()) {
                gold = pop->Result_Gold;
                diamonds = pop->Result_dia;
            }
            break;
        }
        bot->act(rt, *m);
    }
    const Ingame_Manager* m = Ingame_Manager::_Inst;
    // Hits landing in the frame of the death can take the wizard below 0; report what is left.
    const float hp = m && m->WizardPlayer ? std::max(0.f, m->WizardPlayer->_Hp) : 0.f;
    nlohmann::ordered_json shots;
    static constexpr const char* k_elements[] = {"fire", "water", "wind", "lightning", "land", "poison", "base"};
    for (size_t e = 0; e < tally.shots.size(); ++e) shots[k_elements[e]] = tally.shots[e];
    // The bonus monster keeps its hit points; the controller adds up what it takes.
    const double damage = tally.damage + (o.bonus && m ? double(m->TimeAtt_Damage) : 0.0);
    nlohmann::ordered_json line = {
        {"result", result},
        {"waves", record.Wave_Level - 1},
        {"wizard_hp", hp},
        {"gold", gold},
        {"diamonds", diamonds},
        {"game_seconds", std::round(rt.time().time * 1000) / 1000},
        {"seed", o.seed},
        {"bot", o.bot},
        {"dice_bought", tally.dice_bought},
        {"merges", tally.merges},
        {"shots", shots},
        {"damage", std::llround(damage)},
        // Share of the final boss's hit points left when the battle ended (1 = never fought).
        {"final_boss_hp", final_boss_left(m)},
        // In-battle upgrade levels at the end, in element order (1 = never bought).
        {"upgrades", {record.InFireUpgrade_Level, record.InIceUpgrade_Level, record.InWindUpgrade_Level,
                      record.InLightningUpgrade_Level, record.InLandUpgrade_Level, record.InPoisonUpgrade_Level}},
    };
    for (const WaveLog::Wave& w : waves.waves())
        out << nlohmann::ordered_json{{"wave", w.wave}, {"hp_lost", std::lround(w.hp_lost)}, {"hp_left", std::lround(w.hp_left)},
                                      {"spawned", w.spawned}, {"killed", w.killed}, {"dice", w.dice}, {"gold", w.gold}}
                   .dump()
            << "\n";
    out << line.dump() << "\n";
    reset_run_flags();
    if (const std::string why = rt.prefs().unsaved(); !why.empty()) {
        err << "pipkeep sim: progress was not saved: " << why << "\n";
        return 1;
    }
    return 0;
}

}  // namespace scenes

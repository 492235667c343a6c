#include "sim/sim_bots.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "attacks/element_values.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/wizard_player.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "board/skill_element.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace scenes {
namespace {

// Real seconds between two decisions: a brisk player, and time passes at 0 time scale too,
// where the continue offer waits.
constexpr double k_decide_every = 0.1;
// A drag: press on the die, move onto its twin in a few steps, hold there so the physics step
// sees the overlap, release.
constexpr int k_drag_moves = 4;
constexpr int k_hold_frames = 3;
// A monster below this height (world units; monsters enter at 11, the wizard stands at -7.3)
// is near enough to be worth a skill.
constexpr float k_near_y = 2.5f;
constexpr int k_final_wave = 30;
constexpr int k_wind_burst = 3;  // projectiles a wind shot fires

bool showing(const pk::Object* o) { return o && o->active_self(); }

bool click(pk::Object* o) {
    pk::Button* b = o ? o->get<pk::Button>() : nullptr;
    if (!b || !b->interactable) return false;
    b->click();
    return true;
}

// A die that can be picked up or dropped on as a player would: at home and at full size.
bool settled(const Board& b) {
    if (!b.Use || b.is_base() || b.Select) return false;
    const pk::Object& o = b.object();
    return o.local_scale.x == 1.f && std::abs(o.local_position.x - b.OriginPos.x) < 1e-3f &&
           std::abs(o.local_position.y - b.OriginPos.y) < 1e-3f;
}

class IdleBot final : public SimBot {
public:
    void act(pk::Runtime&, Ingame_Manager&) override {}
};

// What every playing bot shares: the decision rhythm, the drag, and the controls a player
// presses. A subclass decides what to press.
class PlayingBot : public SimBot {
public:
    void act(pk::Runtime& rt, Ingame_Manager& m) override {
        if (m_drag) {
            step_drag(rt);
            return;
        }
        const double now = rt.time().unscaled_time;
        if (now < m_next_decision) return;
        m_next_decision = now + k_decide_every;
        Data_Manager* d = Data_Manager::_Inst;
        if (!d || !m.Board_Ctr) return;
        if (showing(m.Continue_Pop) && !m.Continue && d->CheckGameDia(Ingame_Manager::k_continue_price) &&
            wants_continue(m, *d)) {
            click(m.Continue_Pop->find_in_descendants("Continue_Bttn"));
            return;
        }
        // Any other pop-up or a stopped clock (magic circles, the ultimate's intro): wait.
        for (const pk::Object* pop : {m.Continue_Pop, m.Win_Pop, m.Lose_Pop, m.Pause_Pop, m.TimeAttResult_Pop})
            if (showing(pop)) return;
        if (rt.time_scale() == 0) return;
        decide(m, *d);
    }

protected:
    struct Drag {
        pk::Vec2 from, to;
        int frame = 0;
    };

    virtual bool wants_continue(Ingame_Manager& m, const Data_Manager& d) = 0;
    virtual void decide(Ingame_Manager& m, Data_Manager& d) = 0;

    // One skill per decision, only while a monster can be aimed at (`near_only`: one is close
    // to the wizard, or a boss is on the field): each one stops the clock for its intro, and a
    // skill fired at an empty field is wasted.
    static bool fire_a_skill(Ingame_Manager& m, bool near_only) {
        if (!m.StartGame || !m.Monster_Ctr || m.Monster_Ctr->FindTarget(0) < 0) return false;
        if (near_only && !danger(m)) return false;
        if (WizardPlayer* w = m.WizardPlayer; w && w->BarSkill && w->Bar_Gage && w->Bar_Gage->fill_amount >= 1) {
            pk::Object* canvas = m.CreateDice ? m.CreateDice->object().parent() : nullptr;
            if (click(canvas ? canvas->find("Ultimate_Bttn") : nullptr)) return true;
        }
        UI_Ingame* hud = m.UI_InGame ? m.UI_InGame->get<UI_Ingame>() : nullptr;
        if (!hud) return false;
        if (UI_Ingame::meteo_owned() && hud->FireTimer >= hud->FireFillTime && click(hud->object().find("FireSkill")))
            return true;
        return UI_Ingame::iceage_owned() && hud->IceTimer >= hud->IceFillTime && click(hud->object().find("IceSkill"));
    }

    // A monster close to the wizard, or a boss on the field.
    static bool danger(const Ingame_Manager& m) {
        const std::vector<Monster*>& list = m.Monster_Ctr->Monster_List;
        for (size_t i = 0; i < list.size(); ++i) {
            const Monster& mo = *list[i];
            if (!mo._Use || mo._Death || !mo._InScreen) continue;
            if (int(i) >= Monster_Ctr::k_mid_boss_index || mo.object().world_position().y < k_near_y) return true;
        }
        return false;
    }

    static bool buy_die(Ingame_Manager& m, const Data_Manager& d) {
        if (m.Board_Ctr->Available_List.empty() || d.InGameMoney < d.DiceCreatePrice) return false;
        const int bought = d.DiceCreateCount;
        return click(m.CreateDice ? &m.CreateDice->object() : nullptr) && d.DiceCreateCount != bought;
    }

    static bool buy_upgrade(Ingame_Manager& m, Data_Manager& d, int element) {
        if (element < 0 || d.InGameMoney < *upgrade_price(d, element)) return false;
        UI_Ingame* hud = m.UI_InGame ? m.UI_InGame->get<UI_Ingame>() : nullptr;
        const int before = *upgrade_price(d, element);
        return hud && click(&hud->Upgrade[size_t(element)]->object()) && *upgrade_price(d, element) != before;
    }

    void drag(const Board& from, const Board& to) {
        m_drag = Drag{pk::world_to_canvas(from.object().world_position()), pk::world_to_canvas(to.object().world_position())};
    }

    // The twin `a` can be dragged onto: same element and level, settled. Two top-level dice are
    // never merged: the die they would make has no shot.
    static const Board* twin_of(const Borad_Ctr& board, const Board& a) {
        if (!settled(a) || a.Lock || a.Level >= Skill_Ctr::k_levels) return nullptr;
        for (const Board* b : board.Borad_List)
            if (b != &a && settled(*b) && b->Level == a.Level && b->Skill_Element == a.Skill_Element) return b;
        return nullptr;
    }

    // Drags a die of the lowest level that has a twin onto that twin.
    bool merge_lowest(const Borad_Ctr& board) {
        const Board* best_from = nullptr;
        const Board* best_to = nullptr;
        for (const Board* a : board.Borad_List) {
            if (best_from && a->Level >= best_from->Level) continue;
            if (const Board* b = twin_of(board, *a)) {
                best_from = a;
                best_to = b;
            }
        }
        if (!best_from) return false;
        drag(*best_from, *best_to);
        return true;
    }

private:
    void step_drag(pk::Runtime& rt) {
        Drag& g = *m_drag;
        const int f = g.frame++;
        if (f == 0) {
            rt.input().pointer_down(g.from);
        } else if (f <= k_drag_moves) {
            rt.input().pointer_drag(g.from + (g.to - g.from) * (float(f) / float(k_drag_moves)));
        } else if (f == k_drag_moves + k_hold_frames + 1) {
            rt.input().pointer_up(g.to);
        } else if (f > k_drag_moves + k_hold_frames + 1) {
            // The release has been delivered: look at the board again at once.
            m_drag.reset();
            m_next_decision = 0;
        }
    }

    std::optional<Drag> m_drag;
    double m_next_decision = 0;
};

// The eager merger ("greedy", "casual"): see sim_bots.h.
class CasualBot final : public PlayingBot {
protected:
    bool wants_continue(Ingame_Manager&, const Data_Manager&) override { return true; }

    void decide(Ingame_Manager& m, Data_Manager& d) override {
        if (fire_a_skill(m, false)) return;
        spend(m, d);
        merge_lowest(*m.Board_Ctr);
    }

private:
    // Greedy by damage per gold: a new die adds one shot to the board's n shots a sweep; an
    // element upgrade multiplies that element's shots by 1.44 (two levels of 1.2). The better
    // buy is made as soon as it is affordable; gold is saved for it otherwise. On a full board
    // only upgrades are left.
    static void spend(Ingame_Manager& m, Data_Manager& d) {
        const Borad_Ctr& board = *m.Board_Ctr;
        for (int guard = 0; guard < 2 * Borad_Ctr::k_slots; ++guard) {
            int dice = 0;
            int per_element[k_upgrade_elements] = {};
            for (const Board* b : board.Borad_List) {
                if (!b->Use) continue;
                ++dice;
                if (!b->is_base()) ++per_element[b->Skill_Element];
            }
            const bool room = !board.Available_List.empty();
            const double die_value = room ? 1.0 / double(std::max(dice, 1)) / double(d.DiceCreatePrice) : 0.0;
            int best_upgrade = -1;
            double upgrade_value = 0;
            for (int i = 0; i < k_upgrade_elements; ++i) {
                const double gain = 0.44 * double(per_element[i]) / double(std::max(dice, 1));
                const double value = gain / double(std::max(1, *upgrade_price(d, i)));
                if (value > upgrade_value) { upgrade_value = value; best_upgrade = i; }
            }
            if (room && die_value >= upgrade_value) {
                if (!buy_die(m, d)) return;
                continue;
            }
            if (!buy_upgrade(m, d, best_upgrade)) return;
        }
    }
};

// Damage a die adds per sweep, from the game's own attack formula: a wind shot is a burst.
double die_damage(int element, int level) {
    if (element < 0 || element >= k_upgrade_elements) return 0;
    return double(shot_attack(element, level)) * (element == SKILL_WIND ? k_wind_burst : 1);
}

// Damage an average new die of `level` adds per sweep: its element is drawn at random.
double average_die(int level) {
    if (level > Skill_Ctr::k_levels) return 0;
    double sum = 0;
    for (int e = 0; e < k_upgrade_elements; ++e) sum += die_damage(e, level);
    return sum / k_upgrade_elements;
}

struct Pair {
    const Board* from = nullptr;
    const Board* to = nullptr;
    double value = 0;  // what one of the two dice adds now
};

// The board-filler ("steady"): see sim_bots.h.
class SteadyBot final : public PlayingBot {
protected:
    // Once the final boss is out: the rest of the battle is worth the diamonds.
    bool wants_continue(Ingame_Manager&, const Data_Manager& d) override { return d.Wave_Level - 1 >= k_final_wave; }

    // By damage per gold: a new die (on a full board after a merge, which is free) against the
    // best element upgrade. While dice are cheap this fills the board first.
    void decide(Ingame_Manager& m, Data_Manager& d) override {
        if (fire_a_skill(m, true)) return;
        const Borad_Ctr& board = *m.Board_Ctr;
        const bool room = !board.Available_List.empty();
        double new_die = 0;
        for (int e = 0; e < k_upgrade_elements; ++e) new_die += die_damage(e, 1) / k_upgrade_elements;
        const Pair pair = room ? Pair{} : lowest_pair(board);
        if (!room && !pair.from) new_die = 0;
        // A merge turns two dice into one of the next level, of a random element.
        if (pair.from) new_die += average_die(pair.from->Level + 1) - 2 * pair.value;
        const double die_value = new_die / double(std::max(1, d.DiceCreatePrice));

        double gain[k_upgrade_elements] = {};
        for (const Board* b : board.Borad_List)
            if (b->Use && !b->is_base()) gain[b->Skill_Element] += 0.44 * die_damage(b->Skill_Element, b->Level);
        int best = -1;
        double upgrade_value = 0;
        for (int i = 0; i < k_upgrade_elements; ++i) {
            const double value = gain[i] / double(std::max(1, *upgrade_price(d, i)));
            if (value > upgrade_value) { upgrade_value = value; best = i; }
        }
        if (die_value > 0 && die_value >= upgrade_value) {
            if (room) buy_die(m, d);
            else if (d.InGameMoney >= d.DiceCreatePrice) drag(*pair.from, *pair.to);  // the die follows next decision
            return;
        }
        if (best >= 0 && d.InGameMoney >= *upgrade_price(d, best)) buy_upgrade(m, d, best);
    }

private:
    static Pair lowest_pair(const Borad_Ctr& board) {
        Pair best;
        for (const Board* a : board.Borad_List) {
            if (best.from && a->Level >= best.from->Level) continue;
            if (const Board* b = twin_of(board, *a)) best = Pair{a, b, die_damage(a->Skill_Element, a->Level)};
        }
        return best;
    }
};

// The planner ("expert"): see sim_bots.h.
class ExpertBot final : public PlayingBot {
protected:
    // Only in the final boss's wave, where a win pays: earlier, half the hit points buy a wave
    // or two, not the battle. Taken when the revived wizard (half its hit points) would, at the
    // rate the life before went, see the board take off half of what the boss has left; the
    // refilled skill gauges and the push-back do the rest.
    bool wants_continue(Ingame_Manager& m, const Data_Manager& d) override {
        if (d.Wave_Level - 1 < k_final_wave) return false;
        const Monster* boss = final_boss(m);
        if (!boss || m_boss_from <= 0 || !m.WizardPlayer) return false;
        const double taken = double(m_boss_from) - double(boss->_Hp);
        const double life_before = std::max(1.0, double(m_wizard_from));
        const double next_life = double(m.WizardPlayer->_TotalHp) / 2;
        return taken * next_life / life_before >= double(boss->_Hp) / 2;
    }

    void decide(Ingame_Manager& m, Data_Manager& d) override {
        if (m_boss_from < 0 && m.WizardPlayer)
            if (const Monster* boss = final_boss(m)) {  // the boss fight starts: what both have
                m_boss_from = boss->_Hp;
                m_wizard_from = m.WizardPlayer->_Hp;
            }
        if (fire_a_skill(m, true)) return;
        if (call_next_wave(m)) return;
        const Borad_Ctr& board = *m.Board_Ctr;
        const int focus = focus_element(d);
        // Two dice of the other elements make one of a random element, which may come up in
        // the focus: once the focus is upgraded that die is worth more than the two.
        const Pair pair = weakest_pair(board, focus);
        if (pair.from && average_die(pair.from->Level + 1) > 2 * pair.value) {
            drag(*pair.from, *pair.to);
            return;
        }
        // By damage per gold, as the steady player, but every upgrade goes to the focus.
        const bool room = !board.Available_List.empty();
        double new_die = 0;
        if (room) new_die = average_die(1);
        else if (pair.from) new_die = average_die(1) + average_die(pair.from->Level + 1) - 2 * pair.value;
        const double die_value = new_die / double(std::max(1, d.DiceCreatePrice));
        double focus_damage = 0;
        for (const Board* b : board.Borad_List)
            if (b->Use && !b->is_base() && b->Skill_Element == focus) focus_damage += die_damage(focus, b->Level);
        const int price = *upgrade_price(d, focus);
        const double upgrade_value = 0.44 * focus_damage / double(std::max(1, price));
        const bool die_first = die_value > 0 && die_value >= upgrade_value;
        if (!die_first && d.InGameMoney >= price) {
            buy_upgrade(m, d, focus);
            return;
        }
        // Gold is saved for the upgrade, unless a monster is close: then a die now.
        if (die_value <= 0 || d.InGameMoney < d.DiceCreatePrice || (!die_first && !danger(m))) return;
        if (room) buy_die(m, d);
        else drag(*pair.from, *pair.to);  // the die follows next decision
    }

private:
    static const Monster* final_boss(const Ingame_Manager& m) {
        const Monster* boss = m.Monster_Ctr ? m.Monster_Ctr->monster(Monster_Ctr::k_final_boss_index) : nullptr;
        return boss && boss->_Use && boss->_TotalHP > 0 ? boss : nullptr;
    }

    // The element every upgrade goes to, for the whole battle: upgrades multiply, so they pay
    // most poured into one element. Once one is upgraded it stays (the final boss's re-roll
    // does not move it); before, the element whose die does the most, its reach counted:
    // wind's burst carries the total-attack ability three times, fire's splash and
    // lightning's chain hit more than one monster, ice's and poison's shots hit for less.
    static int focus_element(Data_Manager& d) {
        int best = -1, best_level = 1;
        for (int e = 0; e < k_upgrade_elements; ++e)
            if (*upgrade_level(d, e) > best_level) { best = e; best_level = *upgrade_level(d, e); }
        if (best >= 0) return best;
        best = 0;
        for (int e = 1; e < k_upgrade_elements; ++e)
            if (die_damage(e, 1) * k_reach[e] > die_damage(best, 1) * k_reach[best]) best = e;
        return best;
    }
    static constexpr std::array<double, k_upgrade_elements> k_reach = {1.3, 0.7, 1, 1.2, 1, 0.7};

    // The early-next-wave button pays gold that falls by the second: the expert takes it at
    // once when the last wave is cleared and the wizard is not hurt.
    static bool call_next_wave(Ingame_Manager& m) {
        pk::Object* next = m.Monster_Ctr->NextBttn;
        if (!showing(next) || !m.WizardPlayer || m.WizardPlayer->_Hp < 0.8f * m.WizardPlayer->_TotalHp) return false;
        for (const Monster* mo : m.Monster_Ctr->Monster_List)
            if (mo->_Use && !mo->_Death) return false;
        return click(next);
    }

    // Of the pairs of other elements, the one whose two dice add the least now: the focus's
    // dice never merge, the die they would make is most likely of another element.
    static Pair weakest_pair(const Borad_Ctr& board, int focus) {
        Pair best;
        for (const Board* a : board.Borad_List) {
            if (a->Skill_Element == focus) continue;
            const Board* b = twin_of(board, *a);
            if (!b) continue;
            const double value = die_damage(a->Skill_Element, a->Level);
            if (!best.from || value < best.value) best = Pair{a, b, value};
        }
        return best;
    }

    float m_boss_from = -1, m_wizard_from = 0;
};
}  // namespace

std::unique_ptr<SimBot> make_sim_bot(std::string_view name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "greedy" || name == "casual") return std::make_unique<CasualBot>();
    if (name == "steady") return std::make_unique<SteadyBot>();
    if (name == "expert") return std::make_unique<ExpertBot>();
    return nullptr;
}

void WaveLog::observe(const Ingame_Manager& m) {
    const Data_Manager* d = Data_Manager::_Inst;
    if (!d || !m.WizardPlayer || !m.Monster_Ctr) return;
    const int wave = d->Wave_Level - 1;  // the wave under way; 0 before the first
    if (wave < 1) return;
    if (m_waves.empty() || m_waves.back().wave != wave) m_waves.push_back(Wave{wave});
    Wave& w = m_waves.back();
    const float hp = std::max(0.f, m.WizardPlayer->_Hp);
    if (m_hp >= 0 && hp < m_hp) w.hp_lost += double(m_hp - hp);
    m_hp = hp;
    w.hp_left = hp;
    // A monster taken into use has spawned; one alive last frame and now dead or gone with
    // no hit points left was killed (a bomb that hit the wizard leaves with hit points).
    const std::vector<Monster*>& list = m.Monster_Ctr->Monster_List;
    m_in_use.resize(list.size(), false);
    m_alive.resize(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const Monster& mo = *list[i];
        const bool alive = mo._Use && !mo._Death;
        if (mo._Use && !m_in_use[i]) ++w.spawned;
        if (m_alive[i] && !alive && mo._Hp <= 0) ++w.killed;
        m_in_use[i] = mo._Use;
        m_alive[i] = alive;
    }
    w.dice.fill(0);
    if (m.Board_Ctr)
        for (const Board* b : m.Board_Ctr->Borad_List)
            if (b->Use && !b->is_base()) ++w.dice[size_t(std::clamp(b->Level, 1, int(w.dice.size())) - 1)];
    w.gold = d->InGameMoney;
}

double WaveLog::hp_lost_before(int wave) const {
    double lost = 0;
    for (const Wave& w : m_waves)
        if (w.wave < wave) lost += w.hp_lost;
    return lost;
}

}  // namespace scenes

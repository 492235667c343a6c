#include "sim/sim_bots.h"

#include <climits>
#include <cmath>
#include <optional>

#include "attacks/element_values.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "battle/ingame_manager.h"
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

class GreedyBot final : public SimBot {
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
        if (take_continue(m, *d)) return;
        // Any other pop-up or a stopped clock (magic circles, the ultimate's intro): wait.
        for (const pk::Object* pop : {m.Continue_Pop, m.Win_Pop, m.Lose_Pop, m.Pause_Pop, m.TimeAttResult_Pop})
            if (showing(pop)) return;
        if (rt.time_scale() == 0) return;
        if (fire_a_skill(m)) return;
        spend(m, *d);
        start_merge(*m.Board_Ctr);
    }

private:
    struct Drag {
        pk::Vec2 from, to;
        int frame = 0;
    };

    bool take_continue(Ingame_Manager& m, const Data_Manager& d) {
        if (!showing(m.Continue_Pop) || m.Continue || !d.CheckGameDia(Ingame_Manager::k_continue_price)) return false;
        return click(m.Continue_Pop->find_in_descendants("Continue_Bttn"));
    }

    // One skill per decision, only while a monster can be aimed at: each one stops the clock
    // for its intro, and a skill fired at an empty field is wasted.
    static bool fire_a_skill(Ingame_Manager& m) {
        if (!m.StartGame || !m.Monster_Ctr || m.Monster_Ctr->FindTarget(0) < 0) return false;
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
                if (d.InGameMoney < d.DiceCreatePrice) return;
                const int bought = d.DiceCreateCount;
                if (!click(m.CreateDice ? &m.CreateDice->object() : nullptr) || d.DiceCreateCount == bought) return;
                continue;
            }
            if (best_upgrade < 0 || d.InGameMoney < *upgrade_price(d, best_upgrade)) return;
            UI_Ingame* hud = m.UI_InGame ? m.UI_InGame->get<UI_Ingame>() : nullptr;
            const int before = *upgrade_price(d, best_upgrade);
            if (!hud || !click(&hud->Upgrade[size_t(best_upgrade)]->object()) || *upgrade_price(d, best_upgrade) == before) return;
        }
    }

    static void buy_dice(Ingame_Manager& m, const Data_Manager& d) {
        const Borad_Ctr& board = *m.Board_Ctr;
        // Each press is one purchase at the then current price; stop as soon as one is refused.
        for (int i = 0; i < Borad_Ctr::k_slots; ++i) {
            if (board.Available_List.empty() || d.InGameMoney < d.DiceCreatePrice) return;
            const int bought = d.DiceCreateCount;
            if (!click(m.CreateDice ? &m.CreateDice->object() : nullptr) || d.DiceCreateCount == bought) return;
        }
    }

    // Drags a die of the lowest level that has a twin onto that twin. Two top-level dice are
    // never merged: the die they would make has no shot.
    void start_merge(const Borad_Ctr& board) {
        const Board* best_from = nullptr;
        const Board* best_to = nullptr;
        for (const Board* a : board.Borad_List) {
            // The dragged die must be free; its twin may be locked.
            if (!settled(*a) || a->Lock || a->Level >= Skill_Ctr::k_levels) continue;
            if (best_from && a->Level >= best_from->Level) continue;
            for (const Board* b : board.Borad_List) {
                if (b == a || !settled(*b) || b->Level != a->Level || b->Skill_Element != a->Skill_Element) continue;
                best_from = a;
                best_to = b;
                break;
            }
        }
        if (!best_from) return;
        m_drag = Drag{pk::world_to_canvas(best_from->object().world_position()),
                      pk::world_to_canvas(best_to->object().world_position())};
    }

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

    // The cheapest affordable upgrade below `below`; a tie goes to the element with more
    // levels on the board, then to the lower element.
    static void buy_upgrade(Ingame_Manager& m, Data_Manager& d, int below) {
        UI_Ingame* hud = m.UI_InGame ? m.UI_InGame->get<UI_Ingame>() : nullptr;
        if (!hud) return;
        int on_board[k_upgrade_elements] = {};
        for (const Board* b : m.Board_Ctr->Borad_List)
            if (b->Use && !b->is_base()) on_board[b->Skill_Element] += b->Level;
        int best = -1, best_price = below;
        for (int i = 0; i < k_upgrade_elements; ++i) {
            const int price = *upgrade_price(d, i);
            pk::Button* button = hud->Upgrade[size_t(i)];
            if (!button || !button->interactable || d.InGameMoney < price) continue;
            if (price < best_price || (price == best_price && on_board[i] > on_board[best])) {
                best = i;
                best_price = price;
            }
        }
        if (best >= 0) click(&hud->Upgrade[size_t(best)]->object());
    }

    std::optional<Drag> m_drag;
    double m_next_decision = 0;
};

}  // namespace

std::unique_ptr<SimBot> make_sim_bot(std::string_view name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    return nullptr;
}

}  // namespace scenes

#include "demo/battle_demo.h"
#include "scenes/game_record.h"

#include <string>

#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/wizard_player.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/battle_screens.h"

namespace scenes {
namespace {

enum class Stage { none, boss, pause, continue_offer, win, lose, bonus_result, busy, meteor, ice_age, hit, drag, locked, crowd_next };
enum class DemoBoard { none, late, early, twins };

// Persistent, so it outlives the screen load; acts once, a few seconds into the battle.
class BattleDemo : public pk::Component {
public:
    Stage stage = Stage::none;
    double at = 6;
    int wave = 0;        // the wave the battle starts at (0: the first)
    DemoBoard board = DemoBoard::none;
    double skill_at = 0; // Meteor or Ice Age, real seconds after the start (0: none)
    bool crowd = false;  // monsters put straight onto the field at `at`

    void update() override {
        Ingame_Manager* m = Ingame_Manager::_Inst;
        Data_Manager* d = Data_Manager::_Inst;
        if (!m || !d) return;
        const double now = rt().time().unscaled_time;
        if (wave > 0 && !m_wave_set) {  // before the first wave starts
            m_wave_set = true;
            d->Wave_Level = wave;
        }
        keep_alive(*m);
        if (skill_at > 0 && now >= skill_at) {
            skill_at = 0;
            if (stage == Stage::meteor) m->StartMeteoSkill();
            else m->StartIceAgeSkill();
        }
        if (m_drag_due && now >= at + 0.6) {
            m_drag_due = false;
            lift_a_die(*m);
        }
        if (m_done || now < at) return;
        m_done = true;
        fill_board(*m, board);
        if (crowd) place_crowd(*m, d->SelectWorld);
        switch (stage) {
            case Stage::boss:
                if (Monster* boss = m->Monster_Ctr ? m->Monster_Ctr->monster(Monster_Ctr::k_final_boss_index) : nullptr) {
                    boss->object().set_active(true);
                    boss->SetMonsterStat(d->SelectWorld);
                    boss->Monster_UseStart({0, 7, 0});
                }
                break;
            case Stage::pause: m->Pause_Pop_On(); break;
            case Stage::continue_offer:
                m_mortal = true;
                if (m->WizardPlayer) m->WizardPlayer->GetDamage(m->WizardPlayer->_Hp + 1);
                break;
            case Stage::win:
                d->WaveGetGold = 1250;
                d->WaveGetDia = 5;
                m->Win_Pop_On();
                break;
            case Stage::lose:
                d->WaveGetGold = 320;
                d->WaveGetDia = 1;
                d->Wave_Level = 13;
                m->Lose_Pop_On();
                break;
            case Stage::bonus_result:
                m->TimeAtt_Damage = 12345.6f;
                m->TimeAttResult_Pop_On();
                break;
            case Stage::hit:
                if (m->WizardPlayer) m->WizardPlayer->GetDamage(37);
                break;
            case Stage::drag: m_drag_due = true; break;
            case Stage::locked:  // a tap on the locked Meteor button
                if (pk::Object* meteor = rt().find("FireSkill"))
                    if (auto* button = meteor->get<pk::Button>()) button->click();
                break;
            case Stage::crowd_next:  // NEXT pressed with a dozen monsters on the field
                if (m->Monster_Ctr) m->Monster_Ctr->NextBttnOn();
                if (pk::Object* next = rt().find("NextBttn"))
                    if (auto* button = next->get<pk::Button>()) button->click();
                break;
            case Stage::busy:
            case Stage::meteor:
            case Stage::ice_age:
            case Stage::none: break;
        }
    }

private:
    // The stage stays up however long the run goes: the wizard is healed before it could fall.
    void keep_alive(Ingame_Manager& m) {
        WizardPlayer* w = m.WizardPlayer;
        if (m_mortal || !w || w->_Death || w->_Hp > w->_TotalHp * 0.3f) return;
        w->_Hp = w->_TotalHp;
        w->SetUpdate_HPGage();
    }

    // Late: dice of every element and of many levels, as a board late in a battle looks.
    // Early: one row of level-1 dice, half of them land, so a crowd gets down a field of mines. Twins: rows of levels 1, 2, 3 whose
    // elements repeat every third slot, so each die has partners to merge with.
    static void fill_board(Ingame_Manager& m, DemoBoard kind) {
        if (!m.Board_Ctr || kind == DemoBoard::none) return;
        for (int idx = 0; idx < Borad_Ctr::k_slots; ++idx) {
            Board* b = m.Board_Ctr->slot(idx);
            if (!b) continue;
            if (kind == DemoBoard::late && idx % 8 != 5) b->set_die(static_cast<SKILL_ELEMENT>(idx % 6), 1 + (idx * 5) % 8);
            if (kind == DemoBoard::early && idx / 7 == 1) b->set_die(static_cast<SKILL_ELEMENT>(idx % 2 ? SKILL_LAND : idx % 6), 1);
            if (kind == DemoBoard::twins) b->set_die(static_cast<SKILL_ELEMENT>(idx % 3 * 2 + idx / 7 % 2), 1 + idx / 7);
        }
        m.Board_Ctr->CheckAvailable_Skill();
    }

    // A dozen monsters of every walking kind spread over the field, in play as if they had walked in.
    static void place_crowd(Ingame_Manager& m, int world) {
        if (!m.Monster_Ctr) return;
        for (int i = 0; i < 12; ++i) {
            const int kind = i % 4 == 3 ? 4 : i % 4;  // normal, slow, fast, group
            Monster* monster = m.Monster_Ctr->monster(Monster_Ctr::k_per_kind * kind + 10 + i / 4);
            if (!monster || monster->_Use) continue;
            monster->object().set_active(true);
            monster->SetMonsterStat(world);
            monster->Monster_UseStart({-3.6f + 0.65f * float(i), 3.2f + float((i * 5) % 4) * 1.2f, 0});
            monster->_InScreen = true;
        }
    }

    // Picks up a die that has merge partners and holds it over the first of them, as a finger would.
    static void lift_a_die(Ingame_Manager& m) {
        if (!m.Board_Ctr) return;
        for (int idx = 0; idx < Borad_Ctr::k_slots; ++idx) {
            Board* b = m.Board_Ctr->slot(idx);
            if (!b || !b->Use || b->is_base() || !b->object().active_in_hierarchy()) continue;
            for (int other = 0; other < Borad_Ctr::k_slots; ++other) {
                Board* o = m.Board_Ctr->slot(other);
                if (!o || other == idx || !o->Use || !o->object().active_in_hierarchy() ||
                    !m.Board_Ctr->CombineCheck(other, b->Level, b->Skill_Element))
                    continue;
                const pk::Vec3 at = b->object().world_position();
                b->on_pointer_down({{}, at});
                b->on_drag({{}, o->object().world_position() + pk::Vec3{0.2f, 0.15f, 0}});
                return;
            }
        }
    }

    bool m_wave_set = false;
    bool m_drag_due = false;
    bool m_mortal = false;
    bool m_done = false;
};

struct DemoEntry {
    std::string_view name;
    int screen;
    Stage stage;
    double at = 6;  // real seconds into the battle
};

// The skill stages start early so that their skill is on screen by frame 400.
constexpr DemoEntry k_demo_entries[] = {
    {"battle", 2, Stage::none},
    {"battle-boss", 2, Stage::boss, 4},
    {"battle-pause", 2, Stage::pause},
    {"battle-pause-banner", 2, Stage::pause, 3.4},  // paused while "WAVE 1" shows
    {"battle-continue", 2, Stage::continue_offer},
    {"battle-win", 2, Stage::win},
    {"battle-lose", 2, Stage::lose},
    {"battle-bonus", k_bonus_screen, Stage::none},
    {"battle-bonus-result", k_bonus_screen, Stage::bonus_result},
    {"battle-tutorial", k_tutorial_screen, Stage::none},
    {"battle-busy", 2, Stage::busy},
    {"battle-meteor", 2, Stage::meteor, 3},
    {"battle-iceage", 2, Stage::ice_age, 3},
    {"battle-hit", 2, Stage::hit},
    {"battle-drag", 2, Stage::drag},
    {"battle-locked", 2, Stage::locked},
    {"battle-crowd-next", 2, Stage::crowd_next},
};

}  // namespace

std::vector<std::string_view> battle_demo_names() {
    std::vector<std::string_view> names;
    for (const DemoEntry& e : k_demo_entries) names.push_back(e.name);
    return names;
}

int prepare_battle_demo(pk::Runtime& rt, std::string_view name) {
    const DemoEntry* entry = nullptr;
    for (const DemoEntry& e : k_demo_entries)
        if (e.name == name) entry = &e;
    if (!entry) return -1;

    add_record(rt);
    rt.wake_pending();
    rt.tick(1.f / 60.f);  // the record's first frame
    if (Data_Manager* d = Data_Manager::_Inst) {
        d->SelectWorld = 1;
        d->Tutorial_Use = entry->screen != k_tutorial_screen;
    }
    DataSaver::BonusStage = entry->screen == k_bonus_screen;
    pk::Object& driver = rt.create("BattleDemo");
    driver.persistent = true;
    driver.add<BattleDemo>([&](BattleDemo& b) {
        b.stage = entry->stage;
        b.at = entry->at;
        switch (entry->stage) {
            case Stage::busy:  // wave 20: a crowd, and land mines laid by the board's land dice
                b.wave = 20;
                b.at = 3.5;
                b.board = DemoBoard::early;
                break;
            case Stage::meteor:
                b.board = DemoBoard::late;
                b.skill_at = entry->at + 2.5;
                break;
            case Stage::ice_age:  // a crowd on the field, frozen about frame 450
                b.wave = 12;
                b.crowd = true;
                b.skill_at = entry->at + 2.5;
                break;
            case Stage::hit: b.board = DemoBoard::late; break;
            case Stage::drag: b.board = DemoBoard::twins; break;
            case Stage::crowd_next:
                b.wave = 8;
                b.crowd = true;
                break;
            default: break;
        }
    });
    rt.wake_pending();
    return entry->screen;
}

}  // namespace scenes

/*
 * Puts a battle into a chosen state by name, such as a boss fight or an open pop-up.
 * prepare_battle_demo looks the name up in the table, builds the record, sets the globals that
 * select the kind of battle, and leaves a driver object behind; the caller then loads the screen
 * whose number it returns. The driver waits until the battle controller exists and the entry's
 * time has come, then performs its stage.
 */
#include "scenes/game_record.h"
#include "scenes/battle_demo.h"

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
#include "scenes/battle_screens.h"

namespace scenes {
namespace {

enum class Stage { none, boss, pause, continue_offer, win, lose, bonus_result, busy, meteor, ice_age };

// Persistent, so it outlives the screen load; acts once, a few seconds into the battle.
class BattleDemo : public pk::Component {
public:
    Stage stage = Stage::none;
    double at = 6;

    void update() override {
        Ingame_Manager* m = Ingame_Manager::_Inst;
        Data_Manager* d = Data_Manager::_Inst;
        // Runs on a later frame than the board fill, which sets m_skill_due at the end of this
        // method. With at = 3 the board fills at 3 seconds and the skill starts at 5.5. Only
        // meteor and ice_age set the flag, so the else means Ice Age.
        if (m_skill_due && m && rt().time().unscaled_time >= at + 2.5) {
            m_skill_due = false;
            if (stage == Stage::meteor) m->StartMeteoSkill();
            else m->StartIceAgeSkill();
        }
        if (m_done || !m || !d || rt().time().unscaled_time < at) return;
        // Set before acting, so a stage that finds no monster or wizard is not tried again.
        m_done = true;
        if (m->WizardPlayer) {  // the stage stays up however long the run goes
            d->PlayerTotal_HP = 1000000;
            m->WizardPlayer->_Hp = 900000;
        }
        switch (stage) {
            case Stage::boss:
                if (Monster* boss = m->Monster_Ctr ? m->Monster_Ctr->monster(Monster_Ctr::k_final_boss_index) : nullptr) {
                    boss->object().set_active(true);
                    boss->SetMonsterStat(d->SelectWorld);
                    // Height 7 lies between the start line at 9.5 and the dead line at 0.8, so the
                    // boss begins inside the field.
                    boss->Monster_UseStart({0, 7, 0});
                }
                break;
            case Stage::pause: m->Pause_Pop_On(); break;
            case Stage::continue_offer:
                // One point more than the wizard has: 900001 after the raise above, enough to use
                // up all hit points.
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
            case Stage::busy:
            case Stage::meteor:
            case Stage::ice_age:
                fill_board(*m);
                m_skill_due = stage != Stage::busy;
                break;
            case Stage::none: break;
        }
    }

private:
    // Dice of every element and of many levels, as a board late in a battle looks.
    static void fill_board(Ingame_Manager& m) {
        if (!m.Board_Ctr) return;
        // Slots 5, 13, 21 and so on keep what they hold. Levels run 1, 6, 3, 8, 5, then 7, 4 over
        // each eight slots; level 2 would fall on the skipped one.
        for (int idx = 0; idx < Borad_Ctr::k_slots; ++idx)
            if (Board* b = m.Board_Ctr->slot(idx); b && idx % 8 != 5)
                b->set_die(static_cast<SKILL_ELEMENT>(idx % 6), 1 + (idx * 5) % 8);
        m.Board_Ctr->CheckAvailable_Skill();
    }

    bool m_skill_due = false;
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
    // Leaves before anything is created, so an unknown name changes nothing.
    if (!entry) return -1;

    add_record(rt);
    rt.wake_pending();
    // The globals below are written after this frame, so it cannot overwrite them.
    rt.tick(1.f / 60.f);  // the record's first frame
    if (Data_Manager* d = Data_Manager::_Inst) {
        d->SelectWorld = 1;
        d->Tutorial_Use = entry->screen != k_tutorial_screen;
    }
    // Assigned for each entry, false included, so an earlier bonus run does not carry over.
    DataSaver::BonusStage = entry->screen == k_bonus_screen;
    pk::Object& driver = rt.create("BattleDemo");
    driver.persistent = true;
    driver.add<BattleDemo>([&](BattleDemo& b) {
        b.stage = entry->stage;
        b.at = entry->at;
    });
    rt.wake_pending();
    return entry->screen;
}

}  // namespace scenes

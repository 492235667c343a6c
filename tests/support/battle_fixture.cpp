/*
 * Builds a battle screen in a headless runtime and gives tests handles to bend it. The constructor
 * resets the run flags, sets the ones this battle needs, lets the record live through one frame,
 * fills it in and only then boots the screen. The setters write straight into the record's tables
 * or the live wizard, so they count from the next read on.
 */
#include "scenes/game_record.h"
#include "support/battle_fixture.h"

#include <algorithm>

#include "audio/sound_managers.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "scenes/battle_screens.h"
#include "support/sound_plays.h"

namespace pk_test {

BattleFixture::BattleFixture(int screen, int world, bool hard, bool bonus) : m_world(world) {
    scenes::reset_run_flags();
    DataSaver::BonusStage = bonus;
    // Set after the reset, so the reset can't undo it, and before the boot. Tutorial_Use below
    // takes the opposite value: true for any screen but the tutorial.
    DataSaver::Tutorial = screen == scenes::k_tutorial_screen;
    m_rt = std::make_unique<pk::Runtime>();
    scenes::register_battle_screens(*m_rt);
    // The record as the main screen leaves it: created, then its first frame.
    scenes::add_record(*m_rt);
    m_rt->wake_pending();
    m_rt->step(k_step);
    record().SelectWorld = world;
    record().HardMode = hard;
    record().Tutorial_Use = screen != scenes::k_tutorial_screen;
    m_rt->boot(screen);
}

// The factories build their result in place, so this runs once per battle; a moved-from fixture
// would run it too.
BattleFixture::~BattleFixture() { scenes::reset_run_flags(); }

BattleFixture BattleFixture::world(int w, bool hard) {
    return BattleFixture(world_screen(w), w, hard, false);
}

BattleFixture BattleFixture::bonus_stage() { return BattleFixture(scenes::k_bonus_screen, 1, false, true); }

BattleFixture BattleFixture::tutorial() { return BattleFixture(scenes::k_tutorial_screen, 1, false, false); }

BattleFixture& BattleFixture::with_diamonds(int n) {
    record().GameDia = n;
    return *this;
}

void BattleFixture::script(std::initializer_list<double> values) {
    m_rt->set_random(std::make_unique<pk::ScriptedRandom>(values));
}

void BattleFixture::set_wave_row(int row, int total, int normal, int fast, int slow, int bomb, int group, int gold,
                                 int dia) {
    // The record hands out a const table, and the cast edits it in place. The row must already
    // exist, and columns not named here keep their values.
    Table* table = const_cast<Table*>(record().wave_table(m_world));
    TableRow& r = (*table)[size_t(row)];
    r["Total"] = total;
    r["Normal"] = normal;
    r["Fast"] = fast;
    r["Slow"] = slow;
    r["Bomb"] = bomb;
    r["Group"] = group;
    r["WaveGold"] = gold;
    r["WaveDia"] = dia;
}

void BattleFixture::set_stat_row(int kind, int row, int hp, int att, float speed) {
    Table* table = const_cast<Table*>(record().stat_table(m_world, kind));
    TableRow& r = (*table)[size_t(row)];
    r["HP"] = hp;
    r["Att"] = att;
    r["Speed"] = speed;
}

void BattleFixture::invulnerable_wizard() {
    record().PlayerTotal_HP = 1000000000;
    record().Ability_4_TotalHp = 1e9f;
    wizard()._Hp = wizard()._TotalHp = 1e9f;
}

void BattleFixture::start_first_wave() {
    // Gives up after 5 simulated seconds without reporting it, so a wave that never starts shows
    // only in the caller's checks.
    run_until([this] { return record().Wave_Level > 1; }, 5);
}

bool BattleFixture::visible(std::string_view name) const {
    pk::Object* o = m_rt->find(name);
    return o && o->active_in_hierarchy();
}

int BattleFixture::plays(std::string_view cue_name) const { return cue_plays(*m_rt, cue_name); }

Monster& BattleFixture::spawn_at(int pool_index, pk::Vec3 at) {
    Monster& m = *spawner().monster(pool_index);
    m.object().set_active(true);
    // Wave_Level is one ahead of the running wave: 2 gives level 1, and 1, before any wave, is
    // also held at 1.
    m._Level = std::max(1, record().Wave_Level - 1);
    m.SetMonsterStat(m_world);
    m.Monster_UseStart(at);
    return m;
}

}  // namespace pk_test

// The monster tables and the wave bookkeeping of the game state record.
#include <algorithm>
#include <string>

#include "data/data_manager.h"
#include "data/monster_tables.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

using pk::tables::int_at;

// The record's table fields in k_table_names order.
constexpr std::array<Table Data_Manager::*, pk::tables::k_table_count> k_table_fields = {
    &Data_Manager::Wr1_MonsterType_Data, &Data_Manager::Wr1_NormalMonster_Data, &Data_Manager::Wr1_SlowMonster_Data,
    &Data_Manager::Wr1_FastMonster_Data, &Data_Manager::Wr1_BombMonster_Data,   &Data_Manager::Wr1_GroupMonster_Data,
    &Data_Manager::Wr2_MonsterType_Data, &Data_Manager::Wr2_NormalMonster_Data, &Data_Manager::Wr2_SlowMonster_Data,
    &Data_Manager::Wr2_FastMonster_Data, &Data_Manager::Wr2_BombMonster_Data,   &Data_Manager::Wr2_GroupMonster_Data,
    &Data_Manager::Wr3_MonsterType_Data, &Data_Manager::Wr3_NormalMonster_Data, &Data_Manager::Wr3_SlowMonster_Data,
    &Data_Manager::Wr3_FastMonster_Data, &Data_Manager::Wr3_BombMonster_Data,   &Data_Manager::Wr3_GroupMonster_Data,
    &Data_Manager::Wr4_MonsterType_Data, &Data_Manager::Wr4_NormalMonster_Data, &Data_Manager::Wr4_SlowMonster_Data,
    &Data_Manager::Wr4_FastMonster_Data, &Data_Manager::Wr4_BombMonster_Data,   &Data_Manager::Wr4_GroupMonster_Data,
};

// Worlds count from 1. For a number outside the range, wave_table and stat_table return null, and
// their callers treat that as a world without tables.
bool is_world(int world) { return world >= 1 && world <= pk::tables::k_world_count; }

}  // namespace

Table Data_Manager::Read(const std::string& file) { return Read(file, pk::asset_dir() / "tables"); }

// A file that yields no text becomes an empty table, so later lookups find no rows in it instead
// of failing here.
Table Data_Manager::Read(const std::string& file, const std::filesystem::path& dir) {
    std::optional<std::string> text = pk::tables::load_table_text(dir, file);
    return text ? pk::tables::read_text(*text) : Table{};
}

// Names and fields are paired by index alone, so k_table_names and k_table_fields must keep the
// same order; a swap in one list would load a table into the wrong field. A reload replaces the
// tables, so row references taken earlier must not be kept across it.
void Data_Manager::ReadMonsterType() {
    const std::filesystem::path dir = tables_folder();
    for (int i = 0; i < pk::tables::k_table_count; ++i)
        this->*k_table_fields[i] = Read(std::string(pk::tables::k_table_names[i]), dir);
}

const Table* Data_Manager::wave_table(int world) const {
    return is_world(world) ? &(this->*k_table_fields[pk::tables::wave_table_index(world)]) : nullptr;
}

const Table* Data_Manager::stat_table(int world, int idx) const {
    if (!is_world(world) || idx < 0 || idx >= pk::tables::k_stat_kinds) return nullptr;
    return &(this->*k_table_fields[pk::tables::stat_table_index(world, idx)]);
}

// A world without a table passes the check, and GetLevelData then skips the row part for it.
bool Data_Manager::CheckWaveLevel(int level, int world) const {
    const Table* table = wave_table(world);
    if (!table) return true;
    // The size is cast before the subtraction so that an empty table gives -1, not a huge unsigned
    // number. With 50 rows the last index is 49: level 49 passes and level 50 does not.
    return static_cast<int>(table->size()) - 1 >= level;
}

int Data_Manager::wave_boss(int level, int world) const {
    const Table* table = wave_table(world);
    if (!table || level < 0 || level >= static_cast<int>(table->size())) return 0;
    const TableRow& row = (*table)[level];
    // Group is tested first, so a row with the marker in both columns reports 2, not 1.
    if (int_at(row, "Group").value_or(0) == pk::tables::k_boss_marker) return 2;
    return int_at(row, "Normal").value_or(0) == pk::tables::k_boss_marker ? 1 : 0;
}

// Fills the slot in CurrentWaveIdx, so SetCurrentWaveIdx has to claim one beforehand.
void Data_Manager::GetLevelData(int level, int world) {
    const int cur = CurrentWaveIdx;
    if (const Table* table = wave_table(world)) {
        // Callers check the row with CheckWaveLevel first; a row that is not there changes nothing.
        if (level < 0 || level >= static_cast<int>(table->size())) {
            pk::log_line("GetLevelData: world " + std::to_string(world) + " has no wave row " + std::to_string(level));
            return;
        }
        const TableRow& row = (*table)[level];
        auto value = [&](std::string_view column) { return int_at(row, column).value_or(0); };
        CreateCount[cur] = value("Total");
        // Without a battle or spawner only the hand-over is skipped; the monster count and the
        // rewards are still set.
        if (SpawnerHooks* spawner = battle ? battle->spawner() : nullptr) {
            WaveRow wave;
            wave.Total = value("Total");
            wave.Normal = value("Normal");
            wave.Fast = value("Fast");
            wave.Slow = value("Slow");
            wave.Bomb = value("Bomb");
            wave.Group = value("Group");
            // The marker stays in wave.Normal or wave.Group as read, so the flags tell a boss
            // marker from a real count. Unlike wave_boss, both can be set at once.
            wave.MidBoss = wave.Normal == pk::tables::k_boss_marker;
            wave.FinalBoss = wave.Group == pk::tables::k_boss_marker;
            spawner->SetWaveRow(cur, wave);
        }
        WaveGetGold = value("WaveGold");
        WaveGetDia = value("WaveDia");
    }
    // Adds to the running total: slots of 20 and 30 monsters bring it up by 50. A world without a
    // table adds the count its slot already holds.
    TotalWaveCount += CreateCount[cur];
}

std::optional<MonsterStatRow> Data_Manager::monster_stats(int idx, int level, int world) const {
    const Table* table = stat_table(world, idx);
    if (!table || level < 0 || level >= static_cast<int>(table->size())) return std::nullopt;
    const TableRow& row = (*table)[level];
    auto hp = int_at(row, "HP");
    auto att = int_at(row, "Att");
    auto speed = pk::tables::float_at(row, "Speed");
    // A missing cell voids the whole row here, whereas GetLevelData reads a missing wave column as
    // 0.
    if (!hp || !att || !speed) return std::nullopt;
    return MonsterStatRow{*hp, *att, *speed};
}

// Returns the field's address so that WaveLevel_Up can raise the record in place; null means the
// world keeps no best wave.
int* Data_Manager::best_wave(int world, bool hard) {
    switch (world) {
        case 1: return hard ? &Hard_World_1_Best : &World_1_Best;
        case 2: return hard ? &Hard_World_2_Best : &World_2_Best;
        case 3: return hard ? &Hard_World_3_Best : &World_3_Best;
        case 4: return hard ? &Hard_World_4_Best : &World_4_Best;
        default: return nullptr;
    }
}

void Data_Manager::WaveLevel_Up() {
    Wave_Level += 1;
    if (auto* b = battle.get()) b->SetWaveText();
    // The level has already been raised, so the wave recorded is the one just left: going from 7
    // to 8 stores 7, unless the best is higher.
    int* best = best_wave(SelectWorld, HardMode);
    if (!best) return;
    *best = std::max(*best, Wave_Level - 1);
    SaveBestWave();
}

// True only when every slot is taken; ContinueWave always ends up equal to the result.
bool Data_Manager::CheckWaveIdx() {
    ContinueWave = false;
    if (std::find(UseWaveLevel.begin(), UseWaveLevel.end(), false) == UseWaveLevel.end()) return false;
    ContinueWave = true;
    return true;
}

// Claims the lowest free slot: with slots 0 and 1 taken, the index becomes 2. When all are taken,
// CurrentWaveIdx keeps its old value, which CheckWaveIdx can tell beforehand.
void Data_Manager::SetCurrentWaveIdx() {
    auto free = std::find(UseWaveLevel.begin(), UseWaveLevel.end(), false);
    if (free == UseWaveLevel.end()) return;
    *free = true;
    CurrentWaveIdx = static_cast<int>(free - UseWaveLevel.begin());
}

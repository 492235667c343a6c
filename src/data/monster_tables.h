#pragma once
// The 24 monster tables: names, order and columns. Four worlds, each a wave table followed by
// five stat tables in stat-kind order (normal, slow, fast, bomb, group).
#include <array>
#include <string_view>

namespace pk::tables {

constexpr int k_world_count = 4;
constexpr int k_stat_kinds = 5;          // 0 normal, 1 slow, 2 fast, 3 bomb, 4 group
constexpr int k_tables_per_world = 1 + k_stat_kinds;
constexpr int k_table_count = k_world_count * k_tables_per_world;

// In reading order: world by world, wave table first.
constexpr std::array<std::string_view, k_table_count> k_table_names = {
    "Wr1_MonsterType Count", "Wr1_NormalMonsterStat", "Wr1_SlowMonsterStat",
    "Wr1_FastMonsterStat",   "Wr1_BombMonsterStat",   "Wr1_GroupMonsterStat",
    "Wr2_MonsterType Count", "Wr2_NormalMonsterStat", "Wr2_SlowMonsterStat",
    "Wr2_FastMonsterStat",   "Wr2_BombMonsterStat",   "Wr2_GroupMonsterStat",
    "Wr3_MonsterType Count", "Wr3_NormalMonsterStat", "Wr3_SlowMonsterStat",
    "Wr3_FastMonsterStat",   "Wr3_BombMonsterStat",   "Wr3_GroupMonsterStat",
    "Wr4_MonsterType Count", "Wr4_NormalMonsterStat", "Wr4_SlowMonsterStat",
    "Wr4_FastMonsterStat",   "Wr4_BombMonsterStat",   "Wr4_GroupMonsterStat",
};

// Index into k_table_names; world 1..4, kind 0..4.
constexpr int wave_table_index(int world) { return (world - 1) * k_tables_per_world; }
constexpr int stat_table_index(int world, int kind) { return wave_table_index(world) + 1 + kind; }
constexpr bool is_wave_table(int index) { return index % k_tables_per_world == 0; }

// Wave table columns, all integers.
constexpr std::array<std::string_view, 8> k_wave_columns = {
    "Total", "Normal", "Fast", "Slow", "Bomb", "Group", "WaveGold", "WaveDia",
};
// Boss markers of a wave row.
constexpr int k_boss_marker = -1;  // "Normal" = -1: mid boss; "Group" = -1: final boss

// Stat table columns: "HP" and "Att" integers, "Speed" a real.
constexpr std::array<std::string_view, 2> k_stat_int_columns = {"HP", "Att"};
constexpr std::string_view k_stat_real_column = "Speed";

}  // namespace pk::tables

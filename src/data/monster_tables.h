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

// Limits the battle puts on a wave table, so the check can refuse what would break a battle.
constexpr int k_waves_per_world = 30;  // the stage count every world shows
constexpr int k_pool_per_kind = 20;    // monsters of one kind the spawner pools (Monster_Ctr::k_per_kind)
constexpr int k_hard_reward_factor = 2;  // hard mode pays twice a wave's gold and diamonds

// Stat table columns: "HP" and "Att" integers, "Speed" a real.
constexpr int k_base_hp = 15;  // "HP" is added to this; a monster needs more than 0 in all
constexpr std::array<std::string_view, 2> k_stat_int_columns = {"HP", "Att"};
constexpr std::string_view k_stat_real_column = "Speed";
// Ranges a battle can finish in. Hard mode multiplies hit points by 9 and attack by 2.
constexpr int k_max_hp = 100'000'000;
constexpr int k_max_att = 1'000'000;
// World units a second. The window's longest frame is 0.25 s: beyond 4 the smallest monster
// would step over the barrier's trigger between two checks and walk on for ever.
constexpr float k_min_speed = 0.1f;
constexpr float k_max_speed = 4.0f;

}  // namespace pk::tables

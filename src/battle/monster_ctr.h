#pragma once
// The spawner: the monster pool of one battle screen, wave starts, timed spawns, the
// early-next-wave button and target choice.
//
// - The pool (100 regular monsters in kind blocks of 20, then the mid and final boss) is built
//   once at the battle start; waves only activate and deactivate pool entries.
// - A wave start draws the slot's kinds without replacement from cumulative thresholds; a
//   spawn that finds no free monster of its kind is skipped and retried on the next step.
// - Per-slot arrays are indexed like the record's wave slots (Data_Manager::UseWaveLevel).
#include <array>
#include <functional>
#include <vector>

#include "battle/monster_types.h"
#include "data/record_hooks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pk {
class Image;
class Object;
class Runtime;
class Text;
}  // namespace pk
class Ingame_Manager;
class Monster;

// A template builds a fresh monster tree under `parent` and returns its root.
using MonsterTemplate = std::function<pk::Object&(pk::Runtime&, pk::Object* parent)>;

class Monster_Ctr : public pk::Component, public SpawnerHooks {
public:
    static constexpr int k_wave_slots = 5;
    static constexpr int k_per_kind = 20;
    static constexpr int k_mid_boss_index = 100;
    static constexpr int k_final_boss_index = 101;

    // ---- scene data
    std::array<MonsterTemplate, 5> Pre_Monster;  // normal, slow, fast, bomb, group
    MonsterTemplate MidBoss, FinalBoss;
    pk::Object* Bonus_Monster = nullptr;
    pk::Object* Tutorial_Monster = nullptr;
    std::vector<pk::Vec3> Monster_Zone;  // at least 9; index 4 is the boss point
    pk::Object* NextBttn = nullptr;       // early-next-wave button
    pk::Image* NextTimer = nullptr;       // its fill
    pk::Text* AdditionGold = nullptr;     // its "+n" text
    // The battle controller: the spawner's and, handed over when they are pooled, every
    // monster's way to it.
    pk::Handle<Ingame_Manager> Battle;

    // ---- state
    std::vector<Monster*> Monster_List;
    int _Wolrd = 0;
    // Per wave slot: the row's counts as loaded, made cumulative at wave start.
    std::array<int, k_wave_slots> TotalCount{};
    std::array<int, k_wave_slots> NormalCount{};
    std::array<int, k_wave_slots> FastCount{};
    std::array<int, k_wave_slots> SlowCount{};
    std::array<int, k_wave_slots> BombCount{};
    std::array<int, k_wave_slots> GroupCount{};
    std::array<int, k_wave_slots> WaveCount{};
    std::array<int, k_wave_slots> Create_Count{};
    std::array<float, k_wave_slots> Create_Delay{};
    int CreateCount = 0;
    MONSTER_TYPE CreateType = Type_None;
    float RandCreate_Min = 0.5f, RandCreate_Max = 1.5f;
    // The row being started is a mid-boss ("Normal" -1) / final-boss ("Group" -1) row.
    bool MidBossCreate = false;
    bool FinalBossCreate = false;
    bool LastWave = false;
    bool BonusTime = false;
    float Timer = 0;
    int BonusGold = 0;

    Monster_Ctr();
    void awake() override;
    void update() override;

    // The record's wave row for a slot: counts as loaded, and whether it is a boss row.
    void SetWaveRow(int slot, const WaveRow& row) override;

    void CreateWorldMonster(int world);
    void StartWave(int world);
    pk::Seq CreateMonster(int idx, int world);
    void SetMonsterType(int idx);
    int FindUseMonster(int idx, MONSTER_TYPE type);
    void BossCreate();
    int FindTarget(float damage) const;
    void ChainlightningTarget(int idx, int loop, float damage);
    void NextBttnOn();
    void NextBttnOff();
    void NextWaveTime();
    void AllDemageStun(float damage);
    void AllDemage();
    bool CheckMonsterLive() const;
    void SamllKockBack();
    void BigKnockBack();
    void SetMonster();
    void Tutorial_Monster_On();
    void Tutorial_Monster_Off();
    void Initalize();

    Monster* monster(int index) const {
        return index >= 0 && index < int(Monster_List.size()) ? Monster_List[size_t(index)] : nullptr;
    }

private:
    void start_boss(int index, int world);
    bool spawn(int idx, MONSTER_TYPE type, int level, int world, pk::Vec3 at);
    void clear_slots();
    bool further_wave() const;

    std::vector<pk::SeqId> m_spawners;
    std::vector<int> m_chain;  // scratch for the chain-lightning target list
};

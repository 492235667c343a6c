#pragma once
// The game state record: saved progress and currencies, per-battle counters, the wave
// bookkeeping, the monster tables, the values derived from abilities and runes, and every
// load and save of the preference store. Other systems read and write its fields directly.
//
// - The rules are plain methods working on the bound services (prefs, clock), so they can be
//   tested without a runtime; awake()/start() only glue them to the lifecycle.
// - One live record: the newest. A fresh one is built with every load of the main screen,
//   destroys the older one and reloads everything from the store.
// - Start-up runs in two halves: on_awake() (tables, then the early loads) and
//   on_first_frame() (after the whole main screen exists, so the rune pages are there).
// - Rules split across files: data_manager.cpp (fields, currencies, die price, lifecycle),
//   data_manager_waves.cpp (tables and wave bookkeeping), data_manager_save.cpp (the store).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/record_hooks.h"
#include "data/rune_type_fwd.h"
#include "data/table_check.h"
#include "data/table_reader.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefs.h"

// One stat row of a monster kind: what a spawned monster of that wave takes.
struct MonsterStatRow {
    int HP = 0;       // added to the kind's base hit points
    int Att = 0;      // damage per attack on the wizard
    float Speed = 0;  // walking speed on screen, units per second
};

class Data_Manager : public pk::Component {
public:
    static inline Data_Manager* _Inst = nullptr;

    static constexpr int k_wave_slots = 5;
    static constexpr int k_ability_count = 12;
    static constexpr int k_package_count = 6;
    static constexpr int k_ability_max_level = 30;
    static constexpr int k_package_idx_last = 7;  // the package ladder runs 1..7; 7 offers none

    // ---- selection and progress (persistent)
    int SelectWorld = 1;
    bool HardMode = false;
    int World_1_Best = 1, World_2_Best = 1, World_3_Best = 1, World_4_Best = 1;
    int Hard_World_1_Best = 1, Hard_World_2_Best = 1, Hard_World_3_Best = 1, Hard_World_4_Best = 1;
    int World_1_MaxStage = 30, World_2_MaxStage = 30, World_3_MaxStage = 30, World_4_MaxStage = 30;
    bool WorldLock_2 = false, WorldLock_3 = false, WorldLock_4 = false;
    bool Hard_WorldLock_2 = false, Hard_WorldLock_3 = false, Hard_WorldLock_4 = false;
    bool Tutorial_Use = false;
    bool Rate_Us_Use = false;
    bool Sound = true;

    // ---- currencies
    int GameGold = 1000;     // permanent gold, never below 0
    int GameDia = 30;        // diamonds, never below 0
    int InGameMoney = 1000;  // battle gold, no floor

    // ---- battle progress (reset for every battle)
    int Wave_Level = 1;  // number of the next wave to start, from 1
    int WaveGetGold = 0, WaveGetDia = 0;
    std::array<bool, k_wave_slots> UseWaveLevel{};
    std::array<int, k_wave_slots> WaveCount{};
    std::array<int, k_wave_slots> CreateCount{};
    int CurrentWaveIdx = 0;
    int TotalWaveCount = 0;
    bool ContinueWave = false;
    int PlayerTotal_HP = 1000;
    int DiceCreatePrice = 0;  // 100 after the first pricing
    int DiceCreateCount = 0;  // dice priced so far in this battle; exponent of the price
    int InFireUpgrade_Level = 1, InIceUpgrade_Level = 1, InWindUpgrade_Level = 1;
    int InLightningUpgrade_Level = 1, InLandUpgrade_Level = 1, InPoisonUpgrade_Level = 1;
    int InFirePassive_Price = 0, InIcePassive_Price = 0, InWindPassive_Price = 0;
    int InLightningPassive_Price = 0, InLandPassive_Price = 0, InPoisonPassive_Price = 0;

    // ---- shop, boxes and timed offers (persistent)
    int Normal_Price = 2500;
    int Primium_Price = 240;
    int PrimiumKey = 0;
    int Package_Idx = 1;
    std::array<bool, k_package_count> Package_Buy{};
    bool NormalFree = true, PrimiumFree = false;
    pk::UtcTime NormalTime{}, PrimiumTime{};
    bool BonuseStage = true;
    pk::UtcTime BonusStageTime{};

    // ---- abilities (their rules compute these; defaults are the values of abilities not owned)
    std::array<bool, k_ability_count> Ability_Lock{};
    std::array<int, k_ability_count> Ability_Level{};
    int Ability_Count = 0;
    int Ability_Price = 500;
    std::array<float, k_ability_count> Ability_Rate{};
    std::array<int, k_ability_count> Ability_Weight{};
    float Ability_1_SpotDice = 0;
    float Ability_2_NextBonus = 0;
    float Ability_3_GetHp = 20;
    float Ability_4_TotalHp = 500;
    float Ability_5_Critical = 1;
    float Ability_6_TotalAtt = 0;
    float Ability_7_StartGoldBouns = 0;
    float Ability_8_KillBonus = 0;
    float Ability_9_MpSpeed = 6;
    float Ability_10_Meteo = 50;
    float Ability_11_IceAge = 1;
    float Ability_12_BarSpeed = 6.5f;

    // ---- runes
    std::vector<float> Rune_Rate = {0.005f, 0.02f, 0.07f, 0.15f};  // by grade; scene data may add entries
    float Rune_Fire_Value = 0, Rune_Ice_Value = 0, Rune_Lightning_Value = 0;
    float Rune_Wind_Value = 0, Rune_Land_Value = 0, Rune_Poison_Value = 0;
    bool Unlock_Page_2 = false;
    pk::Handle<RunePageHooks> Rune_Page_1, Rune_Page_2;
    bool RunePage_1_Complate = false, RunePage_2_Complate = false;

    // ---- special runes and their derived values
    bool Speical_MultiSpawnRune = false;
    bool Special_BuffRune = false;
    bool Special_FireRune = false;
    bool Special_LightningRune = false;
    bool Special_IceRune = false;
    bool Special_WindRune = false;
    bool Special_LandRune = false;
    bool Special_PoisonRune = false;
    bool Special_MeteoRune = false, Special_IceAgeRune = false;
    bool Special_BaseAttRune = false;
    bool Special_KnockbackRune = false;
    float BuffRune_Value = 1;
    int ChainLightning_Value = 3;
    float Stun_Time = 1;
    int WindBall_Count = 3;

    // ---- element constants: per-level attack increment of each element's shots
    int Fire_Merge_Rate = 4, Ice_Merge_Rate = 5, Wind_Merge_Rate = 2;
    int Lightning_Merge_Rate = 5, Land_Merge_Rate = 6, Poison_Merge_Rate = 4;

    // ---- the 24 monster tables
    Table Wr1_MonsterType_Data, Wr1_NormalMonster_Data, Wr1_SlowMonster_Data, Wr1_FastMonster_Data,
        Wr1_BombMonster_Data, Wr1_GroupMonster_Data;
    Table Wr2_MonsterType_Data, Wr2_NormalMonster_Data, Wr2_SlowMonster_Data, Wr2_FastMonster_Data,
        Wr2_BombMonster_Data, Wr2_GroupMonster_Data;
    Table Wr3_MonsterType_Data, Wr3_NormalMonster_Data, Wr3_SlowMonster_Data, Wr3_FastMonster_Data,
        Wr3_BombMonster_Data, Wr3_GroupMonster_Data;
    Table Wr4_MonsterType_Data, Wr4_NormalMonster_Data, Wr4_SlowMonster_Data, Wr4_FastMonster_Data,
        Wr4_BombMonster_Data, Wr4_GroupMonster_Data;

    // ---- links to the systems around the record. Handles read as empty once their screen is
    // gone: the battle controller sets `battle` when it wakes; the main screen builder sets the
    // hub, inventory and page handles and `rules` (an object that lives as long as the program).
    pk::Handle<BattleHooks> battle;
    pk::Handle<HubHooks> hub;
    pk::Handle<RuneInventoryHooks> rune_inventory;
    RecordRules* rules = nullptr;
    std::string wave_label;                // the record's own wave label text
    std::filesystem::path table_dir;       // empty: the shipped tables (asset_dir()/"tables")

    // ---- lifecycle
    void awake() override;
    void start() override;
    void on_destroy() override;

    // The store and clock the rules use; awake() binds the runtime's, tests bind their own.
    void bind(pk::Prefs& prefs, const pk::UtcClock& clock);
    // Creation steps: fields, the checked tables, LoadData, abilities and sound. Returns the
    // table faults; with any fault nothing is loaded and the start must stop.
    std::vector<pk::TableFault> on_awake();
    // First-frame steps: wave label, upgrade prices, battle gold, die price, LateLoadData,
    // box prices, rune totals.
    void on_first_frame();

    // ---- currencies, die price, per-battle reset
    bool CheckGameGold(int price) const { return GameGold >= price; }
    void SetGameGold(int price);
    bool CheckGameDia(int price) const { return GameDia >= price; }
    void SetGameDia(int price);
    void GetGameDia() { SetGameDia(WaveGetDia); }
    // What a result pays for a wave amount: doubled in hard mode, worked out in 64 bits and
    // held at the top of int, as the currencies are.
    int result_reward(int amount) const;
    bool CheckIngameGold(int money) const { return InGameMoney >= money; }
    void SetInGameMoney(int money);
    void CheckInGameMoney();
    void Init_IngameGold();
    void Init_BonusIngameGold();
    void SetDicePrice();
    void ChangeSelectMap(int idx) { SelectWorld = idx; }
    void Initalize();
    void LoadData();
    void LateLoadData();

    // ---- operations whose rules live with other systems (see RecordRules)
    void SetInPassivePrice();
    void SetRuneValue();

    // ---- abilities (data_manager_abilities.cpp)
    void Check_AbilityPrice();
    void SetAbility();
    void SetAbility_Weight();
    void LevelUpAbility(int idx);
    void AddAbilityCount();
    // ---- keys and packages (data_manager_shop.cpp)
    void SetPrimiumKey(int delta);
    void ADdPackge_Idx();
    // Moves the offer past granted packages; true when it changed (and was stored).
    bool RepairPackage_Idx();
    // The price after `count` purchases; stops at INT_MAX.
    static int ability_price(int count);
    // The derived value of ability idx at `level` (0: not owned), in single precision.
    static float ability_value(int idx, int level);
    // The record's derived value of ability idx (Ability_1_SpotDice .. Ability_12_BarSpeed).
    float derived_ability(int idx) const;

    // ---- tables and waves
    static Table Read(const std::string& file);
    static Table Read(const std::string& file, const std::filesystem::path& dir);
    void ReadMonsterType();
    bool CheckWaveLevel(int level, int world) const;
    // 0 for a plain wave row (or none), 1 for a mid-boss row, 2 for the final boss's.
    int wave_boss(int level, int world) const;
    void GetLevelData(int level, int world);
    template <class Monster>
    void GetMonsterData(int idx, int level, Monster& set, int world) const;
    void WaveLevel_Up();
    bool CheckWaveIdx();
    void SetCurrentWaveIdx();

    const Table* wave_table(int world) const;           // nullptr outside worlds 1..4
    const Table* stat_table(int world, int idx) const;  // idx 0 normal, 1 slow, 2 fast, 3 bomb, 4 group
    std::optional<MonsterStatRow> monster_stats(int idx, int level, int world) const;
    int* best_wave(int world, bool hard);               // nullptr outside worlds 1..4
    std::filesystem::path tables_folder() const;

    // ---- the save store
    void SaveGameMoney();
    void SavePackage_Buy(int idx);
    void SaveSeletWorld();
    void SaveHardMode();
    void SaveBestWave();
    void SaveWorldLock();
    void SaveSound();
    void SaveTutorial();
    void SaveRateUs();
    void Save_Page2_lock();
    void SavePrimiumKey();
    void SavePackage_Idx();
    void SaveNormalFree();
    void SavePrimiumFree();
    void SaveBonusStage();
    void SaveNormal_Time();
    void SavePrimium_Time();
    void SaveBonusStageTime();
    void SaveAbility();
    void SaveAbilityPrice();
    void SaveRuneList();
    void SaveRunePage_1();
    void SaveRunePage_2();

    void LoadGameMoney();
    void LoadSelectWorld();
    void LoadHardMode();
    void LoadBestWave();
    void LoadWorldLock();
    void LoadSound();
    void LoadTutorial();
    void LoadRateUs();
    void Load_Page2_lock();
    void LoadPrimiumKey();
    void LoadPackage_Idx();
    void LoadPackageBuy();
    void LoadNormalFree();
    void LoadPrimiumFree();
    void LoadBonusStage();
    void LoadNormalTime();
    void LoadPrimiumTime();
    void LoadBonusStageTime();
    void LoadAbility();
    void LoadAbilityPrice();
    void LoadRuneList();
    void LoadRunePage_1();
    void LoadRunePage_2();

    // A rune won where the inventory is not loaded (the bonus stage): stored after the list, which
    // the inventory sorts when it loads it; with the inventory loaded, the inventory adds it.
    void StoreWonRune(Rune_Type type);
    void DeleteRune_List();
    void DeleteAllData();
    // The stored slots of a rune page ("Page_1_" / "Page_2_"), END for a slot with nothing valid
    // stored: the page values of a screen without page views come from here.
    std::vector<int> StoredRunePage(const char* prefix, int slot_count) const;

    // The current UTC time of the bound clock (free boxes, bonus stage).
    pk::UtcTime now() const;

    // Groups the saves made while it lives into one transaction of the store, so a kill in the
    // middle keeps all of them or none: `auto batch = record.save_batch();`. The record's own
    // saves of several keys batch themselves; callers batch what belongs together beyond that
    // (a result's gold and diamonds, the inventory's delete and rewrite of the rune list).
    pk::PrefsBatch save_batch() { return pk::PrefsBatch(prefs()); }

private:
    pk::Prefs& prefs() const;
    void save_time(const char* key, pk::UtcTime& field);
    void load_time(const char* key, pk::UtcTime& field);
    void save_page(const pk::Handle<RunePageHooks>& page, const char* prefix);
    void load_page(const pk::Handle<RunePageHooks>& page, const char* prefix);
    void delete_stale_runes(int loaded, int dropped);

    pk::Prefs* m_prefs = nullptr;
    const pk::UtcClock* m_clock = nullptr;
    bool m_stopped = false;  // the tables failed their check; the start does not go on
};

template <class Monster>
void Data_Manager::GetMonsterData(int idx, int level, Monster& set, int world) const {
    std::optional<MonsterStatRow> row = monster_stats(idx, level, world);
    if (!row) return;
    set._AddHp = static_cast<float>(row->HP);
    set._Att = static_cast<float>(row->Att);
    set._Speed = row->Speed;
}

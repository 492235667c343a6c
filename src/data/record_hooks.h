#pragma once
// What the game state record asks of the systems it outlives or that own part of its rules.
//
// - Screen systems (battle controller, hub, rune inventory, rune pages) are reached through
//   checked handles on the record, set by those systems; an empty handle means "not on this
//   screen" and the call is skipped, which is what the record's flows want (the battle HUD is
//   only refreshed while a battle runs).
// - RecordRules carries record operations whose rules belong to other systems (in-battle
//   upgrade prices, rune totals). The record calls them by their own names at
//   the points of its start-up and reset order.
// - No call has a default: an implementer that misses one fails to compile, and a stand-in
//   that does nothing says so where it is written.
#include <vector>

#include "data/rune_type_fwd.h"

class Data_Manager;

// One row of a world's wave table, as the spawner takes it.
struct WaveRow {
    int Total = 0, Normal = 0, Fast = 0, Slow = 0, Bomb = 0, Group = 0;
    bool MidBoss = false;    // a mid-boss row ("Normal" -1)
    bool FinalBoss = false;  // a final-boss row ("Group" -1)
};

// The spawner of the battle screen that is running.
struct SpawnerHooks {
    virtual ~SpawnerHooks() = default;
    // The row loaded for wave slot `slot` (the record's CurrentWaveIdx).
    virtual void SetWaveRow(int slot, const WaveRow& row) = 0;
};

// The battle controller of the battle screen that is running.
struct BattleHooks {
    virtual ~BattleHooks() = default;
    virtual void CreateDice_On() = 0;      // enables the create-die button; plays its cue only if it was disabled
    virtual void CreateDice_Off() = 0;
    virtual void Update_IngameGold() = 0;  // battle-gold text shows InGameMoney as a plain integer
    virtual void CheckUpgradUI() = 0;      // the battle HUD re-checks its upgrade prices
    virtual void SetWaveText() = 0;        // wave text: (Wave_Level - 1) followed by " wave"
    virtual SpawnerHooks* spawner() = 0;
};

// The front-end hub: its currency texts and what battles ask of it.
struct HubHooks {
    virtual ~HubHooks() = default;
    virtual void SetGameGold() = 0;
    virtual void SetGameDia() = 0;
    // Asked for by the battle screens on their way out and in.
    virtual void Loading_Pop_On() = 0;   // loading cover up, with its cue
    virtual void Loading_Pop_Off() = 0;  // loading cover down 2 s later
    virtual void RateUs_Pop_On() = 0;
    virtual void Show_Is() = 0;          // an interstitial, empty completion
    virtual void Ability_LevelUp_Pop_Off() = 0;
};

// The rune inventory, in inventory order.
struct RuneInventoryHooks {
    virtual ~RuneInventoryHooks() = default;
    virtual int rune_count() const = 0;
    virtual Rune_Type rune_type(int index) const = 0;
    // Adds one rune (the inventory sorts and saves its list again).
    virtual void CreateRune(Rune_Type type) = 0;
    // Adds the stored list at start-up: sorted and saved once for the whole list.
    virtual void CreateRunes(const std::vector<Rune_Type>& types) = 0;
};

// One rune page view; slots in page order.
struct RunePageHooks {
    virtual ~RunePageHooks() = default;
    virtual int slot_count() const = 0;
    // The slot's rune, or the value the page gives an empty slot.
    virtual Rune_Type slot_type(int slot) const = 0;
    // Puts a saved rune into a slot while the record loads (the page's LoadRunePage_1 / _2).
    virtual void load_slot(int slot, Rune_Type type) = 0;
};

// Record operations defined with the in-battle upgrades and the rune pages.
struct RecordRules {
    virtual ~RecordRules() = default;
    virtual void SetInPassivePrice(Data_Manager& record) = 0;
    virtual void SetRuneValue(Data_Manager& record) = 0;
    // Special-rune flags and derived values, asked for when a battle starts.
    virtual void CheckSpecialRune(Data_Manager& record) = 0;
};

/*
 * Sets up the game state record, keeps its currencies and die price, and resets it for each
 * battle. Start-up has a fixed order: services are bound, tables are checked, the early loads run,
 * and the first frame sets the battle values and does the late loads. A table fault ends that
 * chain before anything is loaded. Permanent currencies are saved on each change and then shown by
 * the hub, while battle gold is only kept in memory and shown by the battle HUD.
 */
#include "data/data_manager.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

#include "data/balance_manager.h"
#include "data/monster_tables.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace {

// Permanent currencies: add a signed amount, floor at 0 (and never wrap past the top).
int add_floored(int value, int amount) {
    // The sum is made in 64 bits because an int could overflow before the clamp. A balance of 30
    // with an amount of -50 ends at 0.
    const int64_t sum = static_cast<int64_t>(value) + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX));
}

}  // namespace

// ---- lifecycle

void Data_Manager::awake() {
    // Keep the newest: the main screen builds a fresh record that reloads everything.
    if (_Inst && _Inst != this) _Inst->object().destroy();
    _Inst = this;
    object().persistent = true;
    // on_awake() loads from the store, so the services have to be bound before it runs.
    bind(rt().prefs(), rt().clock());
    if (!on_awake().empty()) rt().device().quit();
}

void Data_Manager::start() {
    // After a table fault the quit has only been requested, so the first-frame steps are held back
    // here.
    if (!m_stopped) on_first_frame();
}

void Data_Manager::on_destroy() {
    // An older record may be destroyed after a newer one has taken over; the test keeps it from
    // clearing the newer one's pointer.
    if (_Inst == this) _Inst = nullptr;
}

void Data_Manager::bind(pk::Prefs& prefs, const pk::UtcClock& clock) {
    m_prefs = &prefs;
    m_clock = &clock;
}

std::vector<pk::TableFault> Data_Manager::on_awake() {
    Stun_Time = 1;
    ChainLightning_Value = 3;
    WindBall_Count = 3;

    UseWaveLevel.fill(false);
    WaveCount.fill(0);
    CreateCount.fill(0);
    CurrentWaveIdx = 0;

    Ability_Lock.fill(false);
    Ability_Level.fill(0);
    Ability_Rate.fill(0);
    Ability_Weight.fill(0);
    BuffRune_Value = 1;

    DiceCreateCount = 0;
    Sound = true;
    World_1_MaxStage = World_2_MaxStage = World_3_MaxStage = World_4_MaxStage = 30;
    // Scene data may bring more than four entries; those beyond the fourth keep their values.
    if (Rune_Rate.size() < 4) Rune_Rate.resize(4);
    Rune_Rate[0] = 0.005f;
    Rune_Rate[1] = 0.02f;
    Rune_Rate[2] = 0.07f;
    Rune_Rate[3] = 0.15f;

    // Every later lookup trusts the tables, so a faulty set stops the start here.
    std::vector<pk::TableFault> faults = pk::check_tables(tables_folder());
    if (!faults.empty()) {
        pk::log_line(pk::describe_table_faults(faults));
        m_stopped = true;
        return faults;
    }
    ReadMonsterType();

    LoadData();
    PlayerTotal_HP = 1000;
    LoadAbility();
    LoadSound();
    return {};
}

void Data_Manager::on_first_frame() {
    Wave_Level = 1;
    wave_label = "0 wave";

    InFireUpgrade_Level = InIceUpgrade_Level = InWindUpgrade_Level = 1;
    InLightningUpgrade_Level = InLandUpgrade_Level = InPoisonUpgrade_Level = 1;
    SetInPassivePrice();

    InGameMoney = static_cast<int>(Ability_7_StartGoldBouns) + 1000;
    // This needs DiceCreateCount at 0, as on_awake() left it, for the first die to get the base
    // price.
    SetDicePrice();

    LateLoadData();

    Primium_Price = 240;
    Normal_Price = 2500;

    // Last, because LateLoadData() has to load the rune pages first.
    SetRuneValue();
}

void Data_Manager::LoadData() {
    LoadWorldLock();
    LoadBestWave();
    LoadAbilityPrice();
    LoadNormalTime();
    LoadPrimiumTime();
    LoadBonusStageTime();
    Load_Page2_lock();
    LoadPrimiumKey();
    LoadPackage_Idx();
    // With the early loads, so a granted package stays granted after a restart.
    LoadPackageBuy();
    // The repair compares the stored offer with the granted packages, so both must be loaded by
    // now.
    RepairPackage_Idx();
    LoadHardMode();
}

void Data_Manager::LateLoadData() {
    LoadGameMoney();
    LoadSelectWorld();
    LoadRuneList();
    LoadRunePage_1();
    LoadRunePage_2();
    LoadTutorial();
    LoadRateUs();
    LoadPrimiumFree();
    LoadNormalFree();
    LoadBonusStage();
}

// ---- currencies

void Data_Manager::SetGameGold(int price) {
    // The argument is a signed change, so spending passes a negative number. A cost above the
    // balance stops at 0 without any error, so affordability has to be checked beforehand with
    // CheckGameGold().
    GameGold = add_floored(GameGold, price);
    SaveGameMoney();
    if (auto* h = hub.get()) h->SetGameGold();
}

void Data_Manager::SetGameDia(int price) {
    GameDia = add_floored(GameDia, price);
    SaveGameMoney();
    if (auto* h = hub.get()) h->SetGameDia();
}

int Data_Manager::result_reward(int amount) const {
    const int64_t factor = HardMode ? pk::tables::k_hard_reward_factor : 1;
    return static_cast<int>(std::clamp<int64_t>(amount * factor, INT_MIN, INT_MAX));
}

void Data_Manager::SetInGameMoney(int money) {
    InGameMoney += money;
    CheckInGameMoney();
}

void Data_Manager::CheckInGameMoney() {
    BattleHooks* b = battle.get();
    if (!b) return;  // every effect is on the battle HUD
    // Money equal to the price is enough to buy: 100 gold at a price of 100 switches the button
    // on.
    if (InGameMoney < DiceCreatePrice)
        b->CreateDice_Off();
    else
        b->CreateDice_On();
    b->Update_IngameGold();
    b->CheckUpgradUI();
}

void Data_Manager::Init_IngameGold() { InGameMoney = static_cast<int>(Ability_7_StartGoldBouns) + 1000; }

void Data_Manager::Init_BonusIngameGold() { InGameMoney = static_cast<int>(Ability_7_StartGoldBouns) + 1500; }

void Data_Manager::SetDicePrice() {
    const Balance_Manager& balance = Balance_Manager::values();
    // 32-bit floats throughout: the power rounded to float, then the float product, then
    // truncation, so the prices match 100, 103, 107, 111, 115, ...
    const float power = static_cast<float>(
        std::pow(static_cast<double>(balance.Create_Dice_Rate), static_cast<double>(DiceCreateCount)));
    // With the default balance and a count of 2, 1.037 squared is about 1.0754, times 100 is
    // 107.5, cut to 107.
    const float price = power * static_cast<float>(balance.Create_Dice_Price);
    // Far beyond any real battle the float outgrows int; hold the price at the top instead.
    DiceCreatePrice = price < static_cast<float>(INT_MAX) ? static_cast<int>(price) : INT_MAX;
    // The count grows with each pricing, not with each purchase, so an extra call moves the price
    // one step further.
    DiceCreateCount += 1;
}

void Data_Manager::Initalize() {
    Wave_Level = 1;
    wave_label = "0 wave";
    UseWaveLevel.fill(false);
    WaveCount.fill(0);
    CreateCount.fill(0);
    TotalWaveCount = 0;
    CurrentWaveIdx = 0;
    // The count must be back at 0 before SetDicePrice() below; that call then sets the base price
    // and leaves the count at 1.
    DiceCreateCount = 0;
    DiceCreatePrice = 0;
    InGameMoney = static_cast<int>(Ability_7_StartGoldBouns) + 1000;
    WaveGetDia = 0;
    SetDicePrice();
    InFireUpgrade_Level = InIceUpgrade_Level = InWindUpgrade_Level = 1;
    InLightningUpgrade_Level = InLandUpgrade_Level = InPoisonUpgrade_Level = 1;
    SetInPassivePrice();
    // Comes after the money, die price and upgrade prices are reset, because the HUD's buttons are
    // judged by them.
    CheckInGameMoney();  // only reaches the HUD while a battle controller exists
    ContinueWave = false;
}

// ---- operations whose rules live elsewhere

void Data_Manager::SetInPassivePrice() {
    // Without a rules object the prices keep their present values.
    if (rules) rules->SetInPassivePrice(*this);
}

void Data_Manager::SetRuneValue() {
    if (rules) rules->SetRuneValue(*this);
}

// ---- services

pk::Prefs& Data_Manager::prefs() const {
    assert(m_prefs && "Data_Manager used before bind()");
    return *m_prefs;
}

pk::UtcTime Data_Manager::now() const {
    assert(m_clock && "Data_Manager used before bind()");
    return m_clock->now();
}

std::filesystem::path Data_Manager::tables_folder() const {
    return table_dir.empty() ? pk::asset_dir() / "tables" : table_dir;
}

// The save store of the game state record: every key of the game's progress, written through
// at once. A load uses the key's default when the key is absent; "unchanged" loads read a
// key only when it exists.
// - A stored value outside its field's domain is clamped (or dropped for its default), logged
//   and stored back, so it is reported once and the next start finds it sound. Each repair
//   stands alone: a kill between two of them leaves the other for the next start.
// - A save of several keys is one batch of the store: a kill in the middle keeps all or none.
#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/monster_tables.h"
#include "data/save_time.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

std::string key(const char* base, int i) { return base + std::to_string(i); }

// Reads a bool only when the key exists, otherwise leaves the field as it is.
void load_if_stored(const pk::Prefs& prefs, const char* name, bool& field) {
    if (prefs.has_key(name)) field = prefs.get_bool(name, field);
}

bool is_rune(int type) { return type >= 0 && type < pk::k_rune_type_count; }

enum class Outside { Clamp, Drop };

// An int key whose stored value must lie in [lo, hi]. Outside it, the value is clamped into the
// range (Clamp) or replaced by the default (Drop), logged and stored back.
int load_int_within(pk::Prefs& prefs, const std::string& name, int fallback, int lo, int hi, Outside outside) {
    const int stored = prefs.get_int(name, fallback);
    if (stored >= lo && stored <= hi) return stored;
    const int value = outside == Outside::Drop ? fallback : std::clamp(stored, lo, hi);
    pk::log_line("stored \"" + name + "\" is " + std::to_string(stored) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi) + "; using " + std::to_string(value));
    prefs.set_int(name, value);
    return value;
}

// The index i of a key "Rune_List" + i as the list writes it (no sign, no leading zero).
std::optional<int> rune_list_index(std::string_view name) {
    constexpr std::string_view k_prefix = "Rune_List";
    if (!name.starts_with(k_prefix)) return std::nullopt;
    const std::string_view digits = name.substr(k_prefix.size());
    int i = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (ec != std::errc{} || end != digits.data() + digits.size() || i < 0 || std::to_string(i) != digits)
        return std::nullopt;
    return i;
}

}  // namespace

// ---- currencies, selection, progress

void Data_Manager::SaveGameMoney() {
    pk::PrefsBatch batch(prefs());
    prefs().set_int("GameGold", GameGold);
    prefs().set_int("GameDia", GameDia);
}

void Data_Manager::LoadGameMoney() {
    GameGold = load_int_within(prefs(), "GameGold", 1000, 0, INT_MAX, Outside::Clamp);
    GameDia = load_int_within(prefs(), "GameDia", 30, 0, INT_MAX, Outside::Clamp);
    if (auto* h = hub.get()) {
        h->SetGameGold();
        h->SetGameDia();
    }
}

void Data_Manager::SaveSeletWorld() { prefs().set_int("Selectworld", SelectWorld); }
void Data_Manager::LoadSelectWorld() {
    // Another world number would open the bonus or tutorial screen, or none at all.
    SelectWorld = load_int_within(prefs(), "Selectworld", 1, 1, pk::tables::k_world_count, Outside::Drop);
}

void Data_Manager::SaveHardMode() { prefs().set_bool("HardMode", HardMode); }
void Data_Manager::LoadHardMode() { HardMode = prefs().get_bool("HardMode", false); }

void Data_Manager::SaveBestWave() {
    pk::Prefs& p = prefs();
    pk::PrefsBatch batch(p);
    p.set_int("World_1_Best", World_1_Best);
    p.set_int("World_2_Best", World_2_Best);
    p.set_int("World_3_Best", World_3_Best);
    p.set_int("World_4_Best", World_4_Best);
    p.set_int("Hard_World_1_Best", Hard_World_1_Best);
    p.set_int("Hard_World_2_Best", Hard_World_2_Best);
    p.set_int("Hard_World_3_Best", Hard_World_3_Best);
    p.set_int("Hard_World_4_Best", Hard_World_4_Best);
}

void Data_Manager::LoadBestWave() {
    const pk::Prefs& p = prefs();
    World_1_Best = p.get_int("World_1_Best", 1);
    World_2_Best = p.get_int("World_2_Best", 1);
    World_3_Best = p.get_int("World_3_Best", 1);
    World_4_Best = p.get_int("World_4_Best", 1);
    Hard_World_1_Best = p.get_int("Hard_World_1_Best", 1);
    Hard_World_2_Best = p.get_int("Hard_World_2_Best", 1);
    Hard_World_3_Best = p.get_int("Hard_World_3_Best", 1);
    Hard_World_4_Best = p.get_int("Hard_World_4_Best", 1);
}

void Data_Manager::SaveWorldLock() {
    pk::Prefs& p = prefs();
    pk::PrefsBatch batch(p);
    p.set_bool("WorldLock2", WorldLock_2);
    p.set_bool("WorldLock3", WorldLock_3);
    p.set_bool("WorldLock4", WorldLock_4);
    p.set_bool("Hard_WorldLock_2", Hard_WorldLock_2);
    p.set_bool("Hard_WorldLock_3", Hard_WorldLock_3);
    p.set_bool("Hard_WorldLock_4", Hard_WorldLock_4);
}

void Data_Manager::LoadWorldLock() {
    const pk::Prefs& p = prefs();
    WorldLock_2 = p.get_bool("WorldLock2", false);
    WorldLock_3 = p.get_bool("WorldLock3", false);
    WorldLock_4 = p.get_bool("WorldLock4", false);
    Hard_WorldLock_2 = p.get_bool("Hard_WorldLock_2", false);
    Hard_WorldLock_3 = p.get_bool("Hard_WorldLock_3", false);
    Hard_WorldLock_4 = p.get_bool("Hard_WorldLock_4", false);
}

void Data_Manager::SaveSound() { prefs().set_bool("Sound", Sound); }
void Data_Manager::LoadSound() { Sound = prefs().get_bool("Sound", true); }

void Data_Manager::SaveTutorial() { prefs().set_bool("Tutorial", Tutorial_Use); }
void Data_Manager::LoadTutorial() { load_if_stored(prefs(), "Tutorial", Tutorial_Use); }

void Data_Manager::SaveRateUs() { prefs().set_bool("Rateus", Rate_Us_Use); }
void Data_Manager::LoadRateUs() { load_if_stored(prefs(), "Rateus", Rate_Us_Use); }

void Data_Manager::Save_Page2_lock() { prefs().set_bool("Unlock_Page2", Unlock_Page_2); }
void Data_Manager::Load_Page2_lock() { load_if_stored(prefs(), "Unlock_Page2", Unlock_Page_2); }

// ---- shop, boxes and timed offers

void Data_Manager::SavePrimiumKey() { prefs().set_int("Primiumkey", PrimiumKey); }
void Data_Manager::LoadPrimiumKey() {
    PrimiumKey = load_int_within(prefs(), "Primiumkey", 0, 0, INT_MAX, Outside::Clamp);
}

void Data_Manager::SavePackage_Idx() { prefs().set_int("Packageidx", Package_Idx); }
void Data_Manager::LoadPackage_Idx() {
    Package_Idx = load_int_within(prefs(), "Packageidx", 1, 1, k_package_idx_last, Outside::Clamp);
}

void Data_Manager::SavePackage_Buy(int idx) {
    if (idx < 0 || idx >= k_package_count) return;
    Package_Buy[idx] = true;
    prefs().set_bool(key("Package_Buy_", idx), true);
}

void Data_Manager::LoadPackageBuy() {
    for (int i = 0; i < k_package_count; ++i) {
        const std::string name = key("Package_Buy_", i);
        if (prefs().has_key(name)) Package_Buy[i] = prefs().get_bool(name, Package_Buy[i]);
    }
}

void Data_Manager::SaveNormalFree() { prefs().set_bool("NormalFree", NormalFree); }
void Data_Manager::LoadNormalFree() { NormalFree = prefs().get_bool("NormalFree", true); }

void Data_Manager::SavePrimiumFree() { prefs().set_bool("PrimiumFree", PrimiumFree); }
void Data_Manager::LoadPrimiumFree() { PrimiumFree = prefs().get_bool("PrimiumFree", false); }

void Data_Manager::SaveBonusStage() { prefs().set_bool("BonusStage", BonuseStage); }
void Data_Manager::LoadBonusStage() { BonuseStage = prefs().get_bool("BonusStage", true); }

// ---- timestamps

void Data_Manager::save_time(const char* name, pk::UtcTime& field) {
    field = now();
    prefs().set_string(name, pk::format_save_time(field));
}

void Data_Manager::load_time(const char* name, pk::UtcTime& field) {
    if (!prefs().has_key(name)) {
        save_time(name, field);
        return;
    }
    const std::string text = prefs().get_string(name, "");
    if (std::optional<pk::UtcTime> t = pk::parse_save_time(text)) {
        field = *t;
        return;
    }
    // A damaged timestamp restarts its timer from now rather than blocking the offer forever.
    pk::log_line(std::string("stored \"") + name + "\" is not a timestamp (\"" + text + "\"); using the current time");
    save_time(name, field);
}

void Data_Manager::SaveNormal_Time() { save_time("Normaltime", NormalTime); }
void Data_Manager::SavePrimium_Time() { save_time("Primiumtime", PrimiumTime); }
void Data_Manager::SaveBonusStageTime() { save_time("BonusStageTime", BonusStageTime); }
void Data_Manager::LoadNormalTime() { load_time("Normaltime", NormalTime); }
void Data_Manager::LoadPrimiumTime() { load_time("Primiumtime", PrimiumTime); }
void Data_Manager::LoadBonusStageTime() { load_time("BonusStageTime", BonusStageTime); }

// ---- abilities

void Data_Manager::SaveAbility() {
    {
        pk::Prefs& p = prefs();
        pk::PrefsBatch batch(p);
        for (int i = 0; i < k_ability_count; ++i) {
            p.set_bool(key("Ability_Lock", i), Ability_Lock[i]);
            p.set_int(key("Ability_Level", i), Ability_Level[i]);
        }
        p.set_int("Ability_Count", Ability_Count);
    }
    SetAbility();
}

void Data_Manager::LoadAbility() {
    pk::Prefs& p = prefs();
    for (int i = 0; i < k_ability_count; ++i) {
        Ability_Lock[i] = p.get_bool(key("Ability_Lock", i), false);
        Ability_Level[i] = load_int_within(p, key("Ability_Level", i), 0, 0, k_ability_max_level, Outside::Clamp);
    }
    // Every pick raises one level by one, so the count cannot pass the sum of the caps.
    Ability_Count = load_int_within(p, "Ability_Count", 0, 0, k_ability_count * k_ability_max_level, Outside::Clamp);
    Check_AbilityPrice();
    SetAbility();
}

void Data_Manager::SaveAbilityPrice() { prefs().set_int("AbilityPrice", Ability_Price); }
void Data_Manager::LoadAbilityPrice() { Ability_Price = prefs().get_int("AbilityPrice", 500); }

// ---- rune inventory and pages

void Data_Manager::SaveRuneList() {
    const RuneInventoryHooks* inventory = rune_inventory.get();
    if (!inventory) return;
    pk::PrefsBatch batch(prefs());
    for (int i = 0; i < inventory->rune_count(); ++i)
        prefs().set_int(key("Rune_List", i), static_cast<int>(inventory->rune_type(i)));
}

void Data_Manager::StoreWonRune(Rune_Type type) {
    if (RuneInventoryHooks* inventory = rune_inventory.get()) {
        inventory->CreateRune(type);
        return;
    }
    int end = 0;
    while (prefs().has_key(key("Rune_List", end))) ++end;
    prefs().set_int(key("Rune_List", end), static_cast<int>(type));
}

void Data_Manager::DeleteRune_List() {
    const RuneInventoryHooks* inventory = rune_inventory.get();
    if (!inventory) return;  // without the inventory its size is unknown; erase nothing
    // One key past the list: the inventory rewrites the shorter list right after.
    for (int i = 0; i <= inventory->rune_count(); ++i) prefs().delete_key(key("Rune_List", i));
}

void Data_Manager::LoadRuneList() {
    RuneInventoryHooks* inventory = rune_inventory.get();
    if (!inventory) return;
    // The inventory stores the list once; with the clean-up, one transaction.
    pk::PrefsBatch batch(prefs());
    std::vector<Rune_Type> loaded;
    int dropped = 0;
    for (int i = 0;; ++i) {
        const std::string name = key("Rune_List", i);
        if (!prefs().has_key(name)) break;
        const int type = prefs().get_int(name, -1);
        // The inventory takes only real runes; a damaged entry is dropped, not passed on.
        if (!is_rune(type)) {
            pk::log_line("stored \"" + name + "\" holds " + std::to_string(type) + ", not a rune; skipped");
            ++dropped;
            continue;
        }
        loaded.push_back(static_cast<Rune_Type>(type));
    }
    // All at once: the inventory sorts and saves its list one time, not once per rune.
    inventory->CreateRunes(loaded);
    delete_stale_runes(inventory->rune_count(), dropped);
}

// Keys beyond the loaded list (after a gap or a dropped entry) would come back as runes once the
// list grows over them again: the list is stored as loaded and every key past it deleted.
void Data_Manager::delete_stale_runes(int loaded, int dropped) {
    std::vector<std::string> stale;
    for (const auto& [name, value] : prefs().all())
        if (std::optional<int> i = rune_list_index(name); i && *i >= loaded) stale.push_back(name);
    if (stale.empty() && dropped == 0) return;
    SaveRuneList();
    for (const std::string& name : stale) prefs().delete_key(name);
    pk::log_line("stored rune list: " + std::to_string(loaded) + " runes loaded; stored again and " +
                 std::to_string(stale.size()) + " stale entries beyond them deleted");
}

void Data_Manager::save_page(const pk::Handle<RunePageHooks>& handle, const char* prefix) {
    const RunePageHooks* page = handle.get();
    if (!page) return;
    pk::PrefsBatch batch(prefs());
    for (int i = 0; i < page->slot_count(); ++i) prefs().set_int(key(prefix, i), static_cast<int>(page->slot_type(i)));
}

void Data_Manager::load_page(const pk::Handle<RunePageHooks>& handle, const char* prefix) {
    RunePageHooks* page = handle.get();
    if (!page) return;
    for (int i = 0; i < page->slot_count(); ++i) {
        const std::string name = key(prefix, i);
        if (!prefs().has_key(name)) continue;
        const int type = prefs().get_int(name, pk::k_rune_end);
        if (!is_rune(type) && type != pk::k_rune_end) {
            pk::log_line("stored \"" + name + "\" holds " + std::to_string(type) + ", not a rune; slot left empty");
            continue;
        }
        page->load_slot(i, static_cast<Rune_Type>(type));
    }
}

std::vector<int> Data_Manager::StoredRunePage(const char* prefix, int slot_count) const {
    std::vector<int> out(static_cast<size_t>(std::max(0, slot_count)), pk::k_rune_end);
    for (int i = 0; i < slot_count; ++i) {
        const int type = prefs().get_int(key(prefix, i), pk::k_rune_end);
        if (is_rune(type)) out[static_cast<size_t>(i)] = type;
    }
    return out;
}

void Data_Manager::SaveRunePage_1() { save_page(Rune_Page_1, "Page_1_"); }
void Data_Manager::SaveRunePage_2() { save_page(Rune_Page_2, "Page_2_"); }
void Data_Manager::LoadRunePage_1() { load_page(Rune_Page_1, "Page_1_"); }
void Data_Manager::LoadRunePage_2() { load_page(Rune_Page_2, "Page_2_"); }

// ---- everything

void Data_Manager::DeleteAllData() { prefs().delete_all(); }

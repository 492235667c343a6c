// A store file of arbitrary rows, then everything that reads one: `save --dump`, the SQLite
// store's open (schema check, row decoding, a damaged file moved aside), the record and the
// main screen loading it as a returning player's would be, and the record saving again.
//
// The input: a first byte picks the file's form (rows in the store's own table; the same with
// a foreign table beside it; or the rest of the input as the raw file), then entries: a byte
// picks a key (one the game stores, with an index for the listed keys, or a raw name), a
// byte the type column (0-3 are the store's, anything else is not), a byte the value's
// storage (integer, real, text, blob or NULL), then the value.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "data/data_manager.h"
#include "data/prefs_dump.h"
#include "data/data_saver.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/startup_screen.h"
#include "shell/game_manager.h"

namespace {

constexpr const char* k_keys[] = {
    "AbilityPrice", "Ability_Count", "BonusStage", "GameDia", "GameGold", "HardMode", "Hard_WorldLock_2",
    "Hard_WorldLock_3", "Hard_WorldLock_4", "Hard_World_1_Best", "Hard_World_2_Best", "Hard_World_3_Best",
    "Hard_World_4_Best", "NormalFree", "Packageidx", "PrimiumFree", "Primiumkey", "Rateus", "Selectworld", "Sound",
    "Tutorial", "Unlock_Page2", "WorldLock2", "WorldLock3", "WorldLock4", "World_1_Best", "World_2_Best",
    "World_3_Best", "World_4_Best", "Normaltime", "Primiumtime", "BonusStageTime",
};
// Keys stored with an index after the name.
constexpr const char* k_indexed[] = {"Rune_List", "Page_1_", "Page_2_", "Ability_Lock", "Ability_Level"};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    bool empty() const { return m_p == m_end; }
    uint8_t byte() { return empty() ? 0 : *m_p++; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    std::string text() {
        size_t n = byte() % 48;
        std::string s;
        while (n-- && !empty()) s.push_back(char(byte()));
        return s;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

std::string pick_key(Reader& in) {
    const uint8_t k = in.byte();
    constexpr size_t plain = std::size(k_keys), indexed = std::size(k_indexed);
    if (k < plain) return k_keys[k];
    if (k < plain + indexed * 4) {
        // Indices around every list's size, a few beyond, and negative ones.
        const int i = int(int8_t(in.byte())) % 80;
        return k_indexed[(k - plain) % indexed] + std::to_string(i);
    }
    return in.text();
}

int64_t int64(Reader& in) {
    const uint64_t high = uint32_t(in.int32());
    return int64_t(high << 32 | uint32_t(in.int32()));
}

// The rows as another program (or a damaged disk) may have left them.
void write_rows(sqlite3* db, Reader& in) {
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    for (int entries = 0; !in.empty() && entries < 256; ++entries) {
        const std::string key = pick_key(in);
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, int(int8_t(in.byte())));
        switch (in.byte() % 6) {
            case 0: sqlite3_bind_int64(insert, 3, int64(in)); break;
            case 1: {
                const int64_t bits = int64(in);
                double d;
                std::memcpy(&d, &bits, sizeof d);  // NaN and infinities included
                sqlite3_bind_double(insert, 3, d);
                break;
            }
            case 2: {
                const std::string t = in.text();
                sqlite3_bind_text(insert, 3, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string b = in.text();
                sqlite3_bind_blob(insert, 3, b.data(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case 4: sqlite3_bind_null(insert, 3); break;
            default: sqlite3_bind_int64(insert, 3, int8_t(in.byte())); break;  // small numbers: near the real ones
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipkeep-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void make_store(const std::filesystem::path& file, Reader& in) {
    const uint8_t form = in.byte() % 8;
    if (form == 7) {  // the raw bytes: not a database, or a damaged one
        std::ofstream out(file, std::ios::binary);
        while (!in.empty()) out.put(char(in.byte()));
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    if (form == 6) sqlite3_exec(db, "CREATE TABLE scores (name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    write_rows(db, in);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataSaver::BonusStage = DataSaver::Tutorial = DataSaver::CreateTimeRune = false;
    DataSaver::TUtorial_Idx = 0;
    Game_Manager::s_rate_us_due = false;
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "prefs.sqlite3";
    Reader in(data, size);
    make_store(file, in);

    std::ostringstream out, err;
    (void)pk::run_save_dump(file, out, err);

    pk::Services services;
    services.prefs = pk::open_sqlite_prefs(file).prefs;
    services.random = std::make_unique<pk::SeededRandom>(1);
    {
        pk::Runtime rt(std::move(services));
        scenes::register_screens(rt);
        rt.boot(scenes::k_main_screen);
        for (int i = 0; i < 4; ++i) rt.tick(1.f / 60.f);
        if (Data_Manager* d = Data_Manager::_Inst) {
            d->SaveGameMoney();
            d->SaveBestWave();
            d->SaveWorldLock();
            d->SaveAbility();
            d->SaveRuneList();
            d->SaveRunePage_1();
            d->SaveRunePage_2();
            d->SaveNormal_Time();
            d->SaveBonusStageTime();
            (void)rt.prefs().all();
        }
    }
    return 0;
}

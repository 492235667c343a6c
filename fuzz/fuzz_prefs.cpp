// The record and the main screen loading a store of arbitrary keys and values. The input is a
// list of entries: a byte picks a key (one the game stores, with an index for the listed keys,
// or a raw name), a byte picks the value's type, then the value. The store is loaded as a
// returning player's would be, the main screen runs a few frames, and the record saves again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/data_manager.h"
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

void fill(pk::Prefs& prefs, Reader& in) {
    for (int entries = 0; !in.empty() && entries < 256; ++entries) {
        const std::string key = pick_key(in);
        switch (in.byte() % 5) {
            case 0: prefs.set_int(key, in.int32()); break;
            case 1: {
                const int32_t bits = in.int32();
                float f;
                std::memcpy(&f, &bits, sizeof f);  // NaN and infinities included
                prefs.set_float(key, f);
                break;
            }
            case 2: prefs.set_bool(key, in.byte() & 1); break;
            case 3: prefs.set_string(key, in.text()); break;
            default: prefs.set_int(key, int(int8_t(in.byte()))); break;  // small numbers: near the real ones
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataSaver::BonusStage = DataSaver::Tutorial = DataSaver::CreateTimeRune = false;
    DataSaver::TUtorial_Idx = 0;
    Game_Manager::s_rate_us_due = false;
    pk::Services services;
    services.prefs = pk::make_memory_prefs();
    services.random = std::make_unique<pk::SeededRandom>(1);
    Reader in(data, size);
    fill(*services.prefs, in);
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

#include "sim/career.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "battle/ingame_manager.h"
#include "battle/result_pops.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "data/record_hooks.h"
#include "meta/shop_page.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/script_player.h"
#include "runes/rune_ctr.h"
#include "runes/rune_tab.h"
#include "runes/rune_type.h"
#include "runes/rune_values.h"
#include "scenes/battle_screens.h"
#include "scenes/game_record.h"
#include "scenes/startup_screen.h"
#include "shell/game_manager.h"
#include "sim/sim_bots.h"

namespace scenes {
namespace {

constexpr float k_frame = 1.f / 60.f;
// A player's pause between two battles, on the UTC clock (the timers of the free box and the
// bonus stage run on it; frames do not move it).
constexpr std::chrono::seconds k_pause{10 * 60};
// The career starts on a fixed day, so a seed replays whatever the real date.
constexpr const char* k_start_day = "2027-01-04 09:00:00";
// A continue turns a try that reaches the final boss into a win, and is worth little before: the
// frugal player keeps one once a try in the world it last played came within two waves of the boss.
constexpr int k_close_to_boss_wave = 28;
constexpr int k_final_boss_wave = 30;

bool showing(const pk::Object* o) { return o && o->active_self(); }

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

class Career {
public:
    Career(pk::Runtime& rt, const CareerOptions& o, std::ostream& out) : m_rt(rt), m_o(o), m_out(out) {}

    int run(std::ostream& err) {
        m_rt.boot(k_startup_screen);
        if (!wait_for_main()) {
            err << "pipkeep career: the main screen did not come up\n";
            return 1;
        }
        m_battle_bot = make_sim_bot(m_o.player);
        m_won_normal_4 = record().HardMode;  // a stored career in hard mode got there by that win
        for (m_battle = 1; m_battle <= m_o.battles; ++m_battle) {
            spend();
            choose_world();
            const bool bonus = record().BonuseStage && pressable("Bonus_Bttn");
            if (!press(bonus ? "Bonus_Bttn" : "Play_Bttn")) {
                err << "pipkeep career: battle " << m_battle << ": the play control is not pressable (pressable: "
                    << joined(pk::pressable_buttons(m_rt)) << ")\n";
                return 1;
            }
            if (!fight(bonus, err)) return 1;
            if (!wait_for_main()) {
                err << "pipkeep career: battle " << m_battle << ": the main screen did not come back\n";
                return 1;
            }
        }
        summary();
        return 0;
    }

private:
    Data_Manager& record() { return *Data_Manager::_Inst; }
    bool greedy() const { return m_o.bot == "greedy"; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_rt.tick(k_frame);
            m_rt.audio().clear_plays();  // nobody listens; the record of plays would only grow
        }
    }
    void seconds(float s) { frames(int(std::lround(s / k_frame))); }

    bool pressable(std::string_view name) {
        pk::Vec2 at;
        return pk::press_point_of(m_rt, name, at);
    }
    // A finger's tap on the named button, through the pointer path; false when it is not
    // visible and pressable.
    bool press(std::string_view name) {
        pk::Vec2 at;
        if (!pk::press_point_of(m_rt, name, at)) return false;
        m_rt.input().pointer_down(at);
        m_rt.input().pointer_up(at);
        frames(2);
        return true;
    }
    // Presses as soon as the control comes up (pop-ups animate in), within `limit` seconds.
    bool press_when_ready(std::string_view name, float limit) {
        for (int i = 0; i < int(limit / k_frame); ++i) {
            if (press(name)) return true;
            frames(1);
        }
        return false;
    }

    // The main screen is shown, its hub and record are up and the loading cover has lifted;
    // a rate-us request is answered "later".
    bool wait_for_main() {
        for (int i = 0; i < 60 * 20; ++i) {
            frames(1);
            if (m_rt.current_screen() == k_main_screen && Game_Manager::_Inst && Data_Manager::_Inst &&
                pressable("Play_Bttn"))
                break;
            if (press("RateUs_Later_Bttn")) seconds(0.6f);
            if (m_rt.ads().card().visible) watch_ad();  // the interstitial after a result
        }
        seconds(0.3f);
        if (pressable("RateUs_Later_Bttn")) press("RateUs_Later_Bttn");
        return pressable("Play_Bttn");
    }

    // Watches the ad on screen to its end: a rewarded video until its reward is earned, an
    // interstitial closed at once. False when none came up within a few seconds (no fill).
    bool watch_ad() {
        bool seen = false;
        for (int i = 0; i < int(30 / k_frame); ++i) {
            const pk::AdCard& card = m_rt.ads().card();
            if (card.visible) {
                seen = true;
                if (!card.rewarded || card.seconds_left <= 0) press("AdClose_Bttn");
            } else if (seen || i > int(3 / k_frame)) {
                break;
            }
            frames(1);
        }
        if (seen) seconds(0.5f);  // a reward paid after the close
        return seen;
    }

    // The hub takes no page change while it holds the screen (a coin flight, a pop-up closing).
    void wait_for_touch() {
        for (int i = 0; i < 60 * 5 && Game_Manager::_Inst && !Game_Manager::_Inst->Main_Touch; ++i) frames(1);
    }

    void open_page(const char* bottom_button) {
        wait_for_touch();
        press(bottom_button);
        seconds(0.8f);  // the row's snap
    }

    // ---- between battles
    // Boxes first (their runes go on the pages at once), then the runes, then gold on
    // abilities and the normal box; diamonds left over on gold (the frugal player's before the
    // abilities, so the gold goes into levels on the same visit).
    void spend() {
        if (m_o.ads && press("Ad_Bttn") && watch_ad()) ++m_spent.videos;  // the diamond offer
        open_page("Shop_Bttn");
        open_premium_boxes();
        if (!greedy()) trade_diamonds();
        open_page("Rune_Bttn");
        buy_page_2();
        equip_pages();
        if (combine()) equip_pages();  // the combined runes beat what the pages hold
        level_abilities();
        open_page("Shop_Bttn");
        open_normal_boxes();
        buy_gold();
        open_page("Title_Bttn");
    }

    // ---- runes, through the rune page's controls
    Rune_Item* item_at(int i) {
        pk::Object* o = m_rt.find("Rune_Item_" + std::to_string(i));
        return o ? o->get<Rune_Item>() : nullptr;
    }

    Rune_Slot* slot_at(int page, int i) {
        pk::Object* o = m_rt.find("Page" + std::to_string(page) + "_Slot_" + std::to_string(i));
        return o ? o->get<Rune_Slot>() : nullptr;
    }

    static int grade(Rune_Type t) { return t >= END ? -1 : runes::grade_of(t); }

    void equip_pages() {
        open_page("Rune_Bttn");  // the page opens on tab 1 (the combine tab hides the others' buttons)
        equip(1);
        if (record().Unlock_Page_2) equip(2);
    }

    // Puts the best inventory rune that beats a slot of its kind into that slot (an empty slot,
    // or the slot with the lowest grade), one at a time, as long as one does.
    void equip(int page) {
        if (!press("Tab_" + std::to_string(page) + "_Bttn")) return;
        seconds(0.3f);
        const int slots = int(runes::page_slot_kinds(page).size());
        for (int guard = 0; guard < 40; ++guard) {
            int best_item = -1, best_slot = -1, best_grade = -1;
            for (int i = 0; i < 200; ++i) {
                const Rune_Item* item = item_at(i);
                if (!item) break;
                const std::string name = "Rune_Item_" + std::to_string(i);
                const int g = grade(item->_Type);
                if (g <= best_grade || !pressable(name)) continue;
                int weakest = -1, weakest_grade = g;
                for (int j = 0; j < slots; ++j) {
                    const Rune_Slot* slot = slot_at(page, j);
                    if (!slot || slot->_Kind != item->_Kind) continue;
                    if (grade(slot->_Type) < weakest_grade) { weakest = j; weakest_grade = grade(slot->_Type); }
                }
                if (weakest < 0) continue;
                best_item = i;
                best_slot = weakest;
                best_grade = g;
            }
            if (best_item < 0) return;
            const std::string slot = "Page" + std::to_string(page) + "_Slot_" + std::to_string(best_slot);
            const bool done = press("Rune_Item_" + std::to_string(best_item)) && press_when_ready("Select_Bttn", 1) &&
                              (seconds(0.2f), press_when_ready(slot, 1));
            seconds(0.3f);
            if (!done) {
                if (pressable("RuneInfo_Close")) press("RuneInfo_Close");
                return;
            }
            ++m_spent.runes_equipped;
        }
    }

    // Three runes of one type below legend make one of the next grade, for gold. Only what
    // stays in the inventory after equipping goes in; the frugal player combines only while
    // the price is below the next ability level.
    // True when it made at least one rune.
    bool combine() {
        const int before = m_spent.combines;
        if (!press("Tab_3_Bttn")) return false;
        seconds(0.3f);
        for (int guard = 0; guard < 10; ++guard) {
            std::map<int, std::vector<int>> by_type;
            for (int i = 0; i < 200; ++i) {
                const Rune_Item* item = item_at(i);
                if (!item) break;
                if (item->_Type < runes::k_first_uncombinable && pressable("Rune_Item_" + std::to_string(i)))
                    by_type[item->_Type].push_back(i);
            }
            const std::vector<int>* three = nullptr;
            int type = END;
            for (const auto& [t, items] : by_type)
                if (items.size() >= 3) { three = &items; type = t; break; }  // the lowest type first
            if (!three) break;
            Data_Manager& d = record();
            const int price = runes::combine_price(Rune_Type(type));
            if (d.GameGold < int64_t{price} + reserve() || (!greedy() && price > d.Ability_Price)) break;
            bool ok = press("Rune_Item_" + std::to_string((*three)[0])) && press_when_ready("Combine_Select_0", 1);
            seconds(0.4f);
            for (int k = 1; ok && k < 3; ++k) {
                ok = press("Rune_Item_" + std::to_string((*three)[size_t(k)]));
                seconds(0.4f);
            }
            ok = ok && press_when_ready("Upgrade_Bttn", 1) && press_when_ready("Get_Bttn", 6);
            seconds(0.3f);
            if (!ok) {
                press("Tab_3_Bttn");  // starts the tab again
                seconds(0.3f);
                break;
            }
            ++m_spent.combines;
        }
        return m_spent.combines > before;
    }

    // The frugal player keeps half the next level's price (at most 1 500): early in a career a
    // fixed reserve would hold back every level.
    int reserve() { return greedy() ? 0 : std::min(1500, record().Ability_Price / 2); }

    void level_abilities() {
        open_page("Ability_Bttn");
        for (int guard = 0; guard < 40; ++guard) {
            Data_Manager& d = record();
            // In 64 bits: the price stops at INT_MAX.
            if (d.GameGold < int64_t{d.Ability_Price} + reserve() || !press("Btn_Ability_Levelup")) break;
            ++m_spent.ability_levels;
            seconds(2.6f);  // the roulette shows what was drawn
            press_when_ready("Ability_Pop_Close_Bttn", 3);
            seconds(0.5f);
        }
    }

    // Boxes go through the shop's entries on the hub (the shop's list scrolls; the entries are
    // what its buttons call), the reveal's controls are pressed.
    void open_premium_boxes() {
        Game_Manager& hub = *Game_Manager::_Inst;
        for (int guard = 0; guard < 20; ++guard) {
            Data_Manager& d = record();
            const bool free_or_key = d.PrimiumFree || d.PrimiumKey > 0;
            // Diamonds are kept for page 2 first: its slots are worth more than a box's runes.
            const int keep = !d.Unlock_Page_2 ? runes::k_page_2_price : 0;
            // The frugal player buys none: the box's one rune adds a few per cent to one element,
            // where the same diamonds in gold packs pay 36 000 gold or more.
            const bool bought = greedy() && d.GameDia >= d.Primium_Price + keep;
            if (!free_or_key && !bought) break;
            hub.PrimiumBox_Pop_On();
            if (!close_box("PrimiumBox_Pop_Close")) break;
            ++m_spent.premium_boxes;
        }
    }

    void open_normal_boxes() {
        Game_Manager& hub = *Game_Manager::_Inst;
        for (int guard = 0; guard < 20; ++guard) {
            Data_Manager& d = record();
            if (d.NormalFree) {
                // Its free opening needs a video: without ads the box stays shut.
                if (!m_o.ads) break;
                hub.NormalBox_Pop_On();
                if (!watch_ad() || !close_box("NormalBox_Pop_Close")) break;
                ++m_spent.videos;
                ++m_spent.normal_boxes;
                continue;
            }
            // A bought box only from what is left over the next ability level: the levels are
            // what a player saves for, and boxes bought first can keep the price out of reach.
            if (d.GameGold < int64_t{d.Normal_Price} + reserve() + d.Ability_Price) break;
            hub.NormalBox_Pop_On();
            if (!close_box("NormalBox_Pop_Close")) break;
            ++m_spent.normal_boxes;
        }
    }

    bool close_box(const char* close) {
        if (!press_when_ready(close, 5)) return false;
        seconds(0.5f);
        // A package offer can follow a box.
        if (pressable("Package_Pop_Close")) press("Package_Pop_Close");
        return true;
    }

    // Diamonds go on gold when a pack is what the next ability level lacks; premium boxes take
    // them first (open_boxes runs before). Once the price has outgrown the packs, a pack short
    // of the level only holds back the next box, whose runes keep their worth at any level.
    void buy_gold() {
        if (!greedy()) return;
        // The smallest pack is not worth the diamonds a premium box needs.
        for (int pack = 3; pack >= 2; --pack) {
            Data_Manager& d = record();
            const GoldPack* p = gold_pack(pack);
            // Page 2 is the better buy: its price stays put while the packs are spent.
            const int keep = d.Unlock_Page_2 ? 0 : runes::k_page_2_price;
            // In 64 bits: the price stops at INT_MAX.
            if (!p || d.GameGold >= d.Ability_Price || int64_t{d.GameGold} + p->gold < d.Ability_Price ||
                d.GameDia < p->dia + keep)
                continue;
            buy_gold_pack(pack);
            break;
        }
    }

    // The frugal player's diamonds go on gold, the largest pack first (more gold a diamond):
    // gold is what it lacks, and the eager merger's continues would spend them on a few waves
    // of a lost battle. One continue is kept once a try came close to the final boss.
    void trade_diamonds() {
        const int keep = m_close_to_boss ? Ingame_Manager::k_continue_price : 0;
        for (int guard = 0; guard < 20; ++guard) {
            int pack = 3;
            while (pack >= 1 && record().GameDia < gold_pack(pack)->dia + keep) --pack;
            if (pack < 1 || !buy_gold_pack(pack)) return;
        }
    }

    // Through the shop's confirmation: true when the pack was paid for.
    bool buy_gold_pack(int pack) {
        Game_Manager::_Inst->Buy_Check_Pop_On(pack);
        frames(20);
        const int before = record().GameDia;
        const bool bought = press_when_ready("Buy_Gold_Bttn", 2);
        if (bought) ++m_spent.gold_packs;
        seconds(0.5f);
        if (pressable("Buy_Cancel_Bttn")) press("Buy_Cancel_Bttn");
        return bought && record().GameDia < before;
    }

    void buy_page_2() {
        if (record().Unlock_Page_2 || !greedy() || record().GameDia < runes::k_page_2_price) return;
        if (press("Tab_2_Bttn")) {
            seconds(0.3f);
            if (press("BuyPage_2")) seconds(0.5f);
        }
        press("Tab_1_Bttn");
        seconds(0.3f);
    }

    // The highest world open in the mode; hard mode once world 4 has been won. A hard try that
    // came no closer than the best before sends the player to win normal world 4 once for its
    // payout, as a player who is stuck goes where gold comes surest, then back to the hard world.
    void choose_world() {
        Data_Manager& d = record();
        if (m_won_normal_4 && d.HardMode == m_farm_next && press("Mode")) seconds(0.3f);
        m_farming = m_farm_next;
        m_farm_next = false;
        const bool hard = record().HardMode;
        const bool open[] = {true, hard ? d.Hard_WorldLock_2 : d.WorldLock_2, hard ? d.Hard_WorldLock_3 : d.WorldLock_3,
                             hard ? d.Hard_WorldLock_4 : d.WorldLock_4};
        int world = 1;
        for (int w = 4; w >= 1; --w)
            if (open[w - 1]) { world = w; break; }
        if (record().SelectWorld == world) return;
        if (press("WorldMap_Bttn")) {
            seconds(0.6f);
            press("World_" + std::to_string(world) + "_Bttn");
            seconds(0.6f);
            if (pressable("WorldMap_Close_Bttn")) press("WorldMap_Close_Bttn");
            seconds(0.3f);
        }
    }

    // ---- a battle
    bool fight(bool bonus, std::ostream& err) {
        const int world = record().SelectWorld;
        const bool hard = record().HardMode;
        const int gold_before = record().GameGold, dia_before = record().GameDia;
        // The battle screen comes up after the loading cover.
        for (int i = 0; i < 60 * 20 && !Ingame_Manager::_Inst; ++i) frames(1);
        if (!Ingame_Manager::_Inst) {
            err << "pipkeep career: battle " << m_battle << ": the battle did not start\n";
            return false;
        }
        const double start = m_rt.time().unscaled_time;
        m_waves = WaveLog{};
        std::string result = "timeout";
        const char* leave = "Pause_Home_Bttn";
        while (m_rt.time().unscaled_time - start < m_o.max_battle_seconds) {
            frames(1);
            Ingame_Manager* m = Ingame_Manager::_Inst;
            if (!m) break;
            m_waves.observe(*m);
            if (showing(m->Win_Pop)) { result = "win"; leave = "WindNext_Bttn"; break; }
            if (showing(m->Lose_Pop)) { result = "lose"; leave = "Lose_Home_Bttn"; break; }
            if (showing(m->TimeAttResult_Pop)) { result = "bonus"; leave = "TitleScene_Bttn"; break; }
            m_battle_bot->act(m_rt, *m);
        }
        const int waves = record().Wave_Level - 1;
        m_boss_left = bonus ? 1.0 : final_boss_left(Ingame_Manager::_Inst);
        const double game_seconds = m_rt.time().unscaled_time - start;
        if (result == "timeout") press("Pause_Bttn"), seconds(0.5f);
        if (!press_when_ready(leave, 10)) {
            err << "pipkeep career: battle " << m_battle << ": " << leave << " is not pressable\n";
            return false;
        }
        m_rt.clock().advance(std::chrono::seconds(std::llround(game_seconds)) + k_pause);
        if (result == "win" && !bonus && !hard && world == 4) m_won_normal_4 = true;
        if (hard && !bonus) {
            // Closer: more waves, or more of the final boss beaten.
            const std::pair<int, double> reached{waves, 1 - m_boss_left};
            auto [best, first] = m_best_hard.try_emplace(world, reached);
            m_farm_next = result != "win" && !first && reached <= best->second;
            best->second = std::max(best->second, reached);
        }
        if (!bonus) {
            int& best = m_best_waves[{hard, world}];
            best = std::max(best, waves);
            m_close_to_boss = best >= k_close_to_boss_wave;
        }
        ++m_results[result];
        m_game_seconds += game_seconds;
        line(world, hard, bonus, result, waves, game_seconds, gold_before, dia_before);
        return true;
    }

    // ---- reports
    nlohmann::ordered_json runes() {
        Data_Manager& d = record();
        std::array<int, 5> grades{};
        int owned = 0;
        if (RuneInventoryHooks* inv = d.rune_inventory.get()) {
            owned = inv->rune_count();
            for (int i = 0; i < owned; ++i) ++grades[size_t(std::clamp(runes::grade_of(inv->rune_type(i)), 0, 4))];
        }
        // On the pages, by grade (page 2's count only once it is bought).
        std::array<int, 5> equipped{};
        for (int page = 1; page <= (d.Unlock_Page_2 ? 2 : 1); ++page)
            for (int j = 0; j < int(runes::page_slot_kinds(page).size()); ++j)
                if (const Rune_Slot* slot = slot_at(page, j); slot && slot->_Type < END)
                    ++equipped[size_t(std::clamp(grade(slot->_Type), 0, 4))];
        auto round3 = [](float v) { return std::round(double(v) * 1000) / 1000; };
        return {{"inventory", owned}, {"grades", grades}, {"equipped", equipped}, {"page_2", d.Unlock_Page_2},
                {"values", {round3(d.Rune_Fire_Value), round3(d.Rune_Ice_Value), round3(d.Rune_Wind_Value),
                            round3(d.Rune_Lightning_Value), round3(d.Rune_Land_Value), round3(d.Rune_Poison_Value)}}};
    }

    nlohmann::ordered_json hp_lost() {
        nlohmann::ordered_json lost = nlohmann::ordered_json::array();
        for (const WaveLog::Wave& w : m_waves.waves()) lost.push_back(std::lround(w.hp_lost));
        return lost;
    }

    nlohmann::ordered_json unlocks() {
        Data_Manager& d = record();
        return {{"normal", {true, d.WorldLock_2, d.WorldLock_3, d.WorldLock_4}},
                {"hard", {true, d.Hard_WorldLock_2, d.Hard_WorldLock_3, d.Hard_WorldLock_4}}};
    }

    void line(int world, bool hard, bool bonus, const std::string& result, int waves, double game_seconds, int gold_before,
              int dia_before) {
        Data_Manager& d = record();
        nlohmann::ordered_json j = {
            {"battle", m_battle},
            {"world", world},
            {"mode", bonus ? "bonus" : hard ? "hard" : "normal"},
            // Normal world 4 played for its payout, between two hard tries (a bonus stage that
            // came up instead is not).
            {"farming", m_farming && !bonus},
            {"result", result},
            {"waves", waves},
            {"final_boss_hp", m_boss_left},
            // Hit points the wizard lost before the final boss's wave, and in each wave reached.
            {"hp_lost_before_boss", std::lround(m_waves.hp_lost_before(k_final_boss_wave))},
            {"hp_lost", hp_lost()},
            {"game_seconds", std::round(game_seconds * 1000) / 1000},
            {"gold", d.GameGold},
            {"diamonds", d.GameDia},
            {"battle_gold", d.GameGold - gold_before},         // paid by the result, less what the battle spent
            {"battle_diamonds", d.GameDia - dia_before},
            {"abilities", d.Ability_Level},
            {"ability_price", d.Ability_Price},
            {"runes", runes()},
            {"unlocks", unlocks()},
            {"clock", pk::format_utc(m_rt.clock().now())},
        };
        m_out << j.dump() << "\n" << std::flush;  // a watcher (the balance report) sees each battle
    }

    void summary() {
        Data_Manager& d = record();
        nlohmann::ordered_json j = {
            {"summary", true},
            {"seed", m_o.seed},
            {"bot", m_o.bot},
            {"player", m_o.player},
            {"battles", m_o.battles},
            {"results", m_results},
            {"game_hours", std::round(m_game_seconds / 36) / 100},
            {"gold", d.GameGold},
            {"diamonds", d.GameDia},
            {"ability_levels_bought", m_spent.ability_levels},
            {"premium_boxes", m_spent.premium_boxes},
            {"normal_boxes", m_spent.normal_boxes},
            {"gold_packs", m_spent.gold_packs},
            {"videos", m_spent.videos},
            {"runes_equipped", m_spent.runes_equipped},
            {"combines", m_spent.combines},
            {"abilities", d.Ability_Level},
            {"runes", runes()},
            {"unlocks", unlocks()},
        };
        m_out << j.dump() << "\n";
    }

    struct Spent {
        int ability_levels = 0, premium_boxes = 0, normal_boxes = 0, gold_packs = 0, runes_equipped = 0, combines = 0,
            videos = 0;
    };

    pk::Runtime& m_rt;
    const CareerOptions& m_o;
    std::ostream& m_out;
    std::unique_ptr<SimBot> m_battle_bot;
    WaveLog m_waves;
    int m_battle = 0;
    bool m_won_normal_4 = false;
    std::map<int, std::pair<int, double>> m_best_hard;  // per hard world: the best try (waves, boss beaten)
    std::map<std::pair<bool, int>, int> m_best_waves;  // per mode (hard) and world: the most waves a try reached
    bool m_close_to_boss = false;  // so did a try in the world of the last battle
    bool m_farm_next = false;  // the last hard try came no closer: normal world 4 next
    bool m_farming = false;    // this battle is that normal world 4 battle
    double m_boss_left = 1;
    std::map<std::string, int> m_results;
    double m_game_seconds = 0;
    Spent m_spent;
};

}  // namespace

int run_career(const CareerOptions& o, std::ostream& out, std::ostream& err) {
    if (o.bot != "greedy" && o.bot != "frugal") {
        err << "pipkeep career: unknown bot " << o.bot << " (known: " << k_career_bot_names << ")\n";
        return 1;
    }
    if (o.player != "casual" && o.player != "steady" && o.player != "expert") {
        err << "pipkeep career: unknown player " << o.player << " (known: " << k_player_names << ")\n";
        return 1;
    }
    reset_run_flags();
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(o.seed);
    if (o.ads) services.ads = std::make_unique<pk::SimulatedAdNetwork>(o.ad_settings);
    if (!o.data_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.data_dir, ec);
        services.prefs = pk::open_sqlite_prefs(std::filesystem::path(o.data_dir) / "prefs.sqlite3").prefs;
    }
    pk::Runtime rt(std::move(services));
    rt.set_undrawn(true);  // nothing draws a career
    rt.clock().set(*pk::parse_utc(k_start_day));
    // The career begins after the tutorial: its battles pay nothing and it fixes the first picks.
    if (!rt.prefs().has_key("Tutorial")) rt.prefs().set_bool("Tutorial", true);
    register_screens(rt);
    Career career(rt, o, out);
    const int code = career.run(err);
    reset_run_flags();
    if (const std::string why = rt.prefs().unsaved(); !why.empty()) {
        err << "pipkeep career: progress was not saved: " << why << "\n";
        return code ? code : 1;
    }
    return code;
}

}  // namespace scenes

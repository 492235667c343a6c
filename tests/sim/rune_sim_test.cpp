// Runes in battles started without page views: the values come from the stored pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "attacks/element_values.h"
#include "board/skill_element.h"
#include "data/data_manager.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"
#include "scenes/game_record.h"
#include "sim/sim.h"

namespace {

void store_runes(pk::Prefs& p) {
    p.set_int("Page_1_0", 18);   // Fire_Legend on a fire slot
    p.set_int("Page_1_12", 6);   // Fire_Mid on an open slot
    p.set_int("Page_1_14", 26);  // Fire_Special
    p.set_int("Page_1_2", 26);   // a special rune on an ice slot counts for nothing
    p.set_int("Page_2_7", 20);   // page 2 was never bought
}

}  // namespace

TEST(RunesWithoutPageViews, TheRecordDerivesTheValuesFromTheStoredPages) {
    pk::Services services;
    services.prefs = pk::make_memory_prefs();
    store_runes(*services.prefs);
    pk::Runtime rt(std::move(services));
    scenes::add_record(rt);
    rt.wake_pending();
    rt.step();
    Data_Manager& d = *Data_Manager::_Inst;
    EXPECT_FLOAT_EQ(d.Rune_Fire_Value, 0.17f);
    EXPECT_FLOAT_EQ(d.Rune_Lightning_Value, 0);
    EXPECT_FLOAT_EQ(d.Rune_Ice_Value, 0);
    EXPECT_TRUE(d.Special_FireRune);
    EXPECT_FALSE(d.RunePage_1_Complate);
    EXPECT_NEAR(shot_attack(SKILL_FIRE, 1), 117.f, 1e-3);
}

// The bonus stage's monster takes every hit uncapped: with the same shots, the fire runes' 17 %
// shows in the damage alone.
TEST(RunesWithoutPageViews, ASimOnAStoreWithRunesDealsMoreDamageWithTheSameShots) {
    auto run = [](bool with_runes) {
        pk_test::TempDir dir;
        if (with_runes) {
            auto opened = pk::open_sqlite_prefs(dir / "prefs.sqlite3");
            opened.prefs->set_int("Page_1_0", 18);
            opened.prefs->set_int("Page_1_12", 6);
        }
        scenes::SimOptions o;
        o.world = 1;
        o.seed = 1;
        o.bot = "greedy";
        o.bonus = true;
        o.data_dir = dir.path().string();
        std::ostringstream out, err;
        EXPECT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    };
    const auto plain = run(false), runed = run(true);
    ASSERT_GT(plain["shots"]["fire"].get<int>(), 0);
    EXPECT_EQ(runed["shots"], plain["shots"]);
    const double ratio = runed["damage"].get<double>() / plain["damage"].get<double>();
    EXPECT_GT(ratio, 1.01);
    EXPECT_LT(ratio, 1.17);  // only the fire shots are stronger
}

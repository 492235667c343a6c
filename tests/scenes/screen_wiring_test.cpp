// Every screen builder connects the record's hooks and the battle's handles to the objects of
// its screen: a hook left unset would make its calls silently do nothing.
#include <gtest/gtest.h>

#include "attacks/bar_ctr.h"
#include "attacks/effect_ctr.h"
#include "attacks/effects.h"
#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "attacks/projectile.h"
#include "attacks/skill_ctr.h"
#include "attacks/ui_ingame.h"
#include "board/borad_ctr.h"
#include "platform/object.h"
#include "scenes/game_record.h"
#include "scenes/startup_screen.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

TEST(ScreenWiring, StartUpLoadsTheMainScreenWithTheRecordsRulesHubAndRunes) {
    pk::Runtime rt;
    scenes::register_screens(rt);
    rt.boot(k_startup_screen);
    ASSERT_TRUE(rt.run_until([&] { return rt.current_screen() == k_main_screen; }, 30, 0.02f));
    rt.step(0.02f);
    Data_Manager* record = Data_Manager::_Inst;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->rules, &scenes::game_rules());
    // Whichever component is the hub, it lives on the screen that is showing.
    auto* hub = dynamic_cast<pk::Component*>(record->hub.get());
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->object().active_in_hierarchy());
    // The rune inventory and both rune pages are on the main screen too.
    EXPECT_NE(record->rune_inventory.get(), nullptr);
    EXPECT_NE(record->Rune_Page_1.get(), nullptr);
    EXPECT_NE(record->Rune_Page_2.get(), nullptr);
    EXPECT_EQ(record->battle.get(), nullptr);  // no battle on this screen
}

TEST(ScreenWiring, EveryBattleScreenLinksRecordSpawnerMonstersBoardBarsShotsEffectsSkillsAndHud) {
    struct Case {
        const char* name;
        BattleFixture (*make)();
        bool tutorial = false;
    };
    const Case cases[] = {
        {"world 1", [] { return BattleFixture::world(1); }},
        {"world 2", [] { return BattleFixture::world(2); }},
        {"world 3", [] { return BattleFixture::world(3); }},
        {"world 4", [] { return BattleFixture::world(4); }},
        {"bonus", [] { return BattleFixture::bonus_stage(); }},
        {"tutorial", [] { return BattleFixture::tutorial(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture b = c.make();
        b.step();
        Ingame_Manager& m = b.battle();
        EXPECT_EQ(b.record().rules, &scenes::game_rules());
        EXPECT_EQ(b.record().battle.get(), static_cast<BattleHooks*>(&m));
        ASSERT_NE(m.Monster_Ctr, nullptr);
        EXPECT_EQ(m.spawner(), static_cast<SpawnerHooks*>(m.Monster_Ctr));
        EXPECT_EQ(m.Monster_Ctr->Battle.get(), &m);
        // The tutorial battle pools no monsters: it has its own one.
        EXPECT_EQ(m.Monster_Ctr->Monster_List.empty(), c.tutorial);
        for (const Monster* monster : m.Monster_Ctr->Monster_List) EXPECT_EQ(monster->Battle.get(), &m) << monster->_Index;
        ASSERT_NE(m.Monster_Ctr->Tutorial_Monster, nullptr);
        EXPECT_EQ(m.Monster_Ctr->Tutorial_Monster->get<Monster>()->Battle.get(), &m);

        ASSERT_NE(m.Board_Ctr, nullptr);
        ASSERT_NE(m.Bar_Ctr, nullptr);
        EXPECT_EQ(m.Board_Ctr->battle.get(), static_cast<DiceBattleHooks*>(&m));
        EXPECT_EQ(m.Board_Ctr->bar.get(), static_cast<BoardBarHooks*>(m.Bar_Ctr));
        EXPECT_EQ(m.Bar_Ctr->battle.get(), static_cast<DiceBattleHooks*>(&m));
        EXPECT_EQ(m.Bar_Ctr->board.get(), m.Board_Ctr);

        // The attacks reach the battle through it: dispatcher and every pooled shot, the effect
        // pools that strike, Meteor with its meteors, Ice Age and the HUD.
        const AttackHooks* hooks = &m;
        ASSERT_NE(m.Skill_Ctr, nullptr);
        ASSERT_NE(m.Effect_Ctr, nullptr);
        ASSERT_NE(m.Meteo_Ctr, nullptr);
        ASSERT_NE(m.IceAgeSkill, nullptr);
        ASSERT_NE(m.UI_InGame, nullptr);
        const UI_Ingame* hud = m.UI_InGame->get<UI_Ingame>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(m.Skill_Ctr->Battle.get(), hooks);
        EXPECT_EQ(m.Effect_Ctr->Battle.get(), hooks);
        EXPECT_EQ(m.Meteo_Ctr->Battle.get(), hooks);
        EXPECT_EQ(m.IceAgeSkill->Battle.get(), hooks);
        EXPECT_EQ(hud->Battle.get(), hooks);
        ASSERT_TRUE(m.Skill_Ctr->pool_created());
        auto all_linked = [&](const auto& pool) {
            for (const auto* item : pool)
                if (item->Battle.get() != hooks) return false;
            return !pool.empty();
        };
        EXPECT_TRUE(all_linked(m.Skill_Ctr->FireBall_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->IceBall_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->StormBall_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->Lightning_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->LandBall_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->Poison_List));
        EXPECT_TRUE(all_linked(m.Skill_Ctr->BaseBall_List));
        EXPECT_TRUE(all_linked(m.Effect_Ctr->FireballEffect_List));
        EXPECT_TRUE(all_linked(m.Effect_Ctr->LandEffect_List));
        EXPECT_TRUE(all_linked(m.Meteo_Ctr->Meteo_List));
    }
}

// The rune page as the main screen builds it: wired to the record and the hub, its pop-ups
// opened by the hub, and the bonus stage's rune added after the stored list.
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/data_saver.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_pops.h"
#include "runes/rune_tab.h"
#include "scenes/main_screen.h"
#include "shell/game_manager.h"

namespace {

struct MainScreen {
    pk::Runtime rt;
    explicit MainScreen(void (*seed)(pk::Prefs&)) : rt(services()) {
        seed(rt.prefs());
        scenes::register_main_screen(rt);
        rt.boot(k_main_screen);
        rt.step();
    }
    static pk::Services services() {
        pk::Services s;
        s.prefs = pk::make_memory_prefs();
        return s;
    }
    std::vector<int> stored() {
        std::vector<int> out;
        for (int i = 0; rt.prefs().has_key("Rune_List" + std::to_string(i)); ++i)
            out.push_back(rt.prefs().get_int("Rune_List" + std::to_string(i), -1));
        return out;
    }
};

}  // namespace

TEST(MainRunePage, IsWiredToTheRecordAndTheHubBothWays) {
    MainScreen s([](pk::Prefs& p) {
        p.set_int("Rune_List0", Wind_Mid);
        p.set_int("Page_1_0", Fire_Legend);
        p.set_bool("Tutorial", true);
    });
    Data_Manager& d = *Data_Manager::_Inst;
    Rune_Page& page = *Rune_Page::_Inst;
    Game_Manager& hub = *Game_Manager::_Inst;
    EXPECT_EQ(d.rune_inventory.get(), page.RuneCtr);
    EXPECT_EQ(d.Rune_Page_1.get(), page.Tab_1_Page);
    EXPECT_EQ(d.Rune_Page_2.get(), page.Tab_2_Page);
    EXPECT_FLOAT_EQ(d.Rune_Fire_Value, 0.15f);
    ASSERT_TRUE(hub.Rune_Ctr);

    // An inventory tap opens the hub's information pop-up, filled by the rune page.
    page.RuneCtr->Rune_List[0]->RuneInfo_On();
    pk::Object* info = hub.RuneInfo_Pop.get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->active_self());
    EXPECT_EQ(info->get_in_children<RuneInfo_Pop>()->tx_Value->text, "+2%");
    // Its select control closes it and highlights the slots that take the rune.
    hub.RuneInfo_Off_Select();
    EXPECT_TRUE(page.Tab_1_Page->RuneSlot_List[4]->highlighted());
    EXPECT_FALSE(page.Tab_1_Page->RuneSlot_List[0]->highlighted());

    // The hub's input gate holds the rune page too.
    hub.Main_Touch = false;
    page.Tab_2_On();
    EXPECT_EQ(page._PageType, Rune_Page_1);
}

TEST(MainRunePage, TheBonusStageRuneJoinsTheStoredListSortedAndSaved) {
    DataSaver::TimeAtt_Rune = Fire_Low;
    DataSaver::CreateTimeRune = true;
    MainScreen s([](pk::Prefs& p) {
        p.set_int("Rune_List0", Ice_Mid);
        p.set_int("Rune_List1", Buff_Rune);
    });
    EXPECT_FALSE(DataSaver::CreateTimeRune);
    EXPECT_EQ(s.stored(), (std::vector<int>{Fire_Low, Ice_Mid, Buff_Rune}));
    EXPECT_EQ(Rune_Page::_Inst->RuneCtr->rune_count(), 3);
}

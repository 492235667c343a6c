// The battle's pop-ups are modal: with one open, a tap or drag on any battle control outside its
// panel changes nothing, and the back key goes to the pop-up (its close, or nothing).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "attacks/ice_age.h"
#include "attacks/meteo_contorl.h"
#include "attacks/ui_ingame.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "platform/draw.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

// Each value but none stands for one modal pop-up of the battle; none is the control case, where
// every control must act. bonus_result is the one that needs the bonus stage instead of world 1,
// so battle_for and make_ready branch on it.
enum class Pop { none, pause, continue_offer, win, lose, bonus_result };

// Maps a case to the object name that visible and find look up, so these strings must match the
// scene. The return after the switch is reached only by a value outside the enum.
const char* name_of(Pop p) {
    switch (p) {
        case Pop::none: return "none";
        case Pop::pause: return "Pause_Pop";
        case Pop::continue_offer: return "Continue_Pop";
        case Pop::win: return "Win_Pop";
        case Pop::lose: return "Lose_Pop";
        case Pop::bonus_result: return "TimeAttResult_Pop";
    }
    return "";
}

// The two dice a drag would merge: neighbours in the last column, clear of every panel.
constexpr int k_drag_from = 13, k_drag_to = 20;

// Everything a battle control can change.
struct Snapshot {
    // Gold, dice bought and wave catch a purchase or an early wave even when nothing on the board
    // has moved.
    int gold = 0, bought = 0, wave = 0;
    bool next_shown = false;
    std::array<int, 6> upgrades{};
    bool start_effect = false, meteor_circle = false, ice_circle = false;
    struct Die {
        bool used;
        int level, element;
        float x, y;
        bool lifted;
        // Floats are compared exactly on purpose: a die nudged by any amount counts as a change.
        bool operator==(const Die&) const = default;
    };
    std::vector<Die> dice;
    // The reasons time is being held, so a control that stops or releases time shows up even if it
    // changes no other field.
    std::vector<std::string> holds;
    bool operator==(const Snapshot&) const = default;
};

// Reads the state without stepping the battle, so two calls with nothing between them compare
// equal. A new battle control needs its effect recorded here, or the blocked test would pass
// without noticing it.
Snapshot snapshot(BattleFixture& b) {
    Data_Manager& d = b.record();
    Ingame_Manager& m = b.battle();
    Snapshot s;
    s.gold = d.InGameMoney;
    s.bought = d.DiceCreateCount;
    s.wave = d.Wave_Level;
    s.next_shown = b.visible("NextBttn");
    s.upgrades = {d.InFireUpgrade_Level, d.InIceUpgrade_Level, d.InWindUpgrade_Level,
                  d.InLightningUpgrade_Level, d.InLandUpgrade_Level, d.InPoisonUpgrade_Level};
    s.start_effect = m.WizardPlayer->Effect_Start->active_self();
    s.meteor_circle = m.Meteo_Ctr->MagicCircle->active_self();
    s.ice_circle = m.IceAgeSkill->MagicCircle->active_self();
    for (const Board* die : m.Board_Ctr->Borad_List) {
        const pk::Vec3 p = die->object().local_position;
        s.dice.push_back({die->Use, die->Level, int(die->Skill_Element), p.x, p.y, die->Select});
    }
    for (const auto& h : b.rt().time_holds().holds()) s.holds.push_back(h.reason);
    return s;
}

pk::Vec2 canvas_of(const pk::Object& o) { return pk::world_to_canvas(o.world_position()); }

// Uses the slot's OriginPos, not the die's current position, so the point stays right while a die
// is carried. OriginPos is local to the board, hence the trip through the board's world matrix
// before the change to canvas coordinates.
pk::Vec2 slot_home(BattleFixture& b, int slot) {
    const Borad_Ctr& board = *b.battle().Board_Ctr;
    return pk::world_to_canvas(board.object().world_matrix().apply(board.Borad_List[size_t(slot)]->OriginPos));
}

// The step between down and up gives each event its own frame, as with a real finger.
void tap(BattleFixture& b, pk::Vec2 at) {
    b.rt().input().pointer_down(at);
    b.step();
    b.rt().input().pointer_up(at);
    b.step();
}

// Moves the finger in four steps, at 1/4, 1/2, 3/4 and the whole of the path, with a frame after
// each one. The last move lands exactly on the target, so the release at the same point adds no
// jump.
void drag(BattleFixture& b, pk::Vec2 from, pk::Vec2 to) {
    b.rt().input().pointer_down(from);
    b.step();
    for (int k = 1; k <= 4; ++k) {
        b.rt().input().pointer_drag(from + (to - from) * (float(k) / 4.f));
        b.step();
    }
    b.step(3);  // over the target long enough for the trigger pass
    b.rt().input().pointer_up(to);
    b.step();
}

struct Control {
    std::string name;
    std::vector<pk::Vec2> points;  // where the finger goes: one tap, or a drag from / to
};

// Lists the controls in a fixed order, which lets the first test pick number i out of a fresh
// battle each time. Every object named here must exist in the scene, since the result of find is
// dereferenced unchecked.
std::vector<Control> controls(BattleFixture& b) {
    std::vector<Control> out;
    auto add = [&](const char* object) { out.push_back({object, {canvas_of(*b.rt().find(object))}}); };
    add("CreateDice");
    add("NextBttn");
    add("Ultimate_Bttn");
    for (const char* up : {"Fire_Upgrade", "Ice_Upgrade", "Wind_Upgrade", "Lightning_Upgrade", "Land_Upgrade",
                           "Poison_Upgrade"})
        add(up);
    add("FireSkill");
    add("IceSkill");
    out.push_back({"die drag", {slot_home(b, k_drag_from), slot_home(b, k_drag_to)}});
    return out;
}

// The number of points selects the gesture: one is a tap, otherwise the first two are the start
// and end of a drag.
void use(BattleFixture& b, const Control& c) {
    if (c.points.size() == 1)
        tap(b, c.points[0]);
    else
        drag(b, c.points[0], c.points[1]);
}

// A battle in its first wave where every control can act: gold for everything, the early-wave
// button up, the ultimate and both skills ready, two twin dice side by side.
BattleFixture battle_for(Pop pop) { return pop == Pop::bonus_result ? BattleFixture::bonus_stage() : BattleFixture::world(1); }

// Brings the battle to a state where each control has something to do, then opens the pop-up last,
// so that none of the preparation runs under a blocker. A control left unprepared would make
// "nothing changes" true for the wrong reason.
void make_ready(BattleFixture& b, Pop pop) {
    b.step();
    if (pop == Pop::bonus_result)
        b.run(3.1f);
    else
        b.start_first_wave();
    Data_Manager& d = b.record();
    d.Ability_Lock[UI_Ingame::k_meteo_ability] = d.Ability_Lock[UI_Ingame::k_iceage_ability] = true;
    UI_Ingame& hud = *b.battle().UI_InGame->get<UI_Ingame>();
    hud.Upgrade_On();
    hud.FullGage_Skill();
    d.InGameMoney = 100000;
    // The gold was written straight into the record, so the check is run by hand afterwards.
    d.CheckInGameMoney();
    b.spawner().NextBttnOn();
    b.wizard().Bar_Gage->fill_amount = 1;
    b.wizard().BarSkill = true;
    // Both dice get the same element and level, which is what makes them twins that can merge.
    // Each is activated before it receives its values.
    for (int slot : {k_drag_from, k_drag_to}) {
        Board& die = *b.battle().Board_Ctr->Borad_List[size_t(slot)];
        die.object().set_active(true);
        die.set_die(SKILL_FIRE, 1);
    }
    b.battle().Board_Ctr->CheckAvailable_Skill();
    // Fewer than 25 diamonds cannot buy the continue, so that offer stays open while the controls
    // are tried.
    b.with_diamonds(0);
    switch (pop) {
        case Pop::none: break;
        case Pop::pause: b.battle().Pause_Pop_On(); break;
        // The first death of a battle opens the continue offer, so no direct call is needed.
        case Pop::continue_offer: b.kill_wizard(); break;
        case Pop::win: b.battle().Win_Pop_On(); break;
        case Pop::lose: b.battle().Lose_Pop_On(); break;
        case Pop::bonus_result: b.battle().TimeAttResult_Pop_On(); break;
    }
    b.step();
}

}  // namespace

TEST(PopupLayer, EveryBattleControlActsWhenNoPopUpIsOpen) {
    // The other half of the table: without a pop-up each control does change the battle, so the
    // "nothing changes" below is the blocker's doing.
    size_t n = 0;
    {
        // A throwaway battle that only supplies the number of controls; the block ends its life
        // before the real ones are built.
        BattleFixture probe = battle_for(Pop::none);
        make_ready(probe, Pop::none);
        n = controls(probe).size();
    }
    // Each control gets a new battle, because the one before it has spent gold, moved dice or
    // started a skill.
    for (size_t i = 0; i < n; ++i) {
        BattleFixture b = battle_for(Pop::none);
        make_ready(b, Pop::none);
        const Control c = controls(b)[i];
        const Snapshot before = snapshot(b);
        use(b, c);
        EXPECT_NE(snapshot(b), before) << c.name;
    }
}

TEST(PopupLayer, WithAPopUpOpenNoControlOutsideItsPanelChangesAnything) {
    for (Pop pop : {Pop::pause, Pop::continue_offer, Pop::win, Pop::lose, Pop::bonus_result}) {
        BattleFixture b = battle_for(pop);
        make_ready(b, pop);
        ASSERT_TRUE(b.visible(name_of(pop))) << name_of(pop);
        EXPECT_TRUE(b.rt().is_modal_open());
        // The panel is the part of the pop-up that may take the finger; the rest of it is the
        // blocker.
        const pk::Graphic& panel = *b.rt().find(name_of(pop))->find("Panel")->get<pk::Graphic>();
        for (const Control& c : controls(b)) {
            // Guards the test itself: a point inside the panel could press one of the pop-up's own
            // buttons, and the comparison would then say nothing about the blocker.
            for (pk::Vec2 p : c.points)
                ASSERT_FALSE(panel.contains_world(pk::canvas_to_world(p))) << c.name << " lies under " << name_of(pop);
            // Taken again for each control, so that a change is blamed on the control that caused
            // it and not on all those after it.
            const Snapshot before = snapshot(b);
            use(b, c);
            EXPECT_EQ(snapshot(b), before) << name_of(pop) << " x " << c.name;
        }
        EXPECT_TRUE(b.visible(name_of(pop))) << name_of(pop);
    }
}

TEST(PopupLayer, TheBackKeyClosesThePauseAndIsIgnoredByPopUpsWithoutAClose) {
    struct Case {
        Pop pop;
        bool closes;
    };
    for (const Case c : {Case{Pop::pause, true}, Case{Pop::continue_offer, false}, Case{Pop::win, false},
                         Case{Pop::lose, false}, Case{Pop::bonus_result, false}}) {
        BattleFixture b = battle_for(c.pop);
        make_ready(b, c.pop);
        // Read with the pop-up already open: a pop-up that ignores the key must leave this scale
        // as it is, while closing the pause must bring it back to 1.
        const float scale = b.rt().time_scale();
        // The win and bonus pop-ups grant rewards on opening, so the totals are read after that;
        // the back key must not grant anything more.
        const int gold = b.record().GameGold, dia = b.record().GameDia;
        b.rt().input().back();
        b.step();
        EXPECT_FALSE(b.rt().input().back_pressed()) << "the pop-up took the back key";
        b.run(0.3f);  // past a closing animation
        EXPECT_EQ(b.visible(name_of(c.pop)), !c.closes) << name_of(c.pop);
        EXPECT_EQ(b.rt().time_scale(), c.closes ? 1.f : scale) << name_of(c.pop);
        EXPECT_FALSE(b.rt().screen_load_pending()) << name_of(c.pop);
        EXPECT_EQ(b.record().GameGold, gold);
        EXPECT_EQ(b.record().GameDia, dia);
    }
}

TEST(PopupLayer, ThePanelsOwnButtonsTakeTheFingerAndTheBackdropDims) {
    BattleFixture b = battle_for(Pop::pause);
    make_ready(b, Pop::pause);
    pk::Object& pause = *b.rt().find("Pause_Pop");
    const pk::Image& backdrop = *pause.get<pk::Image>();
    b.run(0.3f);  // "Pop_On" done
    EXPECT_FLOAT_EQ(backdrop.color.a, 0.6f);
    // With no negative channel, a sum of zero means that all three are zero: the backdrop is black
    // and only its alpha dims the battle.
    EXPECT_EQ(backdrop.color.r + backdrop.color.g + backdrop.color.b, 0.f);
    tap(b, canvas_of(*pause.find("Panel/Resume_Bttn")));
    b.run(0.3f);
    EXPECT_FALSE(b.visible("Pause_Pop"));
    EXPECT_FALSE(b.rt().is_modal_open());
    EXPECT_EQ(b.rt().time_scale(), 1.f);
}

TEST(PopupLayer, ADragBegunBeforeAPopUpOpensCannotEndUnderIt) {
    // The wizard falls while the player is carrying a die over its twin.
    BattleFixture b = battle_for(Pop::none);
    make_ready(b, Pop::none);
    const pk::Vec2 from = slot_home(b, k_drag_from), to = slot_home(b, k_drag_to);
    b.rt().input().pointer_down(from);
    b.step();
    b.rt().input().pointer_drag(to);
    // Holds the die over its twin for a few frames so the trigger pass can register the overlap;
    // without that, the missing merge below would prove nothing.
    b.step(4);
    Board& carried = *b.battle().Board_Ctr->Borad_List[size_t(k_drag_from)];
    ASSERT_TRUE(carried.Select);
    b.kill_wizard();
    ASSERT_TRUE(b.visible("Continue_Pop"));
    EXPECT_FALSE(carried.Select);  // put down: it goes home once time runs again
    b.rt().input().pointer_up(to);
    b.step();
    const Board& twin = *b.battle().Board_Ctr->Borad_List[size_t(k_drag_to)];
    // A merge would use up the carried die and raise the twin from level 1, so both are checked.
    EXPECT_TRUE(carried.Use);
    EXPECT_EQ(twin.Level, 1);  // no merge under the pop-up
}

TEST(PopupLayer, TheWaveBannerEffectsAndNumbersDrawUnderThePause) {
    BattleFixture b = battle_for(Pop::none);
    make_ready(b, Pop::none);
    // The banner, the number and the ultimate's effects are all started before the pause opens, so
    // that they are live when the draw list is collected.
    b.battle().WaveCount_Text_On();
    b.battle().SetDamage(123, {0, 3, 0}, 1);
    b.wizard().StartUltimate();  // the start effect and its dimmer
    b.step();
    b.battle().Pause_Pop_On();
    ASSERT_TRUE(b.visible("WaveLevel_Text"));
    pk::Object& pause = *b.rt().find("Pause_Pop");
    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(b.rt().roots(), items);
    // Walks up the parents, counting the pause object itself as inside. A null object, as for
    // particles, gives false and so must be drawn below.
    auto under_pause = [&](const pk::Object* o) {
        for (; o; o = o->parent())
            if (o == &pause) return true;
        return false;
    };
    // The list size stands for "not found", which the assertion after the loop turns into a
    // failure.
    size_t backdrop = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].graphic == pause.get<pk::Graphic>()) backdrop = i;
    ASSERT_LT(backdrop, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const pk::Object* o = items[i].graphic ? &items[i].graphic->object() : nullptr;
        // Position in the list is the draw order. The backdrop belongs to the pause and sits
        // exactly at its own index, hence GE here and a strict LT for the rest.
        if (under_pause(o)) EXPECT_GE(i, backdrop);
        else EXPECT_LT(i, backdrop) << (o ? o->name : std::string("particles"));
    }
}

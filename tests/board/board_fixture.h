#pragma once
// A battle canvas with the real board and bars, a stand-alone game record and a recording
// battle controller. Pointer helpers go through the runtime's input path in canvas units.
#include <memory>
#include <string>
#include <vector>

#include "attacks/bar_ctr.h"
#include "attacks/horizontal_bar.h"
#include "attacks/vertical_bar.h"
#include "audio/sound_managers.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "scenes/bar_scene.h"
#include "scenes/board_scene.h"
#include "support/sound_plays.h"

struct Shot {
    int row, level, element;
    bool operator==(const Shot&) const = default;
};

// The battle controller as the board and bars see it: records what they ask.
class RecordingBattle : public pk::Component, public DiceBattleHooks {
public:
    Borad_Ctr* board = nullptr;
    Bar_Ctr* bars = nullptr;
    bool touch = false;
    std::vector<Shot> shots;
    std::vector<int> tutorials;
    int tutorial_off = 0, create_on = 0, home = 0, normal_bar = 0, knock_back = 0;

    bool tutorial_touch() const override { return touch; }
    void set_tutorial_touch(bool on) override { touch = on; }
    void Tutorial_Off() override { ++tutorial_off; }
    void PlayTutorial(int idx) override { tutorials.push_back(idx); }
    void CreateDice_On() override { ++create_on; }
    void Pause_Home_Bttn() override { ++home; }
    void SetDicePrice() override {
        if (Data_Manager::_Inst) Data_Manager::_Inst->SetDicePrice();
    }
    void StartNormalBar() override {
        ++normal_bar;
        bars->StartNormalBar();
    }
    void LockUpDownLine() override { board->LockUpDownLine(); }
    void SamllKockBack() override { ++knock_back; }
    void ShotSkill(int row, int level, int element) override { shots.push_back({row, level, element}); }
};

class BoardFixture {
public:
    pk::Runtime rt;
    Data_Manager data;  // not on an object: no tables, no store, just the fields
    pk::Object* canvas = nullptr;
    Borad_Ctr* board = nullptr;
    Bar_Ctr* bars = nullptr;
    RecordingBattle* battle = nullptr;

    BoardFixture() {
        Data_Manager::_Inst = &data;
        data.Tutorial_Use = true;
        data.InGameMoney = 100000;
        data.SetDicePrice();
        ensure_sound_managers(rt);
        canvas = &pk::make_canvas(rt, "Canvas", 100);
        board = &board::build_board(rt, *canvas, 100);
        bars = &attacks::build_bars(rt, *canvas, *board);
        pk::Object& host = rt.create("Ingame_Manager");
        battle = &host.add<RecordingBattle>([&](RecordingBattle& b) {
            b.board = board;
            b.bars = bars;
        });
        attacks::link_battle(*board, *bars, pk::Handle<DiceBattleHooks>(battle, host.id()));
        rt.wake_pending();
        rt.step();  // the board's first frame builds its slots
    }
    ~BoardFixture() {
        if (Data_Manager::_Inst == &data) Data_Manager::_Inst = nullptr;
    }

    void script(std::initializer_list<double> values) { rt.set_random(std::make_unique<pk::ScriptedRandom>(values)); }
    int plays(std::string_view cue) { return pk_test::cue_plays(rt, cue); }

    Board& slot(int i) { return *board->Borad_List.at(size_t(i)); }

    // A die put straight onto the board.
    Board& place(int i, SKILL_ELEMENT element, int level) {
        Board& b = slot(i);
        b.object().set_active(true);
        b.set_die(element, level);
        board->CheckAvailable_Skill();
        return b;
    }

    pk::Vec2 canvas_of(int i) { return pk::world_to_canvas(slot(i).object().world_position()); }
    pk::Vec2 home_canvas_of(int i) {
        return pk::world_to_canvas(board->object().world_matrix().apply(slot(i).OriginPos));
    }

    // Press on slot `from`, drag to `to` in a few moves, hold there for a few steps.
    void press_and_drag(int from, pk::Vec2 to) {
        const pk::Vec2 start = canvas_of(from);
        rt.input().pointer_down(start);
        rt.step();
        for (int k = 1; k <= 4; ++k) {
            rt.input().pointer_drag(start + (to - start) * (static_cast<float>(k) / 4.f));
            rt.step();
        }
        rt.step(1.f / 60.f, 3);
    }
    void release(pk::Vec2 at) {
        rt.input().pointer_up(at);
        rt.step();
    }
    void drag_onto(int from, int to) {
        const pk::Vec2 target = home_canvas_of(to);
        press_and_drag(from, target);
        release(target);
    }
};

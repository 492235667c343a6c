/*
 * Moves the bar by tween from its start x to its end x and turns the column triggers it enters
 * into line checks on the board. A normal sweep's completion resets the bar and starts the next,
 * so it loops until stopped; a tutorial sweep runs once, hides the bar and advances the tutorial
 * by one step. Board and battle are reached through the Bar_Ctr above the bar, and calls to them
 * are skipped when it is absent.
 */
#include "attacks/vertical_bar.h"

#include <charconv>

#include "attacks/bar_ctr.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

namespace {

// "Coll12" with prefix 4 gives 12. Text after the digits is ignored; a name with no number there,
// or one too large for int, gives -1.
int number_after(std::string_view name, size_t prefix) {
    if (name.size() <= prefix) return -1;
    int value = -1;
    auto [end, ec] = std::from_chars(name.data() + prefix, name.data() + name.size(), value);
    return ec == std::errc() ? value : -1;
}

}  // namespace

float bar_sweep_time() {
    const Data_Manager* data = Data_Manager::_Inst;
    return data ? data->Ability_12_BarSpeed : 6.5f;
}

Vertical_Bar::Vertical_Bar() {
    listen_for_tags({"CollBar_Vertical"});
    op("MoveComplate", [this] { MoveComplate(); });
    op("Tutorial_Move_Complate", [this] { Tutorial_Move_Complate(); });
    op("SliceBar", [this] { SliceBar(); });
    op("ReturnScale", [this] { ReturnScale(); });
}

void Vertical_Bar::awake() { object().set_active(false); }

Bar_Ctr* Vertical_Bar::ctr() const { return bar_ctr_above(object()); }

void Vertical_Bar::on_trigger_enter(pk::TriggerArea& other) {
    if (other.object().tag != "CollBar_Vertical") return;
    const int column = number_after(other.object().name, k_name_prefix);
    if (Bar_Ctr* c = ctr())
        if (Borad_Ctr* board = c->board.get()) board->CheckVerticalityLine(column);
}

bool Vertical_Bar::sweeping() const { return rt().tweens().is_running(m_sweep); }

void Vertical_Bar::sweep(bool tutorial) {
    StopBar();
    const pk::Vec3 here = object().local_position;
    // Linear easing keeps the bar's speed constant. The duration is read anew for each sweep, so a
    // changed bar speed counts from the next one.
    m_sweep = rt().tweens().local_move_to(object(), {EndPos.x, here.y, here.z}, bar_sweep_time(), pk::Ease::Linear);
    rt().tweens().on_complete(m_sweep, [this, tutorial] { tutorial ? Tutorial_Move_Complate() : MoveComplate(); });
}

void Vertical_Bar::MoveBar() { sweep(false); }

void Vertical_Bar::StopBar() {
    rt().tweens().stop(m_sweep);
    m_sweep = {};
}

void Vertical_Bar::SetInit() {
    pk::Vec3& p = object().local_position;
    p = {StartPos.x, p.y, 0};
}

void Vertical_Bar::MoveComplate() {
    SetInit();
    MoveBar();
}

void Vertical_Bar::StartNormalBar() {
    SetInit();
    MoveBar();
}

void Vertical_Bar::StartUltimate() { StopBar(); }

// Restores all of StartPos, whereas SetInit keeps the current y and sets z to 0.
void Vertical_Bar::Initalize() {
    StopBar();
    object().local_position = StartPos;
}

void Vertical_Bar::Tutorial_Move() {
    Bar_Ctr* c = ctr();
    if (DiceBattleHooks* h = c ? c->battle.get() : nullptr) h->set_tutorial_touch(true);
    SetInit();
    sweep(true);
}

void Vertical_Bar::Tutorial_Move_Complate() {
    StopBar();
    SetInit();
    object().set_active(false);
    Bar_Ctr* c = ctr();
    DiceBattleHooks* h = c ? c->battle.get() : nullptr;
    // The first finished sweep sees 0, the third 2. The count advances even without battle hooks;
    // then only the third has an effect, as it stores the tutorial index and needs h just for the
    // button call.
    const int done = Tutorialcount++;
    if (!h && done != 2) return;
    switch (done) {
        case 0:
            h->PlayTutorial(0);
            h->CreateDice_On();
            break;
        case 1:
            h->PlayTutorial(1);
            h->set_tutorial_touch(false);
            break;
        case 2:
            DataSaver::TUtorial_Idx = 1;
            if (h) h->Pause_Home_Bttn();
            break;
        default:
            break;
    }
}

// The animation starts at 0 s, the bar shrinks to 0.3 of its height at 1 s and is back to full at
// 6 s.
void Vertical_Bar::SliceBar_Ani() {
    if (Ani_Slice) Ani_Slice->play_from_start("play");
    invoke("SliceBar", k_slice_delay);
}

void Vertical_Bar::SliceBar() {
    object().local_scale = {1, k_slice_height, 1};
    Bar_Ctr* c = ctr();
    if (DiceBattleHooks* h = c ? c->battle.get() : nullptr) h->LockUpDownLine();
    invoke("ReturnScale", k_slice_time);
}

void Vertical_Bar::ReturnScale() { object().local_scale = {1, 1, 1}; }

/*
 * Sweeps the bar along y with a tween and turns each row collider it enters into a
 * CheckHorizontalLine call. StartUltimate resets the bar and launches the sweep; its completion
 * clears Ultimate on the controller and asks the battle for the normal bar.
 */
#include "attacks/horizontal_bar.h"

#include <charconv>

#include "attacks/bar_ctr.h"
#include "board/borad_ctr.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

Horizontal_Bar::Horizontal_Bar() {
    listen_for_tags({"CollBar_Horizontal"});
    op("MoveComplate", [this] { MoveComplate(); });
}

void Horizontal_Bar::awake() {
    if (pk::Object* parent = object().parent()) Bar_Ctr = parent->get<::Bar_Ctr>();
    object().set_active(false);
}

void Horizontal_Bar::on_trigger_enter(pk::TriggerArea& other) {
    if (other.object().tag != "CollBar_Horizontal" || !Bar_Ctr) return;
    const std::string& name = other.object().name;
    if (name.size() <= k_name_prefix) return;
    int row = -1;
    // The digits after the first four characters are the row, so a name like "Line12" gives 12.
    // Without digits from_chars leaves row at -1, which is still passed to the board.
    std::from_chars(name.data() + k_name_prefix, name.data() + name.size(), row);
    if (Borad_Ctr* board = Bar_Ctr->board.get()) board->CheckHorizontalLine(row);
}

bool Horizontal_Bar::sweeping() const { return rt().tweens().is_running(m_sweep); }

void Horizontal_Bar::MoveBar() {
    StopBar();  // one sweep at a time
    const pk::Vec3 here = object().local_position;
    m_sweep = rt().tweens().local_move_to(object(), {here.x, EndPos.y, here.z}, k_sweep_time, pk::Ease::Linear);
    rt().tweens().on_complete(m_sweep, [this] { MoveComplate(); });
}

void Horizontal_Bar::StopBar() {
    rt().tweens().stop(m_sweep);
    m_sweep = {};
}

void Horizontal_Bar::SetInit() {
    pk::Vec3& p = object().local_position;
    p = {p.x, StartPos.y, 0};
}

void Horizontal_Bar::MoveComplate() {
    UltimateCount += 1;
    // Cleared before the restart below, because a normal start is ignored while Ultimate is true.
    if (Bar_Ctr) Bar_Ctr->Ultimate = false;
    SetInit();
    if (UltimateCount < 1 || !Bar_Ctr) return;
    if (DiceBattleHooks* h = Bar_Ctr->battle.get()) h->StartNormalBar();
}

// Does not activate the object, which awake and StartNormalBar leave inactive.
void Horizontal_Bar::StartUltimate() {
    SetInit();
    MoveBar();
}

void Horizontal_Bar::StartNormalBar() {
    StopBar();
    object().set_active(false);
}

void Horizontal_Bar::Initalize() {
    StopBar();
    object().local_position = StartPos;
}

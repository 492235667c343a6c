/*
 * Runs one dice slot: creating, levelling, locking and emptying its die, and dragging it onto
 * another. Pointer events move the die while trigger events keep SelectIdx pointing at the slot
 * beneath it; the release reads SelectIdx, asks the parent Borad_Ctr whether the two dice combine,
 * and either empties this slot or tweens the die home. Use, Lock and Select are the state these
 * paths share, so each way of ending a drag has to clear Select, the lifted drawing order and the
 * enlarged scale together.
 */
#include "board/board.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "audio/sound_managers.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"

namespace {

// The number after a trigger's name prefix ("Borad_12" -> 12), -1 when there is none.
int number_after(std::string_view name, size_t prefix) {
    if (name.size() <= prefix) return -1;
    int value = -1;
    const char* first = name.data() + prefix;
    // Parsing stops at the first character that is not a digit, so trailing text after the number
    // is ignored.
    auto [end, ec] = std::from_chars(first, name.data() + name.size(), value);
    return ec == std::errc() ? value : -1;
}

// Tutorial_Use is false while the tutorial is still running; without a record it counts as not
// running.
bool tutorial_running() {
    const Data_Manager* data = Data_Manager::_Inst;
    return data && !data->Tutorial_Use;
}

}  // namespace

Board::Board() {
    listen_for_tags({"Skill"});
    op("UnLockBoard", [this] { UnLockBoard(); });
    op("DecreaseDice", [this] { DecreaseDice(); });
}

void Board::awake() { refresh_lock_icon(); }

// Looked up through the parent on each call and null when the slot has no parent or the parent
// lacks the component, so callers check it.
Borad_Ctr* Board::ctr() const {
    pk::Object* parent = object().parent();
    return parent ? parent->get<Borad_Ctr>() : nullptr;
}

// ---- the die

void Board::SetCreate() {
    pk::Random& random = rt().random();
    const Data_Manager* data = Data_Manager::_Inst;
    const int r = random.range(1, 100);
    const bool page_complete = data && data->RunePage_1_Complate;
    const float spot = data ? data->Ability_1_SpotDice : 0.f;
    // The level 3 case takes the bottom of the roll and the level 2 case the top, so they do not
    // compete unless spot exceeds 99. With spot at 10, rolls above 90 give level 2.
    if (page_complete && r == 1)
        Level = 3;
    else if (static_cast<float>(r) > 100.f - spot)
        Level = 2;
    else
        Level = 1;
    Use = true;
    SetRandomElement();
    refresh_lock_icon();
    object().local_scale = {0, 0, 1};
    rt().tweens().scale_to(object(), {1, 1, 1}, k_grow_time, pk::Ease::OutBack);
}

void Board::SetRandomElement() {
    // The upper bound is exclusive, so this draws 0 to 5.
    Skill_Element = static_cast<SKILL_ELEMENT>(rt().random().range(0, 6));
    SetImage();
}

// No cap is applied here; the drop handler tests k_max_die_level before it asks for a merge.
void Board::LevelUp() {
    Level += 1;
    if (!tutorial_running()) {
        SetRandomElement();
        return;
    }
    // The tutorial's merge always shows a wind die, then runs its third sweep.
    Skill_Element = SKILL_WIND;
    SetImage();
    if (Borad_Ctr* board = ctr())
        if (BoardBarHooks* bar = board->bar.get()) bar->Tutorial_Move();
}

void Board::SetImage() {
    Borad_Ctr* board = ctr();
    if (face && board) face->sprite = board->face_sprite(Skill_Element, Level);
    if (level_text) {
        const bool star = !is_base() && Level >= 7;
        level_text->object().set_active(star);
        if (star) level_text->text = std::to_string(Level);
    }
}

void Board::DecreaseDice() {
    if (!Use) return;  // emptied (merged away) while the decrease was pending: nothing to shrink
    // A level 3 die becomes level 2 and keeps its element. A level 1 die has no lower level, so
    // its slot is emptied and the board rechecks its skills.
    if (Level > 1) {
        Level -= 1;
        SetImage();
        return;
    }
    Level = 1;
    empty_slot();
    if (Borad_Ctr* board = ctr()) board->CheckAvailable_Skill();
}

void Board::LockBorad() {
    set_lock(true);
    // This lock ends by itself after k_lock_time, through the operation named in the constructor;
    // a lock made with set_lock alone stays until something clears it.
    invoke("UnLockBoard", k_lock_time);
}

void Board::UnLockBoard() { set_lock(false); }

void Board::set_lock(bool on) {
    Lock = on;
    // A die locked while it is being dragged is put back: it may not be moved any more.
    if (on && Select) cancel_drag();
    refresh_lock_icon();
}

// Clips start only on a change of state, so repeated calls do not restart a running "lock". "off"
// is played only when the animator has no state yet, which lets an "unlock" in progress finish.
void Board::refresh_lock_icon() {
    if (!Ani_Lock) return;
    const bool showing = Ani_Lock->is_playing("lock");
    if (Lock && !showing) Ani_Lock->play_from_start("lock");
    else if (!Lock && showing) Ani_Lock->play_from_start("unlock");
    else if (!Lock && !Ani_Lock->current()) Ani_Lock->play("off");
}

void Board::play_active() {
    if (Ani_Active) Ani_Active->play_from_start("play");
}

void Board::set_base() {
    Skill_Element = SKILL_BASE;
    Level = 1;
    Use = true;
    SetImage();
}

void Board::set_die(SKILL_ELEMENT element, int level) {
    Skill_Element = element;
    Level = level;
    Use = true;
    object().set_active(true);  // an emptied slot hides its die
    SetImage();
}

void Board::Initalize() {
    SelectIdx = -1;
    // Tweens stop before position and scale are reset, otherwise a running one would overwrite the
    // values set below.
    rt().tweens().stop_all(object());
    Select = false;
    Use = false;
    lift(false);
    object().local_position = OriginPos;
    object().local_scale = {1, 1, 1};
    // A reset clears every lock, including a row lock whose unlock was cancelled.
    Lock = false;
    refresh_lock_icon();
    object().set_active(false);
}

void Board::empty_slot() {
    // Also ends a drag: a slot emptied under the pointer must come back clean when reused.
    rt().tweens().stop_all(object());
    // Lock is left as it was, unlike in Initalize.
    Use = false;
    Select = false;
    SelectIdx = -1;
    lift(false);
    object().local_position = OriginPos;
    object().local_scale = {1, 1, 1};
    object().set_active(false);
}

// ---- drag and merge

bool Board::touch_blocked() const {
    if (!Use || is_base() || Lock) return true;
    const Borad_Ctr* board = ctr();
    const DiceBattleHooks* hooks = board ? board->hooks() : nullptr;
    return hooks && hooks->tutorial_touch();
}

void Board::on_pointer_down(const pk::PointerEvent& e) {
    if (touch_blocked()) return;
    // The die may still be growing or gliding home; that tween would fight the drag.
    rt().tweens().stop_all(object());
    Select = true;
    m_pointer = e.world;
    object().local_scale = {k_lift_scale, k_lift_scale, 1};
    lift(true);
}

void Board::on_drag(const pk::PointerEvent& e) {
    if (touch_blocked() || !Select) return;
    // The die moves by the pointer's change since the last event, so it keeps the offset at which
    // it was grabbed instead of jumping to centre on the pointer.
    object().set_world_position(object().world_position() + (e.world - m_pointer));
    pk::Vec3& local = object().local_position;
    local.x = std::clamp(local.x, k_min_x, k_max_x);
    local.y = std::clamp(local.y, k_min_y, k_max_y);
    // Stored even when the clamp held the die back, so the die follows at once when the pointer
    // turns round, without first making up the overshoot.
    m_pointer = e.world;
}

void Board::on_pointer_up(const pk::PointerEvent&) {
    if (touch_blocked()) {
        // Locked (or frozen by the tutorial) mid-drag: the die may not stay in the air.
        if (Select) cancel_drag();
        return;
    }
    if (!Select) return;
    Select = false;
    object().local_scale = {1, 1, 1};
    lift(false);
    Borad_Ctr* board = ctr();
    bool merged = false;
    if (SelectIdx == -1 || !board) {
        go_home();
    } else if (Level < k_max_die_level && board->CombineCheck(SelectIdx, Level, Skill_Element)) {
        // The target is levelled first because empty_slot resets SelectIdx to -1. The skill check
        // comes last so that it sees this slot already emptied.
        board->LevelUpSkill(SelectIdx);
        empty_slot();
        play_sound_cue("Sound_DiceMerge");
        board->CheckAvailable_Skill();
        merged = true;
    } else {
        go_home();
    }
    SelectIdx = -1;
    // The hint stays up until the merge is made, so a missed drop still shows what to do.
    if (merged && tutorial_running())
        if (DiceBattleHooks* hooks = board->hooks()) hooks->Tutorial_Off();
}

void Board::on_pointer_cancel() {
    if (Select) cancel_drag();
}

void Board::go_home() { rt().tweens().local_move_to(object(), OriginPos, k_home_time); }

void Board::cancel_drag() {
    Select = false;
    SelectIdx = -1;
    object().local_scale = {1, 1, 1};
    lift(false);
    go_home();
}

void Board::over_slot(pk::TriggerArea& other) {
    if (!Select || other.object().tag != "Skill") return;
    SelectIdx = number_after(other.object().name, k_name_prefix);
}

void Board::on_trigger_enter(pk::TriggerArea& other) { over_slot(other); }

void Board::on_trigger_stay(pk::TriggerArea& other) { over_slot(other); }

// Any die left clears the target, even if another is still overlapped; the next stay event for
// that one sets it again.
void Board::on_trigger_exit(pk::TriggerArea& other) {
    if (other.object().tag == "Skill") SelectIdx = -1;
}

void Board::lift(bool on) {
    const Borad_Ctr* board = ctr();
    const int order = board ? board->lift_sorting_order : 0;
    if (shadow) {
        shadow->object().set_active(on);
        shadow->override_sorting = on;
        shadow->sorting_order = order;
    }
    for (pk::Graphic* g : {static_cast<pk::Graphic*>(face), static_cast<pk::Graphic*>(level_text)}) {
        if (!g) continue;
        g->override_sorting = on;
        // One above the shadow, so the face and level text are drawn over it while lifted.
        g->sorting_order = order + 1;
    }
}

#pragma once
// One slot of the dice board: its die (element, level), lock, and the drag that merges it.
//
// - The slot object is the die: it is inactive while empty, so an empty slot has no trigger
//   area and cannot be dropped on.
// - While dragged, the die's own trigger area tells which other die it is over (SelectIdx);
//   the drop either merges into that die or tweens home.
// - Lifting a die raises its face, level text and shadow above the other slots with a
//   sorting override; dropping restores hierarchy order.
#include <string_view>

#include "board/skill_element.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tweens.h"
#include "platform/ui.h"

namespace pk {
class Animator;
class Image;
class Text;
}  // namespace pk
class Borad_Ctr;

class Board : public pk::Component, public pk::PointerHandler {
public:
    // The drag clamp, in the board panel's units.
    static constexpr float k_min_x = -437.5f, k_max_x = 438.5f;
    static constexpr float k_min_y = -140.45f, k_max_y = 151.55f;
    static constexpr float k_lift_scale = 1.2f;
    static constexpr float k_home_time = 0.5f;
    static constexpr float k_grow_time = 0.4f;
    static constexpr float k_lock_time = 5.f;
    static constexpr float k_decrease_time = 1.05f;
    static constexpr int k_name_prefix = 6;  // "Borad_"

    int Index = 0;
    pk::Vec3 OriginPos;
    bool Use = false;
    SKILL_ELEMENT Skill_Element = SKILL_BASE;
    int Level = 1;
    bool Lock = false;
    bool Select = false;
    int SelectIdx = -1;
    pk::Animator* Ani_Lock = nullptr;      // "lock", "unlock" (on the lock icon)
    pk::Animator* Ani_Decrease = nullptr;  // "decrase"
    pk::Animator* Ani_Active = nullptr;    // "play": the firing cue

    // Scene data of our own: the pieces the slot template builds.
    pk::Image* face = nullptr;        // the die picture (raycast target)
    pk::Image* shadow = nullptr;      // shown under a lifted die
    pk::Text* level_text = nullptr;   // the level of star dice (7 and up)

    Board();
    void awake() override;

    void SetCreate();
    void SetRandomElement();
    void LevelUp();
    void SetImage();
    void DecreaseDice();
    void LockBorad();
    void UnLockBoard();
    void Initalize();

    // Base die (a filler that fires base shots and cannot be dragged).
    void set_base();
    // A fixed die (the tutorial's level-1 fire dice).
    void set_die(SKILL_ELEMENT element, int level);
    // Lock flag set by the board's row and outer-row locks; the lock icon follows it.
    void set_lock(bool on);
    // The firing cue of a column sweep.
    void play_active();
    bool is_base() const { return Skill_Element == SKILL_BASE; }

    void on_pointer_down(const pk::PointerEvent& e) override;
    void on_drag(const pk::PointerEvent& e) override;
    void on_pointer_up(const pk::PointerEvent& e) override;
    void on_pointer_cancel() override;  // a pop-up opened mid-drag: the die goes home
    void on_trigger_enter(pk::TriggerArea& other) override;
    void on_trigger_stay(pk::TriggerArea& other) override;
    void on_trigger_exit(pk::TriggerArea& other) override;

private:
    Borad_Ctr* ctr() const;
    bool touch_blocked() const;
    void over_slot(pk::TriggerArea& other);
    void lift(bool on);
    void go_home();
    void cancel_drag();
    void empty_slot();
    void refresh_lock_icon();

    pk::Vec3 m_pointer;  // world position of the last pointer event
};

// The lock icon's marker; the lock's behaviour lives on the slot.
class Board_Lock : public pk::Component {};

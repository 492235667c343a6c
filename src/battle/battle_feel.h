#pragma once
// How the battle feels, on top of its rules: nothing here changes a number of the fight, it
// only reads the battle and shows it.
//
// - BattleFeel (one per battle screen): the wizard's hit points as a figure, a red flash at the
//   screen's edges and a short shake of the hit-point bar when the wizard is hit, a "BOSS"
//   banner with its cue when a boss comes out from under the top bar and a boss bar while it
//   lives, and a hint on the locked Meteor and Ice Age buttons naming the ability that opens
//   them.
// - MonsterLook (one per monster): fades the monster in as it comes out from under the top bar,
//   and tints it ice blue while it is frozen or stunned, thawing with its frost.
// Both run on real frame time where a stopped battle must still finish the effect (the flash,
// the hint), and on game time where the battle's own pace matters (the banner).
#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Animator;
class Image;
class Object;
class Text;
class TintGroup;
}  // namespace pk
class Monster;
class Monster_Ctr;
class UI_Ingame;
class WizardPlayer;

class BattleFeel : public pk::Component {
public:
    static constexpr float k_flash_seconds = 0.45f;
    static constexpr float k_shake_seconds = 0.3f;
    static constexpr float k_shake_amount = 0.09f;   // world units, the bar's sideways swing
    static constexpr float k_banner_seconds = 2.2f;
    static constexpr float k_hint_seconds = 2.2f;

    // ---- scene data
    WizardPlayer* wizard = nullptr;
    pk::Text* hp_text = nullptr;        // "hp / max" on the wizard's bar
    pk::Object* hp_bar = nullptr;       // the bar that shakes on a hit
    pk::Image* hit_vignette = nullptr;  // the red edge flash over the whole screen
    Monster_Ctr* spawner = nullptr;
    pk::Object* boss_banner = nullptr;  // shown with "show" on its animator when a boss enters
    pk::Object* boss_bar = nullptr;     // at the top of the field while a boss lives
    pk::Image* boss_fill = nullptr;     // its fill: the boss's hit points
    float boss_enter_y = 9;             // a boss's centre below this world height has entered
    UI_Ingame* hud = nullptr;
    pk::Object* lock_hint = nullptr;    // the bubble over a locked skill button
    pk::Text* lock_hint_text = nullptr;

    void start() override;
    void update() override;

    // A tap on the Meteor (0) or Ice Age (1) button: when that skill is locked, says which
    // ability opens it.
    void skill_tap(int skill);

    // The boss on the field now (mid or final), or null.
    Monster* live_boss() const;
    bool flashing() const { return m_flash > 0; }

private:
    void refresh_hp_text();
    void hit_feedback(float real_dt);
    void boss_feedback();

    float m_last_hp = -1;
    int m_shown_hp = -1, m_shown_total = -1;
    float m_flash = 0, m_shake = 0;
    pk::Vec3 m_bar_home;
    bool m_bar_home_known = false;
    const Monster* m_announced = nullptr;  // the boss whose banner has played
    float m_banner = 0, m_hint = 0;
};

class MonsterLook : public pk::Component {
public:
    Monster* owner = nullptr;
    pk::TintGroup* whole = nullptr;  // the monster with its bar: the fade-in
    pk::TintGroup* body = nullptr;   // the body only: the frost tint
    pk::Animator* freeze_ani = nullptr;
    float reveal_top = 9.6f;         // local height where the fade-in starts (fully hidden above)
    float reveal_length = 1.3f;      // fully shown this far below it

    void update() override;
    float frost() const { return m_frost; }

private:
    float m_frost = 0;
};

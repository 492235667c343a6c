/*
 * Polls the battle once a frame and turns what it finds into effects; only the hint is requested
 * from outside, through skill_tap(). Hits and boss entries are found by comparing the present
 * state with a remembered one (m_last_hp, m_announced), which starts a countdown that later frames
 * run down to zero. Scene pointers may be null, and the effect that needs a missing one is
 * skipped.
 */
#include "battle/battle_feel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "attacks/ui_ingame.h"
#include "audio/sound_managers.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "battle/wizard_player.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

// The ability names of the ability page, by skill: Meteor, Ice Age.
constexpr const char* k_unlock_text[2] = {"Unlock with the\nmeteo ability", "Unlock with the\nice age ability"};

constexpr pk::Color k_ice{0.55f, 0.8f, 1, 1};

// Opacity of a countdown that ramps up over its first `edge` seconds and down over its last: with
// total 2.2 and edge 0.15, 2.125 s left gives 0.075 / 0.15 = 0.5.
float fade_in_out(float left, float total, float edge) {
    const float t = total - left;
    return std::clamp(std::min(t, left) / edge, 0.f, 1.f);
}

}  // namespace

// ---- the battle

void BattleFeel::start() {
    if (hit_vignette) hit_vignette->object().set_active(false);
    if (boss_banner) boss_banner->set_active(false);
    if (boss_bar) boss_bar->set_active(false);
    if (lock_hint) lock_hint->set_active(false);
    refresh_hp_text();
}

void BattleFeel::update() {
    const float real_dt = time().unscaled_delta;
    refresh_hp_text();
    hit_feedback(real_dt);
    boss_feedback();
    if (m_hint > 0) {
        m_hint = std::max(0.f, m_hint - real_dt);
        if (lock_hint_text) lock_hint_text->color.a = fade_in_out(m_hint, k_hint_seconds, 0.15f);
        if (m_hint <= 0 && lock_hint) lock_hint->set_active(false);
    }
}

void BattleFeel::refresh_hp_text() {
    if (!wizard || !hp_text) return;
    // Rounded up, so 0.3 hit points left read as 1 and a 0 appears only at zero or below.
    const int hp = int(std::ceil(std::max(0.f, wizard->_Hp)));
    const int total = int(std::ceil(std::max(0.f, wizard->_TotalHp)));
    if (hp == m_shown_hp && total == m_shown_total) return;
    m_shown_hp = hp;
    m_shown_total = total;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / %d", hp, total);
    hp_text->text.assign(buf);  // within the string's own buffer: no allocation in a wave
}

void BattleFeel::hit_feedback(float real_dt) {
    if (!wizard) return;
    // A fall of the hit points is a hit; a rise (heal, revive, a new battle) only re-bases.
    if (m_last_hp >= 0 && wizard->_Hp < m_last_hp - 1e-4f) {
        m_flash = k_flash_seconds;
        m_shake = k_shake_seconds;
    }
    // Stored on every call, so one loss starts the effects once; the initial -1 keeps the first
    // frame from counting as a hit.
    m_last_hp = wizard->_Hp;

    if (hit_vignette) {
        if (m_flash > 0) {
            m_flash = std::max(0.f, m_flash - real_dt);
            const float t = m_flash / k_flash_seconds;  // 1 at the hit
            hit_vignette->object().set_active(true);
            // Squared, so the flash drops fast and then lingers: at half time the alpha is about
            // 0.21.
            hit_vignette->color.a = 0.85f * t * t;
        } else if (hit_vignette->object().active_self()) {
            hit_vignette->object().set_active(false);
        }
    }
    if (hp_bar) {
        // The rest position is taken before the first swing, and each swing is set from it instead
        // of added to the current position, so the bar cannot drift.
        if (!m_bar_home_known) {
            m_bar_home = hp_bar->local_position;
            m_bar_home_known = true;
        }
        if (m_shake > 0) {
            m_shake = std::max(0.f, m_shake - real_dt);
            const float left = m_shake / k_shake_seconds;
            // A few quick swings that die out: a fixed curve, so the game's random source is untouched.
            const float swing = std::sin((1 - left) * 6.2831853f * 4) * k_shake_amount * left;
            hp_bar->local_position = m_bar_home + pk::Vec3{swing, 0, 0};
        } else {
            hp_bar->local_position = m_bar_home;
        }
    }
}

Monster* BattleFeel::live_boss() const {
    if (!spawner) return nullptr;
    // The final boss is looked at first and wins if both are on the field.
    for (int index : {Monster_Ctr::k_final_boss_index, Monster_Ctr::k_mid_boss_index}) {
        Monster* m = spawner->monster(index);
        if (m && m->_Use && !m->_Death && m->object().active_in_hierarchy()) return m;
    }
    return nullptr;
}

void BattleFeel::boss_feedback() {
    Monster* boss = live_boss();
    // Also false without a boss, which is what hides the bar below.
    const bool entered = boss && boss->object().local_position.y < boss_enter_y;
    if (entered && boss != m_announced) {
        m_announced = boss;
        m_banner = k_banner_seconds;
        if (boss_banner) {
            boss_banner->set_active(true);
            if (auto* a = boss_banner->get<pk::Animator>()) a->play_from_start("show");
        }
        EffectSound_2_Manager::cue(Effect2Cue::Sound_BossWarning);
    }
    if (!boss) m_announced = nullptr;  // the next boss (or the same one in a new battle) is news again
    if (m_banner > 0) {
        m_banner = std::max(0.f, m_banner - dt());
        if (m_banner <= 0 && boss_banner) boss_banner->set_active(false);
    }
    if (boss_bar) {
        if (boss_bar->active_self() != entered) boss_bar->set_active(entered);
        if (entered && boss_fill)
            boss_fill->fill_amount = boss->_TotalHP > 0 ? std::clamp(boss->_Hp / boss->_TotalHP, 0.f, 1.f) : 0.f;
    }
}

// An unlocked skill gets no hint. The index check also guards the two-entry k_unlock_text, and a
// repeated tap restarts the full hint time.
void BattleFeel::skill_tap(int skill) {
    if (!hud || skill < 0 || skill > 1) return;
    const pk::Object* lock = skill == 0 ? hud->FireSkill_Lock : hud->IceSkill_Lock;
    const pk::Image* body = skill == 0 ? hud->FireSkill_Body : hud->IceSkill_Body;
    if (!lock || !lock->active_self() || !lock_hint) return;
    if (lock_hint_text) lock_hint_text->text = k_unlock_text[skill];
    if (body) {
        // Over the tapped button, kept on the screen.
        const pk::Vec3 at = body->object().local_position;
        lock_hint->local_position = {std::clamp(at.x, -340.f, 340.f), at.y + 150, 0};
    }
    lock_hint->set_active(true);
    m_hint = k_hint_seconds;
}

// ---- one monster

void MonsterLook::update() {
    if (!owner) return;
    if (whole) {
        // With the default values a height of 8.95 gives (9.6 - 8.95) / 1.3 = 0.5; a reveal length
        // of zero shows the monster fully.
        const float y = object().local_position.y;
        whole->color.a = reveal_length > 0 ? std::clamp((reveal_top - y) / reveal_length, 0.f, 1.f) : 1.f;
    }
    const bool frozen = owner->_State == State_Freeze || owner->_State == State_Stun;
    const bool thawing = freeze_ani && freeze_ani->is_playing("break");
    // At 8 a second the tint is complete in 0.125 s; while "break" plays it fades at 3.3 a second,
    // in about 0.3 s.
    const float step = time().unscaled_delta;
    if (frozen && !thawing && !owner->_Death)
        m_frost = std::min(1.f, m_frost + step * 8);
    else
        m_frost = std::max(0.f, m_frost - step * (thawing ? 3.3f : 8));
    // Blends from white to k_ice: a frost of 0.5 gives red 0.775 and green 0.9, and blue is 1 at
    // both ends.
    if (body) {
        body->color = {1 + (k_ice.r - 1) * m_frost, 1 + (k_ice.g - 1) * m_frost, 1, 1};
    }
}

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

float fade_in_out(float left, float total, float edge) {
    const float t = total - left;
    return std::clamp(std::min(t, left) / edge, 0.f, 1.f);
}

}  // namespace

// ---- the battle

void BattleFeel::start() {
    if (Hit_Vignette) Hit_Vignette->object().set_active(false);
    if (Boss_Banner) Boss_Banner->set_active(false);
    if (Boss_Bar) Boss_Bar->set_active(false);
    if (Lock_Hint) Lock_Hint->set_active(false);
    refresh_hp_text();
}

void BattleFeel::update() {
    const float real_dt = time().unscaled_delta;
    refresh_hp_text();
    hit_feedback(real_dt);
    boss_feedback();
    if (m_hint > 0) {
        m_hint = std::max(0.f, m_hint - real_dt);
        if (Tx_Lock_Hint) Tx_Lock_Hint->color.a = fade_in_out(m_hint, k_hint_seconds, 0.15f);
        if (m_hint <= 0 && Lock_Hint) Lock_Hint->set_active(false);
    }
}

void BattleFeel::refresh_hp_text() {
    if (!Wizard || !Tx_Hp) return;
    const int hp = int(std::ceil(std::max(0.f, Wizard->_Hp)));
    const int total = int(std::ceil(std::max(0.f, Wizard->_TotalHp)));
    if (hp == m_shown_hp && total == m_shown_total) return;
    m_shown_hp = hp;
    m_shown_total = total;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / %d", hp, total);
    Tx_Hp->text.assign(buf);  // within the string's own buffer: no allocation in a wave
}

void BattleFeel::hit_feedback(float real_dt) {
    if (!Wizard) return;
    // A fall of the hit points is a hit; a rise (heal, revive, a new battle) only re-bases.
    if (m_last_hp >= 0 && Wizard->_Hp < m_last_hp - 1e-4f) {
        m_flash = k_flash_seconds;
        m_shake = k_shake_seconds;
    }
    m_last_hp = Wizard->_Hp;

    if (Hit_Vignette) {
        if (m_flash > 0) {
            m_flash = std::max(0.f, m_flash - real_dt);
            const float t = m_flash / k_flash_seconds;  // 1 at the hit
            Hit_Vignette->object().set_active(true);
            Hit_Vignette->color.a = 0.85f * t * t;
        } else if (Hit_Vignette->object().active_self()) {
            Hit_Vignette->object().set_active(false);
        }
    }
    if (Hp_Bar) {
        if (!m_bar_home_known) {
            m_bar_home = Hp_Bar->local_position;
            m_bar_home_known = true;
        }
        if (m_shake > 0) {
            m_shake = std::max(0.f, m_shake - real_dt);
            const float left = m_shake / k_shake_seconds;
            // A few quick swings that die out: a fixed curve, so the game's random source is untouched.
            const float swing = std::sin((1 - left) * 6.2831853f * 4) * k_shake_amount * left;
            Hp_Bar->local_position = m_bar_home + pk::Vec3{swing, 0, 0};
        } else {
            Hp_Bar->local_position = m_bar_home;
        }
    }
}

Monster* BattleFeel::live_boss() const {
    if (!Spawner) return nullptr;
    for (int index : {Monster_Ctr::k_final_boss_index, Monster_Ctr::k_mid_boss_index}) {
        Monster* m = Spawner->monster(index);
        if (m && m->_Use && !m->_Death && m->object().active_in_hierarchy()) return m;
    }
    return nullptr;
}

void BattleFeel::boss_feedback() {
    Monster* boss = live_boss();
    const bool entered = boss && boss->object().local_position.y < Boss_Enter_Y;
    if (entered && boss != m_announced) {
        m_announced = boss;
        m_banner = k_banner_seconds;
        if (Boss_Banner) {
            Boss_Banner->set_active(true);
            if (auto* a = Boss_Banner->get<pk::Animator>()) a->play_from_start("show");
        }
        EffectSound_2_Manager::cue(Effect2Cue::Sound_BossWarning);
    }
    if (!boss) m_announced = nullptr;  // the next boss (or the same one in a new battle) is news again
    if (m_banner > 0) {
        m_banner = std::max(0.f, m_banner - dt());
        if (m_banner <= 0 && Boss_Banner) Boss_Banner->set_active(false);
    }
    if (Boss_Bar) {
        if (Boss_Bar->active_self() != entered) Boss_Bar->set_active(entered);
        if (entered && Boss_Fill)
            Boss_Fill->fill_amount = boss->_TotalHP > 0 ? std::clamp(boss->_Hp / boss->_TotalHP, 0.f, 1.f) : 0.f;
    }
}

void BattleFeel::SkillTap(int skill) {
    if (!Hud || skill < 0 || skill > 1) return;
    const pk::Object* lock = skill == 0 ? Hud->FireSkill_Lock : Hud->IceSkill_Lock;
    const pk::Image* body = skill == 0 ? Hud->FireSkill_Body : Hud->IceSkill_Body;
    if (!lock || !lock->active_self() || !Lock_Hint) return;
    if (Tx_Lock_Hint) Tx_Lock_Hint->text = k_unlock_text[skill];
    if (body) {
        // Over the tapped button, kept on the screen.
        const pk::Vec3 at = body->object().local_position;
        Lock_Hint->local_position = {std::clamp(at.x, -340.f, 340.f), at.y + 150, 0};
    }
    Lock_Hint->set_active(true);
    m_hint = k_hint_seconds;
}

// ---- one monster

void MonsterLook::update() {
    if (!Owner) return;
    if (Whole) {
        const float y = object().local_position.y;
        Whole->color.a = Reveal_Length > 0 ? std::clamp((Reveal_Top - y) / Reveal_Length, 0.f, 1.f) : 1.f;
    }
    const bool frozen = Owner->_State == State_Freeze || Owner->_State == State_Stun;
    const bool thawing = FreezeAni && FreezeAni->is_playing("break");
    const float step = time().unscaled_delta;
    if (frozen && !thawing && !Owner->_Death)
        m_frost = std::min(1.f, m_frost + step * 8);
    else
        m_frost = std::max(0.f, m_frost - step * (thawing ? 3.3f : 8));
    if (Body) {
        Body->color = {1 + (k_ice.r - 1) * m_frost, 1 + (k_ice.g - 1) * m_frost, 1, 1};
    }
}

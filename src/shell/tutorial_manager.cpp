/*
 * Shows the tutorial overlays and limits what can be pressed while they are up. Enabling a
 * Tutorial_Step calls Tutorial_On for each index in its Steps; disabling it calls Tutorial_Off,
 * which hides the overlays and frees the controls. The drag hint works apart from this and moves
 * its object from From to To in a loop.
 */
#include "shell/tutorial_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "shell/game_manager.h"

namespace {
constexpr size_t k_ability_tile = 3;

// A screen change takes the overlays down with everything else: no step ends then.
bool going_away(const pk::Object& o) {
    for (const pk::Object* p = &o; p; p = p->parent())
        if (p->destroyed()) return true;
    return false;
}
}  // namespace

void Tutorial_Manager::awake() {
    _Inst = this;
    Tutorial_Off();
}

void Tutorial_Manager::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

void Tutorial_Manager::Tutorial_On(int idx) {
    if (idx >= 0 && idx < int(Tutorial_List.size()))
        if (pk::Object* o = Tutorial_List[size_t(idx)]) o->set_active(true);
    for (pk::Button* b : Bottom_List)
        if (b) b->interactable = false;
    if (Skip) Skip->set_active(true);
    lock_off_path(true);
    // This must follow the loop that locks the bottom bar, so that in the ability step this one
    // button is open again.
    if (idx == int(k_ability_tile) && Bottom_List.size() > k_ability_tile && Bottom_List[k_ability_tile])
        Bottom_List[k_ability_tile]->interactable = true;
    if (idx <= 0)
        if (Game_Manager* hub = Game_Manager::_Inst) hub->Tutorial_Touch = true;
}

void Tutorial_Manager::Tutorial_Off() {
    // Hiding an overlay can disable a Tutorial_Step, whose on_disable calls back here; the flag
    // stops that nested run.
    if (m_hiding) return;
    m_hiding = true;
    for (pk::Object* o : Tutorial_List)
        if (o) o->set_active(false);
    for (pk::Button* b : Bottom_List)
        if (b) b->interactable = true;
    if (Skip) Skip->set_active(false);
    lock_off_path(false);
    m_hiding = false;
}

// Half alpha, as the game shows a control that cannot be pressed.
void Tutorial_Manager::lock_off_path(bool on) {
    // Alpha is multiplied, not set, so a repeated lock would halve it twice, from 1 to 0.25, and
    // one unlock would bring back only 0.5.
    if (on == m_locked) return;
    m_locked = on;
    for (pk::Button* b : Lock_List) {
        if (!b) continue;
        b->set_enabled(!on);
        std::vector<pk::Graphic*> graphics;
        b->object().get_all_in_children(graphics, true);
        for (pk::Graphic* g : graphics) g->color.a *= on ? 0.5f : 2.f;
    }
}

void Tutorial_Step::on_enable() {
    if (Tutorial_Manager* m = Tutorial_Manager::_Inst)
        for (int idx : Steps) m->Tutorial_On(idx);
}

void Tutorial_Step::on_disable() {
    if (going_away(object())) return;
    if (Tutorial_Manager* m = Tutorial_Manager::_Inst) m->Tutorial_Off();
}

void Tutorial_Drag_Hint::update() {
    constexpr float k_rest = 0.35f;
    m_t += time().unscaled_delta;
    const float cycle = Seconds + 2 * k_rest;
    const float t = std::fmod(m_t, cycle);
    // The clamp makes the hint rest at both ends: with Seconds = 1 the cycle is 1.7 s, and k stays
    // 0 up to 0.35 s, is 0.5 at 0.85 s and stays 1 from 1.35 s.
    const float k = std::clamp((t - k_rest) / Seconds, 0.f, 1.f);
    const float eased = k * k * (3 - 2 * k);
    object().local_position = From + (To - From) * eased;
}

#include "board/board_feel.h"

#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "board/skill_element.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

bool holds_die(const Board* b) { return b && b->Use && !b->is_base() && b->object().active_in_hierarchy(); }

void raise(Board& b, bool on, int order) {
    for (pk::Graphic* g : {static_cast<pk::Graphic*>(b.face), static_cast<pk::Graphic*>(b.level_text)}) {
        if (!g) continue;
        g->override_sorting = on;
        g->sorting_order = order + 1;
    }
}

}  // namespace

bool BoardFeel::glowing(int idx) const {
    const pk::Object* g = idx >= 0 && idx < Borad_Ctr::k_slots ? m_glow[size_t(idx)] : nullptr;
    return g && g->active_self();
}

void BoardFeel::update() {
    if (!board) return;
    const Board* held = nullptr;
    bool busy = false;  // some slot has something to follow: a finger, a flight home, a shake, a glow
    for (int i = 0; i < Borad_Ctr::k_slots; ++i) {
        const Board* b = board->slot(i);
        if (!b) continue;
        if (holds_die(b) && b->Select) held = b;
        const size_t k = size_t(i);
        const pk::Object* glow = m_glow[k];
        busy = busy || b->Select || m_held[k] || m_returning[k] || m_raised[k] || m_shake[k] > 0 || !glow || glow->active_self();
    }
    // Most frames nobody touches the board: every slot would be left as it is.
    if (!held && !busy) {
        show_target(nullptr);
        return;
    }
    const float real_dt = time().unscaled_delta;
    for (int i = 0; i < Borad_Ctr::k_slots; ++i) {
        Board* b = board->slot(i);
        if (!b) continue;
        pk::Object*& glow = m_glow[size_t(i)];
        if (!glow) glow = b->object().find("MergeGlow");
        // Merging into a locked die is allowed, so a locked partner glows too.
        const bool partner = held && b != held && holds_die(b) && b->Level == held->Level && b->Skill_Element == held->Skill_Element;
        if (glow && glow->active_self() != partner) glow->set_active(partner);
        follow_release(i, *b, real_dt);
        const bool raised_now = b == held;
        if (m_raised[size_t(i)] != raised_now) {
            m_raised[size_t(i)] = raised_now;
            hold_raised(*b, raised_now);
        }
    }
    show_target(held);
}

void BoardFeel::hold_raised(Board& b, bool on) {
    // The picture moves, not the object: its area still follows the contact point.
    const float up = on ? k_hold_raise : -k_hold_raise;
    if (b.face) b.face->pivot.y -= up / std::max(1.f, b.face->size.y);
    if (b.level_text) b.level_text->object().local_position.y += up;
    if (b.shadow) b.shadow->object().local_position.y += up;
}

void BoardFeel::show_target(const Board* held) {
    if (!target_mark) return;
    const Board* over = held && held->SelectIdx >= 0 && held->SelectIdx != held->Index ? board->slot(held->SelectIdx) : nullptr;
    if (!over || !over->object().active_in_hierarchy()) {
        if (target_mark->active_self()) target_mark->set_active(false);
        return;
    }
    pk::Vec3 at = over->object().parent() ? over->object().parent()->world_matrix().apply(over->OriginPos) : over->OriginPos;
    at.z = target_mark->world_position().z;
    target_mark->set_world_position(at);
    const bool merges = held->Level < k_max_die_level && holds_die(over) &&
                        board->CombineCheck(held->SelectIdx, held->Level, held->Skill_Element);
    if (auto* image = target_mark->get<pk::Image>()) image->color = merges ? pk::Color::rgb(0xFFD23F) : pk::Color::rgb(0xB7BDD1, 0.8f);
    if (!target_mark->active_self()) target_mark->set_active(true);
}

void BoardFeel::follow_release(int idx, Board& b, float real_dt) {
    const size_t k = size_t(idx);
    const bool here = holds_die(&b);
    if (b.Select) {
        m_held[k] = true;
        m_returning[k] = false;  // the drag owns the lift now
        m_over[k] = b.SelectIdx;
        return;
    }
    if (m_held[k]) {
        m_held[k] = false;
        // Let go and still here: it did not merge, so it flies home. Over another die, that die
        // refused it; a drag cut short (a lock, a pop-up opening) is no refusal.
        if (here) {
            m_returning[k] = true;
            const bool cut_short = b.Lock || rt().is_modal_open();
            if (m_over[k] >= 0 && m_over[k] != idx && !cut_short) m_shake[k] = k_shake_seconds;
        }
    }
    if (m_returning[k]) {
        const pk::Vec3 d = b.object().local_position - b.OriginPos;
        const bool home = !here || d.x * d.x + d.y * d.y < 0.25f;
        raise(b, !home, board->lift_sorting_order);
        if (home) m_returning[k] = false;
    }
    if (m_shake[k] > 0) {
        m_shake[k] = here ? std::max(0.f, m_shake[k] - real_dt) : 0.f;
        const float left = m_shake[k] / k_shake_seconds;
        b.object().rotation = std::sin((1 - left) * 6.2831853f * 2) * k_shake_degrees * left;
    }
}

/*
 * Draws the opening and closing of pop-ups from the animator's clock and carries out their closing
 * operations. Each update reads which clip plays and how far it has run, then sets the panel's
 * scale and the backdrop's alpha. The closing calls are registered by name through op.
 */
#include "shell/pop_up.h"

#include <algorithm>

#include "battle/ingame_manager.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/tweens.h"
#include "platform/ui.h"

Pop_Up::Pop_Up() {
    op("Active_Off", [this] { Active_Off(); });
    op("Pause_Pop_Off", [this] { Pause_Pop_Off(); });
}

void Pop_Up::awake() {
    m_anim = object().get<pk::Animator>();
    pk::Object* root = pk::modal_root_of(object());
    // A panel that is its own modal root gets no backdrop, and update then only scales it.
    if (root && root != &object()) m_backdrop = root->get<pk::Image>();
}

void Pop_Up::update() {
    if (!m_anim) return;
    const float t = std::min(1.f, m_anim->normalized_time());
    // These defaults hold when neither clip plays, so the panel rests at full size with the full
    // backdrop alpha.
    float s = 1, shade = 1;
    if (m_anim->is_playing("Pop_On")) {
        s = 0.8f + 0.2f * pk::ease(pk::Ease::OutBack, t);
        shade = pk::ease(pk::Ease::OutCubic, t);
    } else if (m_anim->is_playing("Pop_Off")) {
        s = 1 - 0.2f * pk::ease(pk::Ease::OutCubic, t);
        shade = 1 - t;
    }
    object().local_scale = {s, s, 1};
    if (m_backdrop) m_backdrop->color.a = pk::k_backdrop_alpha * shade;
}

void Pop_Up::Active_Off() {
    pk::Object* root = pk::modal_root_of(object());
    (root ? root : &object())->set_active(false);
}

void Pop_Up::Pause_Pop_Off() {
    if (Ingame_Manager::_Inst) Ingame_Manager::_Inst->Pause_Pop_Off_End();
}

MidPopUp::MidPopUp() {
    op("Ability_Pop_Off", [this] { Ability_Pop_Off(); });
}

void MidPopUp::Ability_Pop_Off() {
    if (Data_Manager::_Inst)
        if (auto* hub = Data_Manager::_Inst->hub.get()) hub->Ability_LevelUp_Pop_Off();
}

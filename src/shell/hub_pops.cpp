/*
 * Shows and hides pop-ups by switching their objects and playing clips on the first animator found
 * in them. Null objects are accepted throughout, so hub code can pass empty handles.
 */
#include "shell/hub_pops.h"

#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"

namespace shell {

namespace {
// The panel's animator (a modal pop-up) or the object's own.
pk::Animator* animator_of(pk::Object& pop) { return pop.get_in_children<pk::Animator>(); }
}  // namespace

void open_pop(pk::Object* pop) {
    if (!pop) return;
    pop->set_active(true);
    if (pk::Animator* a = animator_of(*pop)) a->play_from_start("Pop_On");
}

void close_pop(pk::Object* pop) {
    if (!pop || !pop->active_self()) return;
    // Only the clip's end hides an animated pop-up; without an animator nothing would, so it is
    // switched off here.
    if (pk::Animator* a = animator_of(*pop)) a->play_from_start("Pop_Off");
    else pop->set_active(false);
}

void hide_pop(pk::Object* pop) {
    if (pop) pop->set_active(false);
}

void show_toast(pk::Object* toast) {
    if (!toast) return;
    if (auto* t = toast->get<pk::Toast>()) t->show();
    else toast->set_active(true);
}

bool is_shown(const pk::Object* o) { return o && o->active_self(); }

}  // namespace shell

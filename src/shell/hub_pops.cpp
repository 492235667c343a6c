#include "shell/hub_pops.h"

#include "platform/animator.h"
#include "platform/object.h"

namespace shell {

void open_pop(pk::Object* pop) {
    if (!pop) return;
    pop->set_active(true);
    if (auto* a = pop->get<pk::Animator>()) a->play_from_start("Pop_On");
}

void close_pop(pk::Object* pop) {
    if (!pop || !pop->active_self()) return;
    if (auto* a = pop->get<pk::Animator>()) a->play_from_start("Pop_Off");
    else pop->set_active(false);
}

void hide_pop(pk::Object* pop) {
    if (pop) pop->set_active(false);
}

void show_toast(pk::Object* toast) {
    if (!toast) return;
    toast->set_active(true);
    if (auto* a = toast->get<pk::Animator>()) a->play_from_start("noadd");
}

bool is_shown(const pk::Object* o) { return o && o->active_self(); }

}  // namespace shell

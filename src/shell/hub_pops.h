#pragma once
// How the front end opens and closes its pop-ups and toasts: one place, so every hub pop-up
// behaves alike (opening animation "Pop_On", closing "Pop_Off" that hides it at its end, toasts
// playing "noadd" and hiding themselves).
namespace pk {
class Object;
}

namespace shell {

// Shows the pop-up and plays "Pop_On".
void open_pop(pk::Object* pop);
// Plays "Pop_Off"; the pop-up hides itself when it ends. A hidden pop-up stays hidden.
void close_pop(pk::Object* pop);
// Hides at once, without the closing animation.
void hide_pop(pk::Object* pop);
// Shows the toast and plays "noadd" from its first frame.
void show_toast(pk::Object* toast);
bool is_shown(const pk::Object* o);

}  // namespace shell

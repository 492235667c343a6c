/*
 * Plays a button's pressed and released animations, sends the timer cue when TimerPine is called
 * by name, and turns the wait indicator each frame.
 */
#include "shell/menu_widgets.h"

#include "audio/sound_managers.h"
#include "platform/animator.h"
#include "platform/object.h"

Button_Ani::Button_Ani() { op("TimerPine", [this] { TimerPine(); }); }

void Button_Ani::on_pointer_down(const pk::PointerEvent&) {
    if (_Ani) _Ani->play_from_start("Pressed");
}

void Button_Ani::on_pointer_up(const pk::PointerEvent&) {
    if (_Ani) _Ani->play_from_start("Disable");
}

void Button_Ani::TimerPine() { EffectSound_1_Manager::cue(Effect1Cue::Sound_NextTimer); }

void Loding_Circle::update() { object().rotation -= k_degrees_per_second * dt(); }

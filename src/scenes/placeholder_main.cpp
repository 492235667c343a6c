/*
 * Puts up a small menu with one button into battle and answers the calls that battles make to the
 * hub. The builder adds the record and the sound managers before the hub component, which then
 * registers itself in awake and starts the menu music in start.
 */
#include "scenes/game_record.h"
#include "scenes/placeholder_main.h"

#include <string>

#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/battle_screens.h"
#include "scenes/startup_screen.h"
#include "scenes/widgets.h"

namespace scenes {

void PlaceholderHub::awake() {
    // Registration is tried once, so the record has to be there before this component is added.
    if (Data_Manager::_Inst) Data_Manager::_Inst->hub = pk::Handle<HubHooks>(this, object().id());
}

void PlaceholderHub::start() {
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_MainSound();
}

void PlaceholderHub::Loading_Pop_On() { EffectSound_1_Manager::cue(Effect1Cue::Sound_Fight); }

void PlaceholderHub::RateUs_Pop_On() { pk::log_line("rate-us pop-up requested"); }

void PlaceholderHub::Show_Is() { pk::log_line("interstitial requested"); }

// Without a record this does nothing. Tutorial_Use true leads to the selected world's battle;
// false marks the tutorial in DataSaver before loading its screen.
void PlaceholderHub::IngameLayer_On() {
    Data_Manager* d = Data_Manager::_Inst;
    if (!d) return;
    if (BGM_Manger::_Inst) BGM_Manger::_Inst->BGM_IngameSound();
    Loading_Pop_On();
    if (d->Tutorial_Use) {
        rt().load_screen(world_screen(d->SelectWorld));
    } else {
        DataSaver::Tutorial = true;
        rt().load_screen(k_tutorial_screen);
    }
}

namespace {

void build_placeholder_main(pk::Runtime& rt) {
    // The record first: everything else on the screen reads it.
    // Between battles: fold the store's write-ahead log back into its file here, never mid-wave.
    rt.prefs().checkpoint();
    add_record(rt);
    ensure_sound_managers(rt);

    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    make_image(rt, canvas, "Background", "bg_menu", {0, 0}, {pk::k_canvas_width, pk::k_canvas_height});
    make_text(rt, canvas, "Title", "Pipkeep", {0, 380}, 150, {1000, 220});
    auto& hub = canvas.add<PlaceholderHub>();
    make_button(rt, canvas, "Play_Bttn", "Battle", {0, -300}, {560, 150}, true, [&hub] { hub.IngameLayer_On(); });
}

}  // namespace

void register_placeholder_main(pk::Runtime& rt, bool /*debug*/) { rt.register_screen(k_main_screen, build_placeholder_main); }

}  // namespace scenes

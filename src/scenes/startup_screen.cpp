#include "scenes/startup_screen.h"

#include "platform/ui.h"
#include "scenes/battle_screens.h"
#include "scenes/widgets.h"
#include "shell/start_up.h"

namespace scenes {

namespace {

// Start-up: the title on the menu sky while Init_Scene fixes the frame rate and loads the main
// screen on its first frame.
void build_startup(pk::Runtime& rt) {
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    make_image(rt, canvas, "Background", "bg_sky_normal", {0, 0}, {pk::k_canvas_width + 240, pk::k_canvas_height + 430},
               {0.45f, 0.45f, 0.55f, 1});
    pk::Object& title = make_text(rt, canvas, "Title", "Pipkeep", {0, 240}, 150, {1000, 220});
    title.get<pk::Text>()->outline = pk::Color::rgb(0x1E2233);
    canvas.add<Init_Scene>();
}

}  // namespace

void register_screens(pk::Runtime& rt, const ScreenOptions& options) {
    rt.register_screen(k_startup_screen, build_startup);
    register_main_screen(rt, {.debug = options.debug});
    register_battle_screens(rt);
}

}  // namespace scenes

#include "scenes/startup_screen.h"

#include "platform/ui.h"

namespace scenes {

namespace {

// Start-up: fixes the frame rate and shows the title while the game loads.
void build_startup(pk::Runtime& rt) {
    rt.device().target_frame_rate = 60;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    pk::Object& bg = rt.create("Background", &canvas);
    bg.add<pk::Image>([](pk::Image& i) {
        i.size = {pk::k_canvas_width, pk::k_canvas_height};
        i.set_sprite("bg_menu");
    });
    pk::Object& title = rt.create("Title", &canvas);
    title.local_position = {0, 200, 0};
    title.add<pk::Text>([](pk::Text& t) {
        t.text = "Pipkeep";
        t.font_size = 140;
        t.size = {900, 200};
    });
}

}  // namespace

void register_screens(pk::Runtime& rt) { rt.register_screen(k_startup_screen, build_startup); }

}  // namespace scenes

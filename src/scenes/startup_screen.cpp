#include "scenes/startup_screen.h"

#include "platform/log.h"
#include "platform/ui.h"
#include "scenes/battle_screens.h"
#include "scenes/gallery_screen.h"
#include "scenes/placeholder_main.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

// Loads the main screen once the start-up screen has shown its first frame.
struct StartUp : pk::Component {
    void start() override { rt().load_screen(k_main_screen); }
};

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
    title.local_position = {0, 380, 0};
    title.add<pk::Text>([](pk::Text& t) {
        t.text = "Pipkeep";
        t.font_size = 150;
        t.size = {1000, 220};
        t.outline = pk::Color::rgb(0x1E2233);
    });
    canvas.add<StartUp>();
}

}  // namespace

void register_screens(pk::Runtime& rt, const ScreenOptions& options) {
    rt.register_screen(k_startup_screen, build_startup);
    register_placeholder_main(rt, options.debug);
    register_battle_screens(rt);
}

}  // namespace scenes

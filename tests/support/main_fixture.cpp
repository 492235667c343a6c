/*
 * Starts the game at its start-up screen in a headless runtime and drives the main screen by
 * pointer input. The constructor gathers store, random source and ads into the services first,
 * because the runtime takes them over when it is made; clock, screen size and the tutorial flag
 * follow before the boot. Lookups go by object name, and presses become a pointer down and up with
 * a frame after each.
 */
#include "support/main_fixture.h"

#include <gtest/gtest.h>

#include "data/data_saver.h"
#include "platform/ad_network_sim.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "scenes/game_record.h"
#include "scenes/startup_screen.h"

namespace pk_test {

MainFixture::MainFixture(Setup setup) {
    scenes::reset_run_flags();
    pk::Services services;
    if (!setup.store.empty()) services.prefs = pk::open_sqlite_prefs(setup.store).prefs;
    if (setup.wrap_prefs) {
        // The wrapper needs a store to wrap, so without a file it gets one in memory.
        if (!services.prefs) services.prefs = pk::make_memory_prefs();
        services.prefs = setup.wrap_prefs(std::move(services.prefs));
    }
    services.random = std::make_unique<pk::SeededRandom>(7);
    if (!setup.ads.empty()) {
        pk::AdNetworkSettings ads;
        // An empty result means the settings parsed; an error fails the test, but construction
        // goes on.
        EXPECT_EQ(pk::parse_ad_settings(setup.ads, ads), "");
        services.ads = std::make_unique<pk::SimulatedAdNetwork>(ads);
    }
    m_rt = std::make_unique<pk::Runtime>(std::move(services));
    if (setup.clock) m_rt->clock().set(*setup.clock);
    m_rt->device().screen_width = setup.screen_width;
    m_rt->device().screen_height = setup.screen_height;
    // Written only when the key is absent, so a reopened store keeps its own value.
    if (setup.tutorial_done && !m_rt->prefs().has_key("Tutorial")) m_rt->prefs().set_bool("Tutorial", true);
    scenes::register_screens(*m_rt, {.debug = setup.debug});
    m_rt->boot(scenes::k_startup_screen);
    step(2);  // Init_Scene's first frame loads the main screen; the hub's first frame follows
}

MainFixture::~MainFixture() { scenes::reset_run_flags(); }

MainLayer& MainFixture::layer() { return *find("Body")->get<MainLayer>(); }

bool MainFixture::visible(std::string_view name) const {
    pk::Object* o = find(name);
    return o && o->active_in_hierarchy();
}

std::string MainFixture::text(std::string_view name) const {
    pk::Object* o = find(name);
    pk::Text* t = o ? o->get_in_children<pk::Text>() : nullptr;
    // The marker carries the name, so a failed comparison shows which lookup missed.
    return t ? t->text : "<no text " + std::string(name) + ">";
}

pk::Vec2 MainFixture::centre_of(std::string_view name) const {
    pk::Object* o = find(name);
    if (!o) return {};
    const pk::Graphic* g = o->get<pk::Graphic>();
    // Without a graphic the rect is empty and the point is the object's own origin.
    pk::Rect r = g ? g->local_rect() : pk::Rect{};
    pk::Vec3 local{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, 0};
    return pk::world_to_canvas(o->world_matrix().apply(local));
}

void MainFixture::press(std::string_view name) {
    ASSERT_TRUE(visible(name)) << name << " is not visible";
    tap(centre_of(name));
}

void MainFixture::tap(pk::Vec2 canvas) {
    m_rt->input().pointer_down(canvas);
    step();
    m_rt->input().pointer_up(canvas);
    step();
}

void MainFixture::drag(pk::Vec2 from, pk::Vec2 to, int frames) {
    m_rt->input().pointer_down(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to 1: from x 100 to 200 in 10 frames the moves land on 110, 120 and
        // so on to 200, where the release follows.
        float t = float(i) / float(frames);
        m_rt->input().pointer_drag({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        step();
    }
    m_rt->input().pointer_up(to);
    step();
}

}  // namespace pk_test

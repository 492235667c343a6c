// The publisher's staged screens show their cached pictures in a screenshot after a few frames,
// however fast the frames run (the pictures are decoded off the frame thread).
#include <gtest/gtest.h>

#include "demo/publisher_demo.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/config.h"
#include "publisher/run_state.h"
#include "scenes/startup_screen.h"
#include "support/temp_dir.h"

TEST(PublisherDemo, StagedWindowsShowTheirCachedPicturesWithinAHundredUnpacedFrames) {
    struct Case {
        const char* screen;
        const char* picture;  // an object whose image shows a cached picture
    };
    for (auto [screen, picture] : {Case{"publisher-image", "Picture"}, Case{"publisher-slide", "Slide_0"}, Case{"publisher-badge", "Badge"}}) {
        SCOPED_TRACE(screen);
        pk_test::TempDir dir;
        publisher::reset_run_state();
        pk::Services services;
        services.files = std::make_unique<pk::Files>(dir.path());
        pk::Runtime rt(std::move(services));
        scenes::register_screens(rt);
        const int index = scenes::prepare_publisher_demo(rt, screen);
        ASSERT_GE(index, 0);
        rt.boot(index);
        rt.step(1.f / 60.f, 100);
        pk::Object* shown = rt.find(picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->get<pk::Image>()->texture);
    }
    publisher::reset_run_state();
    publisher::Config::GAME_ID = -1;  // the demo sets one of its own
}

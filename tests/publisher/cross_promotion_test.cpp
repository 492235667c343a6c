// Cross promotion, the interstitial gate and badges on the real builder: state sequences,
// parsing edge cases, badge waiting and caching (pictures from the stand-in server).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "platform/modal.h"
#include "platform/ui.h"
#include "publisher/badge.h"
#include "publisher/caches.h"
#include "publisher/json_read.h"
#include "publisher_fixture.h"

namespace {

using namespace publisher;
using pk_test::GameRun;
using pk_test::Install;
using pk_test::Stub;
using CS = CrossPromotion::Status;

// Base fixture for the tests here. GoogleTest builds a new fixture object for each test, so states
// starts empty and install is not shared between tests, while a test can still start several
// GameRuns on the same install to play a first and a later run.
class CrossPromotionTest : public ::testing::Test {
protected:
    void SetUp() override { pk::log_capture(true); }
    // Capture stops before the stored lines are cleared, so nothing logged in between can stay
    // behind for the next test.
    void TearDown() override {
        pk::log_capture(false);
        pk::log_clear_captured();
    }
    // With start_chain off the run does not begin the promotion load by itself, so a test can feed
    // outcomes by hand or start the session at a moment it picks.
    GameRun::Options quiet() {
        GameRun::Options o;
        o.start_chain = false;
        return o;
    }
    // Appends each announced state to states, in order. States announced before this call are
    // missed, so call it right after the run is built. The handler holds this, which works because
    // the run is a local of the test body and is gone before the fixture.
    std::vector<CS> record(CrossPromotion& cp) {
        cp.onStateChange.add([this](CS s) { states.push_back(s); });
        return {};
    }
    std::vector<CS> states;
    Install install;
};

TEST_F(CrossPromotionTest, AFailedLoadAnnouncesLoadFailThenHideAndHideAloneSkipsOnClose) {
    GameRun run(install, "", "", quiet());
    auto& cp = *run.cross();
    record(cp);
    int closes = 0, loads = 0;
    // Starts as true so that the later false can only have come from the onLoadData callback.
    bool outcome = true;
    cp.onClose.add([&] { ++closes; });
    cp.onLoadData.add([&](bool ok) {
        ++loads;
        outcome = ok;
    });
    cp.onPromotionDataLoad(false);
    EXPECT_EQ(states, (std::vector<CS>{CS::LOAD_FAIL, CS::HIDE}));
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(outcome);
    // HIDE is reached here with no SHOW before it, so onClose stays silent. In the back key test
    // below SHOW comes first and the same kind of hide counts one close.
    cp.hide();
    EXPECT_EQ(states.back(), CS::HIDE);
    EXPECT_EQ(closes, 0) << "a window never shown has nothing to close";
}

TEST_F(CrossPromotionTest, PictureOutcomesOfAnEarlierLoadAreDroppedAndTheFailureFlagResets) {
    GameRun run(install, "", "", quiet());
    auto& life = *run.rt->find("TextureLifeCycle")->get<TextureLifeCycle>();
    int failures = 0, successes = 0;
    // One callback serves both endings, so the two counters show how often a load ended as well as
    // which way it went.
    life.onAllTextureLoad = [&](bool ok) { ++(ok ? successes : failures); };
    // Two SLIDE pictures mean two outstanding jobs. The test plays the part of the downloads
    // itself by calling onEachTextureLoad with a generation number.
    PromotionData::crossPromotionData = {20000002, PromotionType::SLIDE, {"https://h/1.png", "https://h/2.png"}, "", 1};
    life.load();
    // Remembers which load these outcomes belong to. The second load() below gets another
    // generation, and that difference is what lets a late answer be told apart.
    const int first = life.generation();
    life.onEachTextureLoad(false, first);
    life.onEachTextureLoad(false, first);
    EXPECT_EQ(failures, 1) << "the first failure ends the load, once";
    // A new load must clear the failure flag and set restJob back to 2. With the flag left on, a
    // later failure could pass unreported.
    life.load();
    EXPECT_FALSE(life.invokeFailAction);
    life.onEachTextureLoad(true, first);  // late answer of the first load
    // Still 2: the success carried the first generation, so it was not counted. Had it been, one
    // more success would have ended this load with a picture still outstanding.
    EXPECT_EQ(life.restJob, 2);
    // Two successes of the current generation take restJob from 2 to 0, and only then does the
    // callback report success, once.
    life.onEachTextureLoad(true, life.generation());
    life.onEachTextureLoad(true, life.generation());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(life.state, TextureLifeCycle::Status::LOAD_ALL);

    PromotionData::crossPromotionData = {20000002, PromotionType::IMAGE, {"https://h/1.png", "https://h/2.png"}, "", 1};
    life.load();
    EXPECT_EQ(life.restJob, 1) << "an IMAGE promotion shows its first picture only";
}

TEST_F(CrossPromotionTest, PromotionDataReadsTypesVersionsAndCaps) {
    GameRun run(install, "", "", quiet());
    // The forced update rows are judged against this version: 1.0.0 with target 1.0.0 gives true,
    // while a target of 0.9.0 or no target at all gives false.
    g_game_version = "1.0.0";
    struct Case {
        const char* json;
        // Only "slide" gives SLIDE in these rows; video, playable and a missing type all end as
        // IMAGE.
        PromotionType type;
        // Count after filtering and capping: "a","b",3,"c" leaves 3 because the number is dropped,
        // and twelve URLs leave 10.
        size_t urls;
        bool promotion;
        // Three outcomes: nullopt means ForceUpdate() has no value at all, which differs from a
        // value whose isUpdate is false.
        std::optional<bool> update;
    };
    const Case cases[] = {
        {R"({"cp":{"gameId":5,"type":"video","resourceUrls":["a"]}})", PromotionType::IMAGE, 1, true, std::nullopt},
        {R"({"cp":{"gameId":5,"type":"playable","resourceUrls":["a"]}})", PromotionType::IMAGE, 1, true, std::nullopt},
        {R"({"cp":{"gameId":5,"type":"slide","resourceUrls":["a","b",3,"c"]}})", PromotionType::SLIDE, 3, true, std::nullopt},
        {R"({"cp":{"gameId":5,"resourceUrls":["1","2","3","4","5","6","7","8","9","10","11","12"]}})", PromotionType::IMAGE, 10,
         true, std::nullopt},
        {R"({"cp":{"type":"image"}})", PromotionType::IMAGE, 0, false, std::nullopt},
        {R"({"fuVersion":"1.0.0","fuTargetVersion":"1.0.0"})", PromotionType::IMAGE, 0, false, true},
        {R"({"fuVersion":"2.0.0","fuTargetVersion":"0.9.0"})", PromotionType::IMAGE, 0, false, false},
        {R"({"fuVersion":"2.0.0"})", PromotionType::IMAGE, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The data is static and outlives each case, so without the reset a row lacking "cp" or
        // the version fields could show what the row before it left.
        PromotionData::reset();
        PromotionData::setData(*parse_json_object(c.json), nullptr);
        EXPECT_EQ(PromotionData::crossPromotionData.type, c.type);
        EXPECT_EQ(PromotionData::crossPromotionData.resourceUrl.size(), c.urls);
        EXPECT_EQ(!PromotionData::isPromotionDataNull(), c.promotion);
        if (c.update) {
            ASSERT_TRUE(CrossPromotion::ForceUpdate().has_value());
            EXPECT_EQ((*CrossPromotion::ForceUpdate())["isUpdate"].get<bool>(), *c.update);
        } else {
            EXPECT_FALSE(CrossPromotion::ForceUpdate().has_value());
        }
    }
    // An empty or broken pool keeps the one before.
    PromotionData::badgePool = {{1, "https://h/b.png", "https://s"}};
    PromotionData::setData(*parse_json_object(R"({"badgePool":[]})"), nullptr);
    // This list is not empty, but its only entry has text for gameId and no URLs, so it yields no
    // usable badge and the old pool stays.
    PromotionData::setData(*parse_json_object(R"({"badgePool":[{"gameId":"x"}]})"), nullptr);
    EXPECT_EQ(PromotionData::badgePool.size(), 1u);
}

TEST_F(CrossPromotionTest, TheInterstitialGate) {
    struct Case {
        const char* name;
        std::vector<int> set;  // intervals the server sends, in order
        // Expected answers at the start, after 110 s and just past 111 s. The default row is
        // closed at 110 and open at 111, which places its wait between the two.
        bool at_0, at_110, at_111;
    };
    const Case cases[] = {
        {"default", {}, false, false, true},
        {"never", {-1}, false, false, false},
        {"always", {0}, true, true, true},
        {"below -1 keeps the last", {0, -2}, true, true, true},
        {"30 s", {30}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The interval is saved with the install, as the end of this test shows, so rows sharing
        // one would inherit the interval of the row before.
        Install fresh;
        GameRun run(fresh, "", "", quiet());
        auto& gate = *run.rt->find("Interstitial")->get<Interstitial>();
        // Applied in order: for {0, -2} the 0 opens the gate and the -2 is ignored, so the gate
        // stays open.
        for (int v : c.set) gate.setInterval(v);
        EXPECT_EQ(CrossPromotion::isInterstitialShowable(), c.at_0);
        run.rt->run_for(110);
        EXPECT_EQ(CrossPromotion::isInterstitialShowable(), c.at_110);
        // Brings the total to 111.05 s, slightly over the default wait, so the check does not hang
        // on rounding in the frame steps.
        run.rt->run_for(1.05f);
        EXPECT_EQ(CrossPromotion::isInterstitialShowable(), c.at_111);
        // Reporting a shown interstitial starts the wait again. The default row proves it, since
        // the gate was open on the line before and must now be closed.
        CrossPromotion::reportShowInterstitial();
        if (c.set.empty()) {
            EXPECT_FALSE(CrossPromotion::isInterstitialShowable()) << "stamped: 111 s again";
        }
    }
    // The last interval from the server is kept for the next run.
    {
        // The inner scope ends this run before the next one starts on the same install, so the -1
        // read below has to come from what was saved.
        GameRun run(install, "", "", quiet());
        run.rt->find("Interstitial")->get<Interstitial>()->setInterval(-1);
    }
    GameRun later(install, "", "", quiet());
    EXPECT_EQ(later.rt->find("Interstitial")->get<Interstitial>()->interval, -1);
}

TEST_F(CrossPromotionTest, WithoutTheServicesTheEntryPointsLogAndReturnTheirDefaults) {
    // No GameRun is built in this test, so the static entry points find no instance to work on.
    // The gate then answers open, and the calls that return nothing only log.
    reset_run_state();
    EXPECT_TRUE(CrossPromotion::isInterstitialShowable());
    EXPECT_EQ(CrossPromotion::getCompany(), Company::Quendal);
    CrossPromotion::showAds(true);
    CrossPromotion::showPrivacyWindow(true);
    SessionLifeCycle::initializeCrossPromotionSession();
    // Filled because SetUp turned capture on. std::find compares whole lines, so the prefix and
    // the punctuation must match too.
    const auto lines = pk::log_captured();
    for (const char* want : {"[QUENDAL] E : Null Instance. showAds() will NOT be executed.",
                             "[QUENDAL] E : Null Instance. showPrivacyWindow() will NOT be executed.",
                             "[QUENDAL] E : SessionLifeCycle Null Reference"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
}

// ---------------------------------------------------------------- against the stand-in

class PromotionOnStub : public CrossPromotionTest {
protected:
    // Runs the base SetUp first to keep log capture on. A failed ASSERT here makes GoogleTest skip
    // the test body, so no test runs against a server that did not start.
    void SetUp() override {
        CrossPromotionTest::SetUp();
        ASSERT_TRUE(stub.ok()) << "the stand-in server could not start";
    }
    // Held by the fixture, so the server outlives every GameRun made inside a test body.
    Stub stub;
};

TEST_F(PromotionOnStub, ShownOnTheScreenThatAskedClosedByTheBackKeyThenTheFrameRateComesBack) {
    GameRun::Options o;
    o.frame_rate = 30;  // what the game had asked for
    GameRun run(install, stub.base(), stub.certs().ca, o);
    auto& cp = *run.cross();
    // Registered before settle(), which is where the started chain loads and shows; later it would
    // miss LOAD_SUCCESS and SHOW.
    record(cp);
    int closes = 0;
    cp.onClose.add([&] { ++closes; });
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(states, (std::vector<CS>{CS::LOAD_SUCCESS, CS::SHOW}));
    EXPECT_TRUE(run.rt->is_modal_open());
    EXPECT_NE(run.rt->find("TypeImage")->get<pk::Modal>(), nullptr);
    auto* picture = run.rt->find("Picture")->get<pk::Image>();
    ASSERT_TRUE(picture->texture);
    EXPECT_EQ(picture->texture->width, 900);

    run.rt->find("Picture")->get<pk::Button>()->click();
    EXPECT_EQ(run.rt->device().opened_urls.back(), "https://store.example/app2");
    // The click also sends a request, so its log entry is looked for only once nothing is in
    // flight.
    ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return run.rt->https().in_flight() == 0; }));
    bool click_logged = false;
    for (const auto& l : stub->log()) click_logged |= l.find("/c/i/20000002?rid=77") != std::string::npos;
    EXPECT_TRUE(click_logged);

    // The key press is handled in the next step(). HIDE and onClose come in that same frame, but
    // the modal is checked half a second later, after it has had time to close.
    run.rt->input().back();
    run.rt->step();
    EXPECT_EQ(states.back(), CS::HIDE);
    EXPECT_EQ(closes, 1);
    run.rt->run_for(0.5f);
    EXPECT_FALSE(run.rt->is_modal_open());
    // Half a second after closing the rate is still 60. The game's own 30 is back by the check 2 s
    // later, so it is restored with a delay and not together with HIDE.
    EXPECT_EQ(run.rt->device().target_frame_rate, 60);
    run.rt->run_for(2.f);
    EXPECT_EQ(run.rt->device().target_frame_rate, 30);
}

TEST_F(PromotionOnStub, ASlidePromotionLoadsEveryPictureWithItsDots) {
    // The mode has to be set before the run starts, since settle() drives the access request that
    // reads it.
    stub->set_mode("access", "slide");
    GameRun run(install, stub.base(), stub.certs().ca, {});
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(run.cross()->state, CS::SHOW);
    auto* content = run.rt->find("TypeSlide")->find_in_descendants("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->children().size(), 3u);
    for (auto* slide : content->children()) EXPECT_TRUE(slide->get<pk::Image>()->texture) << slide->name;
    EXPECT_EQ(run.rt->find("TypeSlide")->find_in_descendants("Navigation")->children().size(), 3u);
    EXPECT_FALSE(run.rt->find("TypeImage")->active_self());
}

// A later run shows its pictures from the cache, read and decoded off the frame thread while
// their window is still closed (the loaders sit on inactive objects); no body is parsed on the
// frame thread either, in the first run or the later one.
TEST_F(PromotionOnStub, CachedPicturesArriveOffTheFrameThreadWhileTheirWindowIsClosed) {
    for (const char* mode : {"ok", "slide"}) {
        SCOPED_TRACE(mode);
        stub->set_mode("access", mode);
        // One new install per mode, shared by both passes of the inner loop: the first pass starts
        // with an empty cache and the second finds what it stored.
        Install fresh;
        for (const bool later : {false, true}) {
            SCOPED_TRACE(later ? "later run" : "first run");
            stub->clear_log();
            // These counters belong to the calling thread, and the test thread is the one stepping
            // frames. If they are unchanged after settle(), the decoding and parsing happened on
            // other threads.
            const uint64_t decodes = pk::png_decodes_on_this_thread();
            const uint64_t parses = json_parses_on_this_thread();
            GameRun run(fresh, stub.base(), stub.certs().ca, {});
            ASSERT_TRUE(run.settle());
            EXPECT_EQ(run.cross()->state, CS::SHOW);
            std::vector<pk::Object*> pictures = {run.rt->find("Picture")};
            if (mode == std::string("slide")) pictures = run.rt->find("TypeSlide")->find_in_descendants("Content")->children();
            ASSERT_FALSE(pictures.empty());
            for (auto* picture : pictures) EXPECT_TRUE(picture->get<pk::Image>()->texture) << picture->name;
            EXPECT_EQ(pk::png_decodes_on_this_thread(), decodes);
            EXPECT_EQ(json_parses_on_this_thread(), parses);
            size_t downloads = 0;
            for (const auto& l : stub->log()) downloads += l.find("/img/") != std::string::npos;
            // The log was cleared at the start of this pass, so a first run counts one download
            // per picture and a later run none.
            EXPECT_EQ(downloads, later ? 0u : pictures.size());
        }
    }
}

TEST_F(PromotionOnStub, AShowAskedForBeforeLoadingHappensOnlyOnTheSameScreen) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left the screen" : "stayed");
        Install fresh;
        GameRun run(fresh, stub.base(), stub.certs().ca, quiet());
        run.rt->register_screen(3, [](pk::Runtime&) {});
        run.cross()->show();  // before anything loaded: only remembered
        EXPECT_EQ(run.cross()->state, CS::INIT);
        if (leave) {
            run.rt->load_screen(3);
            run.rt->step();
        }
        // The load starts only now, after the possible screen change. The data arrives in both
        // cases, but the remembered show() is dropped when the screen differs, leaving
        // LOAD_SUCCESS.
        SessionLifeCycle::initializeCrossPromotionSession();
        ASSERT_TRUE(run.settle());
        EXPECT_EQ(run.cross()->state, leave ? CS::LOAD_SUCCESS : CS::SHOW);
        EXPECT_EQ(run.rt->is_modal_open(), !leave);
    }
}

TEST_F(PromotionOnStub, BadgesWaitForThePoolAndComeFromTheCacheTheSecondTime) {
    install.prefs->set_string("quendalUUID", "u-1");  // a later run: clicks go out
    GameRun::Options o;
    o.start_chain = false;
    GameRun run(install, stub.base(), stub.certs().ca, o);
    auto& canvas = pk::make_canvas(*run.rt, "BadgeCanvas", 100);
    auto& badge_object = scenes::make_badge(*run.rt, canvas, {0, 0});
    // Wakes the new badge before frames are counted, so the 4 steps below are all spent waiting
    // for a pool.
    run.rt->wake_pending();
    auto& badge = *badge_object.get<Badge>();
    run.rt->step(1.f / 60.f, 4);
    EXPECT_TRUE(badge.waiting());
    PromotionData::badgePool = {{20000011, stub.base() + "/img/badge_1.png", "https://store.example/app11"}};
    run.rt->step();  // frame 5: the pool is used at once
    EXPECT_FALSE(badge.waiting());
    EXPECT_TRUE(badge.requesting());
    ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return badge_object.get<pk::Image>()->texture != nullptr; }));
    // The pool in use is also written to the preferences, as a length plus entries keyed by index.
    EXPECT_EQ(run.prefs().get_int("quendalBadgePoolLength", 0), 1);
    EXPECT_EQ(run.prefs().get_string("quendalBadgeIconUrl0", ""), stub.base() + "/img/badge_1.png");

    badge.onClick();
    ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return run.rt->https().in_flight() == 0; }));
    EXPECT_EQ(run.rt->device().opened_urls.back(), "https://store.example/app11");

    // Shown again: from the cache, decoded off the frame thread; then a cache file that no
    // longer decodes is fetched again.
    badge_object.set_active(false);
    run.rt->step();
    // Cleared so that the wait below ends only when a texture has been delivered again.
    badge_object.get<pk::Image>()->texture.reset();
    badge_object.set_active(true);
    const uint64_t decodes = pk::png_decodes_on_this_thread();
    ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return badge_object.get<pk::Image>()->texture != nullptr; }));
    EXPECT_TRUE(badge.isLocalCache);
    EXPECT_EQ(pk::png_decodes_on_this_thread(), decodes);
    const auto name = cache_name_for(stub.base() + "/img/badge_1.png") + ".png";
    std::ofstream(install.dir / "cache" / name, std::ios::trunc) << "not a png";
    badge_object.set_active(false);
    run.rt->step();
    badge_object.set_active(true);
    // One frame for the badge to start asking; before it, !requesting() could already hold and the
    // wait would end at once.
    run.rt->step();
    ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return !badge.requesting(); }));
    size_t icon_requests = 0;
    bool click_without_rid = false;
    for (const auto& l : stub->log()) {
        icon_requests += l.find("/img/badge_1.png") != std::string::npos;
        // Ends right after the id: the chain never ran here, so there is no rid to add, unlike the
        // ?rid=77 of the picture click above.
        click_without_rid |= l.ends_with("/c/b/20000011");
    }
    EXPECT_EQ(icon_requests, 2u) << "once at first, once to replace the broken copy";
    EXPECT_TRUE(click_without_rid);
}

TEST_F(CrossPromotionTest, ABadgeWithNoPoolAnywhereHidesAfterTwentyFrames) {
    GameRun run(install, "", "", quiet());
    auto& canvas = pk::make_canvas(*run.rt, "BadgeCanvas", 100);
    auto& badge_object = scenes::make_badge(*run.rt, canvas, {0, 0});
    run.rt->wake_pending();
    // Frame 19 must still show the badge and frame 20 must hide it, which pins the limit from both
    // sides.
    run.rt->step(1.f / 60.f, 19);
    EXPECT_TRUE(badge_object.active_self());
    run.rt->step();
    EXPECT_FALSE(badge_object.active_self());
}

}  // namespace

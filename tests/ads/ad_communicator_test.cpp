// The ad service against the simulated network: start-up, rewarded videos in every reward
// order, interstitials, the card, and a duplicate service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/ad_card_view.h"
#include "ads/ad_communicator.h"
#include "platform/ad_network_sim.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

using pk::AdEventKind;
using pk::AdLoadOutcome;
using pk::RewardTiming;

constexpr float k_frame = 1.f / 60.f;

// A runtime with the simulated network and one ad service, driven frame by frame.
struct AdStage {
    std::unique_ptr<pk::Runtime> rt;
    pk::SimulatedAdNetwork* net = nullptr;
    AdCommunicator* ads = nullptr;

    explicit AdStage(pk::AdUnitSettings unit = {}) {
        pk::log_capture(true);
        pk::AdNetworkSettings s;
        s.defaults = unit;
        // The plain pointer is taken before the network moves into the services. The runtime owns
        // the network from then on, so net is good only as long as rt lives.
        auto network = std::make_unique<pk::SimulatedAdNetwork>(s);
        net = network.get();
        pk::Services services;
        services.ads = std::move(network);
        rt = std::make_unique<pk::Runtime>(std::move(services));
        rt->register_screen(1, [](pk::Runtime& r) { r.create("Screen"); });
        rt->boot(1);
        // The booted screen holds nothing but an empty object, so the service comes from Instance
        // and not from the scene.
        ads = &AdCommunicator::Instance(*rt);
    }
    ~AdStage() {
        // The runtime is torn down first, while the log is still captured, so what the teardown
        // logs is captured as well.
        rt.reset();
        pk::log_capture(false);
    }
    // Rounds to the nearest whole frame: 0.6 s gives 36 steps, and the added 0.5 keeps a quotient
    // such as 35.99 from losing one.
    void run(double seconds) { rt->step(k_frame, int(seconds / k_frame + 0.5)); }
    int requests(std::string_view what) const {
        int n = 0;
        // rfind with position 0 tests for a prefix, so "request" counts both kinds of ad while
        // "request rewarded" counts videos alone.
        for (const auto& c : net->calls()) n += c.rfind(what, 0) == 0;
        return n;
    }
    int events(AdEventKind kind) const {
        int n = 0;
        for (const auto& e : net->log()) n += e.kind == kind;
        return n;
    }
    // Starts up and waits until a rewarded video is loaded.
    void ready() {
        // The first 0.6 s covers the initialisation, after which the service sends its requests;
        // the further 1.1 s covers the load.
        run(0.6);
        run(1.1);
        // A failed ASSERT leaves only this helper, so the calling test still goes on after it.
        ASSERT_TRUE(ads->hasVideo());
    }
};

// Keeps every answer in order, so a test can check how often the caller was answered as well as
// with what. The callback holds a pointer to this object, which must therefore stay in place while
// an answer may still come.
struct Answers {
    std::vector<bool> got;
    AdVideoCallback callback() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

TEST(AdService, AsksForAdsOnlyOnceTheNetworkIsInitialised) {
    AdStage stage;
    EXPECT_EQ(stage.requests("request"), 0) << "nothing is requested before the network is initialised";
    stage.run(0.6);
    EXPECT_TRUE(stage.ads->initEnded);
    EXPECT_EQ(stage.requests("request rewarded"), 1);
    EXPECT_EQ(stage.requests("request interstitial"), 1);
    // The first call on record has to be the initialisation, ahead of both requests.
    EXPECT_EQ(stage.net->calls().front(), std::string("initialize ") + AdCommunicator::k_video_unit);
}

// The runtime is put together by hand here because AdStage passes on unit settings only, and the
// init mode belongs to the network's settings.
TEST(AdService, ASecondInitialisedEventSendsNoRequests) {
    pk::AdNetworkSettings s;
    s.init = pk::AdInitMode::twice;
    auto network = std::make_unique<pk::SimulatedAdNetwork>(s);
    auto* net = network.get();
    pk::Services services;
    services.ads = std::move(network);
    pk::log_capture(true);
    {
        pk::Runtime rt(std::move(services));
        AdCommunicator::Instance(rt);
        // 120 frames are two seconds, time for both initialised events to arrive.
        rt.step(k_frame, 120);
        int inits = 0, requests = 0;
        for (const auto& e : net->log()) inits += e.kind == AdEventKind::SdkInitialized;
        for (const auto& c : net->calls()) requests += c.rfind("request", 0) == 0;
        EXPECT_EQ(inits, 2);
        // One video and one interstitial, both from the first event. A service that answered each
        // event with requests would reach four.
        EXPECT_EQ(requests, 2);
    }
    pk::log_capture(false);
}

TEST(AdService, NoVideoAnswersFalseAtOnceAndAsksForOne) {
    pk::AdUnitSettings none;
    none.fill = 0;
    AdStage stage(none);
    stage.run(2);
    Answers a;
    bool returned = false;
    stage.ads->showVideo([&](bool ok) {
        // The flag is still false only while showVideo is running, so an answer put off to a later
        // frame would fail here.
        EXPECT_FALSE(returned) << "the answer comes before showVideo returns";
        a.got.push_back(ok);
    });
    returned = true;
    EXPECT_EQ(a.got, std::vector<bool>{false});
    // One request from the start-up, which brought no video, and one sent by the showVideo that
    // found nothing to show.
    EXPECT_EQ(stage.requests("request rewarded"), 2);
}

TEST(AdService, LoadWhileOutstandingSendsNothing) {
    pk::AdUnitSettings slow;
    // A load of 30 s keeps the start-up request unanswered, so both loadVideo calls below meet it
    // while it is outstanding.
    slow.load_seconds = 30;
    AdStage stage(slow);
    stage.run(0.6);
    stage.ads->loadVideo();
    stage.ads->loadVideo();
    EXPECT_EQ(stage.requests("request rewarded"), 1);
}

// Each reward order of the network x watching to the end or closing early.
struct RewardCase {
    const char* name;
    RewardTiming timing;
    bool watch_to_end;
    // What the caller hears, in order. An empty list means no answer at all, which is not the same
    // as one false.
    std::vector<bool> answers;
};

class RewardOrders : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardOrders, PaysOnceOrNotAtAll) {
    const RewardCase& c = GetParam();
    pk::AdUnitSettings unit;
    unit.reward = c.timing;
    unit.reward_delay = 1.5;
    unit.countdown = 5;
    AdStage stage(unit);
    stage.ready();
    Answers a;
    stage.ads->showVideo(a.callback());
    // With a countdown of 5 s, 5.2 s is past the end and 2 s is well short of it. The card stays
    // up in both cases until the test closes it.
    stage.run(c.watch_to_end ? 5.2 : 2);
    EXPECT_TRUE(stage.net->card().visible);
    stage.net->close_card();
    // Three seconds outlast the reward delay of 1.5 s, so a reward that follows the close has
    // arrived by the time the answers are compared.
    stage.run(3);
    EXPECT_EQ(a.got, c.answers);
    if (!c.answers.empty()) {
        EXPECT_FALSE(stage.ads->videoCallback) << "the caller is forgotten after its answer";
    }
}

// The last argument names each case after its name field, so a failure shows "twice_early" and not
// a bare index. The test library accepts only letters, digits and underscores in such names, which
// a new case must respect.
INSTANTIATE_TEST_SUITE_P(
    AdService, RewardOrders,
    ::testing::Values(RewardCase{"before", RewardTiming::before_close, true, {true}},
                      RewardCase{"after", RewardTiming::after_close, true, {true}},
                      RewardCase{"never", RewardTiming::never, true, {}},
                      RewardCase{"twice", RewardTiming::twice, true, {true}},
                      RewardCase{"before_early", RewardTiming::before_close, false, {}},
                      RewardCase{"after_early", RewardTiming::after_close, false, {}},
                      RewardCase{"twice_early", RewardTiming::twice, false, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AdService, ClosingWithoutRewardAsksForANewVideoALittleLater) {
    AdStage stage;
    stage.ready();
    Answers a;
    stage.ads->showVideo(a.callback());
    stage.run(1);
    int before = stage.requests("request rewarded");
    stage.net->close_card();
    stage.run(0.05);
    // Three frames after the close nothing has been sent; by the fifteenth frame the one new
    // request has gone out.
    EXPECT_EQ(stage.requests("request rewarded"), before);
    stage.run(0.2);
    EXPECT_EQ(stage.requests("request rewarded"), before + 1);
    // Closing early gives the caller no answer, not even a false.
    EXPECT_TRUE(a.got.empty());
}

// Counted from the first show: it is closed at 1.2 s, so its reward is due at 5.2 s. The second
// show starts at 2.2 s and is closed at 5.7 s, so the late reward lands while the second card is
// up. The second show's own reward is due at 9.7 s, and the test ends at 10.2 s.
TEST(AdService, ALateRewardOfAnEarlierShowDoesNotPayTheNextCaller) {
    pk::AdUnitSettings unit;
    unit.reward = RewardTiming::after_close;
    unit.reward_delay = 4;
    unit.countdown = 1;
    unit.load_seconds = 0.5;
    AdStage stage(unit);
    stage.ready();
    Answers first, second;
    stage.ads->showVideo(first.callback());
    stage.run(1.2);
    stage.net->close_card();  // the first show's reward is 4 s away
    stage.run(1);             // reloaded meanwhile
    ASSERT_TRUE(stage.ads->hasVideo());
    stage.ads->showVideo(second.callback());
    stage.run(3.5);           // the first reward arrives while the second video plays
    EXPECT_TRUE(second.got.empty()) << "a late reward must not pay the new caller";
    stage.net->close_card();
    stage.run(4.5);
    EXPECT_EQ(second.got, std::vector<bool>{true});
    // The late reward is dropped altogether; it does not go back to the first caller either.
    EXPECT_TRUE(first.got.empty());
}

TEST(AdService, ASecondShowReplacesTheCallerOnlyTheSecondIsPaid) {
    AdStage stage;
    stage.ready();
    Answers first, second;
    stage.ads->showVideo(first.callback());
    stage.run(1);
    stage.net->close_card();  // closed early: no reward
    // Leaves room for the short wait before the new request and for the load itself, so that the
    // second show finds a video.
    stage.run(1.5);
    stage.ads->showVideo(second.callback());
    stage.run(5.5);
    stage.net->close_card();
    stage.run(0.5);
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, std::vector<bool>{true});
}

TEST(AdService, FailToPlayAnswersTheCallerFalseOnce) {
    AdStage stage;
    stage.ready();
    // The video has loaded and only the showing fails, so this false comes by another path than
    // the one for having no video.
    stage.net->script_show(pk::AdShowOutcome::fail_to_play);
    Answers a;
    stage.ads->showVideo(a.callback());
    stage.run(1);
    EXPECT_EQ(a.got, std::vector<bool>{false});
    // The video that failed is used up. Were the state still set, it would read as a video loaded
    // or on its way.
    EXPECT_FALSE(stage.ads->rewardLoadState);
    EXPECT_FALSE(stage.net->card().visible);
}

TEST(AdService, ARequestTheNetworkDropsIsGivenUpAndAskedAgain) {
    AdStage stage;
    // Scripted before any frame is run, so the outcome falls to the first request of the start-up,
    // which is the video's.
    stage.net->script_load(AdLoadOutcome::drop);
    stage.run(0.6);
    // The state is set from the request onwards and stays set once the video is there, so on its
    // own it does not tell that a video can be shown; hasVideo does.
    EXPECT_TRUE(stage.ads->rewardLoadState);
    stage.run(30);
    stage.ads->loadVideo();
    EXPECT_EQ(stage.requests("request rewarded"), 1) << "still waiting for an answer";
    // At 30.6 s from the start the request still counts as outstanding; at 61.6 s it has been
    // given up.
    stage.run(31);
    EXPECT_FALSE(stage.ads->rewardLoadState);
    // Giving up only clears the state. The second request is sent by this call.
    stage.ads->loadVideo();
    EXPECT_EQ(stage.requests("request rewarded"), 2);
    stage.run(1.1);
    EXPECT_TRUE(stage.ads->hasVideo());
}

TEST(AdService, FailedOrExpiredVideoClearsTheLoadState) {
    pk::AdUnitSettings unit;
    unit.expire_seconds = 10;
    AdStage stage(unit);
    stage.ready();
    EXPECT_TRUE(stage.ads->rewardLoadState);
    // The lifetime is 10 s and the video was loaded before this run began, so 10.1 s passes its
    // end whichever frame the load finished in.
    stage.run(10.1);
    EXPECT_EQ(stage.events(AdEventKind::RewardedVideoExpired), 1);
    EXPECT_FALSE(stage.ads->rewardLoadState);
    EXPECT_FALSE(stage.ads->hasVideo());
}

TEST(AdService, InterstitialCallbackRunsWhenShownWhileStillOnScreen) {
    AdStage stage;
    stage.ready();
    ASSERT_TRUE(stage.ads->hasInterstitial());
    bool card_up_at_callback = false;
    int calls = 0;
    stage.ads->showInterstitial([&] {
        ++calls;
        // Read inside the callback, because a look at the card afterwards could not tell whether
        // the callback ran before or after it closed.
        card_up_at_callback = stage.net->card().visible;
    });
    stage.run(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(card_up_at_callback);
    stage.net->close_card();
    stage.run(0.1);
    EXPECT_EQ(stage.requests("request interstitial"), 2) << "dismissed: the next one is asked for";
}

TEST(AdService, AnInterstitialCallbackWithNothingLoadedWaitsAndIsDroppedAtTheNextLoad) {
    AdStage stage;
    // Scripted outcomes are used up in the order of the requests, and the start-up asks for the
    // video before the interstitial.
    stage.net->script_load(AdLoadOutcome::fill);     // the video
    stage.net->script_load(AdLoadOutcome::no_fill);  // the interstitial
    stage.run(2);
    int calls = 0;
    stage.ads->showInterstitial([&] { ++calls; });
    stage.run(1);
    EXPECT_TRUE(stage.ads->interstitialCallback) << "the callback waits";
    stage.ads->loadInterstitial();
    stage.run(1.1);
    EXPECT_FALSE(stage.ads->interstitialCallback) << "dropped when the next interstitial loads";
    // The load clears the waiting callback without running it, so an old caller is not called for
    // an ad shown later.
    EXPECT_EQ(calls, 0);
}

TEST(AdService, ADuplicateDestroysItselfAndHearsNothingAfterwards) {
    AdStage stage;
    // Taken before the duplicate exists, so the comparison below holds whatever number of
    // listeners the first service has.
    size_t listeners = stage.net->listener_count();
    pk::Object& dup = stage.rt->create("Duplicate");
    auto& second = dup.add<AdCommunicator>();
    stage.rt->wake_pending();
    EXPECT_EQ(stage.net->listener_count(), listeners) << "a duplicate subscribes nothing";
    stage.run(0.1);
    EXPECT_EQ(AdCommunicator::sInstance, stage.ads);
    (void)second;
    // Events after the first service is gone reach nobody (the sanitizers watch this).
    stage.ads->object().destroy();
    // From here on stage.ads points to a destroyed service and must not be used; the checks go
    // through net and sInstance.
    stage.run(0.1);
    EXPECT_EQ(stage.net->listener_count(), 0u);
    EXPECT_EQ(AdCommunicator::sInstance, nullptr);
    // Three more seconds give the network time to deliver what was still on its way when the
    // service went.
    stage.run(3);
}

TEST(AdService, LocationSupportFollowsThePrivacyAnswer) {
    AdStage stage;
    EXPECT_FALSE(stage.net->location_enabled()) << "no answer yet: off";
    bool agreed = true;
    // The service asks through this function, which reads the local variable by reference, so each
    // privacy_changed call picks up the value of that moment.
    stage.ads->privacy_agreed = [&] { return agreed; };
    stage.ads->privacy_changed();
    EXPECT_TRUE(stage.net->location_enabled());
    agreed = false;
    stage.ads->privacy_changed();
    EXPECT_FALSE(stage.net->location_enabled());
}

// ---------------------------------------------------------------- the card

TEST(AdCard, IsModalCountsInRealTimeAndSurvivesScreenLoads) {
    AdStage stage;
    int presses = 0;
    stage.rt->register_screen(2, [&](pk::Runtime& r) {
        pk::Object& canvas = pk::make_canvas(r, "Canvas", 100);
        pk::Object& b = r.create("Under_Bttn", &canvas);
        // The button is 1080 by 1920 and takes raycasts, so a tap that the card let through would
        // raise the count.
        pk::add_image(b, "ui_white", {1080, 1920}).raycast_target = true;
        b.add<pk::Button>([&](pk::Button& btn) { btn.add_listener([&] { ++presses; }); });
    });
    stage.rt->load_screen(2);
    // The service was made while screen 1 was up, so loading a video here also shows that it lived
    // through the change to screen 2.
    stage.ready();
    Answers a;
    stage.ads->showVideo(a.callback());
    stage.run(0.1);
    ASSERT_TRUE(stage.rt->find("AdCard")->active_in_hierarchy());

    stage.rt->input().pointer_down({0, 700});
    stage.rt->input().pointer_up({0, 700});
    stage.run(0.1);
    EXPECT_EQ(presses, 0) << "the card eats the tap";

    stage.rt->time_holds().hold("pause");  // a frozen game under the ad
    stage.rt->load_screen(2);
    stage.run(5.2);
    EXPECT_TRUE(stage.rt->find("AdCard")->active_in_hierarchy()) << "still up after a screen load";
    // The answer is in while the card is still up: with the default settings the reward comes
    // before the close.
    EXPECT_EQ(a.got, std::vector<bool>{true}) << "the countdown ran in real time at time scale 0";
    auto* count = stage.rt->find("Tx_AdCount")->get<pk::Text>();
    EXPECT_EQ(count->text, "Reward earned");

    // The pause hold is still in place, so the back key has to work at time scale 0 too.
    stage.rt->input().back();
    stage.run(0.1);
    EXPECT_FALSE(stage.net->card().visible) << "the back key closes the card";
    // Asks for the card's own switch, so a card hidden merely through its parent would not pass.
    EXPECT_FALSE(stage.rt->find("AdCard")->active_self());
}

TEST(AdCard, StaysAboveAPopUpThatOpensWhileTheAdPlays) {
    AdStage stage;
    stage.ready();
    pk::Object& canvas = pk::make_canvas(*stage.rt, "Canvas", 100);
    pk::Object& pop = pk::make_modal(*stage.rt, canvas, "Some_Pop", -1);
    pop.set_active(false);
    stage.rt->wake_pending();
    // The pop-up opens after the card, so an order that went by opening time alone would put it on
    // top and give it the back key.
    stage.ads->showVideo([&](bool) { pop.set_active(true); });  // the reward opens a pop-up
    stage.run(5.5);
    ASSERT_TRUE(pop.active_in_hierarchy());
    EXPECT_EQ(stage.rt->modals().top(), stage.rt->find("AdCard")->get<pk::Modal>());
    stage.rt->input().back();
    stage.run(0.1);
    EXPECT_FALSE(stage.net->card().visible) << "the back key reached the card, not the pop-up";
    // One press closes one layer: the card goes and the pop-up stays.
    EXPECT_TRUE(pop.active_in_hierarchy());
}

TEST(AdCard, TheCloseControlEndsAnInterstitialAtOnce) {
    AdStage stage;
    stage.ready();
    // The empty callback stands for a caller with nothing to do afterwards; the ad is shown all
    // the same.
    stage.ads->showInterstitial({});
    stage.run(0.1);
    auto* close = stage.rt->find("AdClose_Bttn")->get<pk::Button>();
    close->click();
    stage.run(0.1);
    EXPECT_FALSE(stage.net->card().visible);
    // Exactly one, so the click does not report the close twice.
    EXPECT_EQ(stage.events(AdEventKind::InterstitialDismissed), 1);
}

}  // namespace

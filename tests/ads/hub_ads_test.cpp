// The hub's rewarded flows and the battle exits' interstitials on the real main screen, against
// the simulated ad network in each of its reward orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ad_communicator.h"
#include "platform/ad_network_sim.h"
#include "platform/social_sdk.h"
#include "publisher/cross_promotion.h"
#include "support/main_fixture.h"

namespace {

using pk_test::MainFixture;

// Counts over the whole event list, which this helper does not clear, so a caller takes the count
// before and after a step and compares the difference.
int rv_completes() {
    const auto& e = pk::tracked_events();
    return int(std::count(e.begin(), e.end(), std::string("RV_Complete")));
}

// The cast is unchecked: it holds only while the fixture's runtime uses the simulated network.
pk::SimulatedAdNetwork& network(MainFixture& main) { return static_cast<pk::SimulatedAdNetwork&>(main.rt().ads()); }

struct VideoCase {
    const char* ads;      // the network's settings
    bool watch_to_end;
    // The expected outcome: whether this combination must end in a reward.
    bool paid;
};

// Closing early must pay nothing even where the network would reward a full watch. The
// "reward=twice" row must still pay once: one box, or 20 diamonds and not 40.
const VideoCase k_video_cases[] = {
    {"reward=before", true, true},   {"reward=after:1", true, true},   {"reward=never", true, false},
    {"reward=twice", true, true},    {"reward=before", false, false}, {"reward=after:1", false, false},
    {"fill=0", true, false},
};

TEST(HubAds, TheFreeNormalBoxOpensOnceOnlyForAWatchedVideo) {
    for (const VideoCase& c : k_video_cases) {
        MainFixture main({.ads = c.ads});
        main.settle();
        // A failed ASSERT leaves the whole test, so the remaining cases would not run either.
        ASSERT_TRUE(main.record().NormalFree);
        const int completes = rv_completes();
        main.press("Shop_Bttn");
        main.run(0.6f);
        main.press("NormalBox_Bttn");
        main.step();
        if (std::string(c.ads) == "fill=0") {
            EXPECT_TRUE(main.visible("RVFail_Pop")) << "no video: the toast";
        }
        main.run(c.watch_to_end ? 5.3f : 1.f);
        // With "fill=0" no card comes up, so there is nothing to close.
        if (network(main).card().visible) main.press("AdClose_Bttn");
        // The outcome is read only after this extra time, because in some reward orders the reward
        // arrives late.
        main.run(1.5f);
        EXPECT_EQ(main.visible("NormalBox_Pop"), c.paid) << c.ads << (c.watch_to_end ? "" : " closed early");
        EXPECT_EQ(main.record().NormalFree, !c.paid) << c.ads;
        // Exactly one completion per paid video, so a doubled reward that is tracked twice fails
        // here.
        EXPECT_EQ(rv_completes() - completes, c.paid ? 1 : 0) << c.ads;
    }
}

// A video closed early, one that fails to play, or a network that never fills: the next press
// on the free box asks again, and a video watched then opens the box.
TEST(HubAds, TheFreeNormalBoxOffersAVideoAgainAfterAnUnpaidOne) {
    // One setting for each way to end unpaid: closed after a second, failed playback, no fill.
    for (const char* ads : {"reward=before", "playfail=1", "fill=0"}) {
        MainFixture main({.ads = ads});
        main.settle();
        main.press("Shop_Bttn");
        main.run(0.6f);
        main.press("NormalBox_Bttn");
        main.run(1);
        if (network(main).card().visible) main.press("AdClose_Bttn");  // closed early
        main.run(2);
        ASSERT_TRUE(main.record().NormalFree) << ads;
        main.press("NormalBox_Bttn");
        main.step();
        // Either reply counts, a new video or the failure toast; what must not happen is a press
        // with no visible effect.
        const bool asked = network(main).card().visible || main.visible("RVFail_Pop");
        EXPECT_TRUE(asked) << ads << ": the press went nowhere";
        // The other two settings would fail again on the second try, so only this one goes on to a
        // paid video.
        if (std::string(ads) != "reward=before") continue;
        main.run(5.3f);
        main.press("AdClose_Bttn");
        main.run(1.5f);
        EXPECT_TRUE(main.visible("NormalBox_Pop"));
        EXPECT_FALSE(main.record().NormalFree);
    }
}

TEST(HubAds, TheDiamondOfferPaysTwentyOnceAndHidesItsButton) {
    for (const VideoCase& c : k_video_cases) {
        MainFixture main({.ads = c.ads});
        main.settle();
        // Switched on by hand, so the case does not depend on the hub having decided to show the
        // offer.
        main.hub().Ad_Bttn.get()->set_active(true);
        const int dia = main.record().GameDia;
        main.press("Ad_Bttn");
        main.run(c.watch_to_end ? 5.3f : 1.f);
        if (network(main).card().visible) main.press("AdClose_Bttn");
        main.run(1.5f);
        EXPECT_EQ(main.record().GameDia, dia + (c.paid ? 20 : 0)) << c.ads << (c.watch_to_end ? "" : " closed early");
        if (c.paid) {
            // Reads the stored preference rather than the record in memory; a missing key gives 0
            // and fails.
            EXPECT_EQ(main.rt().prefs().get_int("GameDia", 0), dia + 20) << "stored at once";
        }
        // Hidden once answered: after a reward or a "no video"; a video closed early answers nothing.
        const bool answered = c.paid || std::string(c.ads) == "fill=0";
        // A video watched to its end under "reward=never" is neither paid nor unfilled, so the
        // button's state is left unchecked there.
        if (answered) {
            EXPECT_FALSE(main.visible("Ad_Bttn")) << c.ads;
        }
    }
}

TEST(HubAds, ABattleExitReachesTheMainScreenWhateverTheInterstitialDoes) {
    for (const char* ads : {"fill=1", "fill=0", "load=30", "fail=1"}) {
        MainFixture main({.ads = ads});
        main.settle();
        main.press("Play_Bttn");
        main.run(3);
        // Screen 2 is the battle and 1 the main screen; the pause buttons below need the battle to
        // be up.
        ASSERT_EQ(main.rt().current_screen(), 2) << ads;
        main.press("Pause_Bttn");
        main.run(0.5f);
        main.press("Pause_Home_Bttn");
        main.run(1);
        EXPECT_EQ(main.rt().current_screen(), 1) << ads;
        // Of the four settings only "fill=1" has a card up by now; the others must reach the main
        // screen without one.
        const bool shown = std::string(ads) == "fill=1";
        EXPECT_EQ(network(main).card().visible, shown) << ads << ": the interstitial is still up on the main screen";
        if (!shown) continue;
        main.run(2.5f);  // past the loading cover: the card is still above it
        main.press("AdClose_Bttn");
        main.run(0.2f);
        EXPECT_FALSE(network(main).card().visible);
        main.press("Shop_Bttn");
    }
}

TEST(HubAds, LocationSupportFollowsThePrivacyAnswer) {
    MainFixture main({.ads = "fill=1"});
    main.settle();
    // The starting answer is not assumed, only matched. Both changes below must then reach the
    // network at once, as no frame runs in between.
    EXPECT_EQ(network(main).location_enabled(), publisher::CrossPromotion::hasAgreed);
    publisher::CrossPromotion::setAgreed(false);
    EXPECT_FALSE(network(main).location_enabled());
    publisher::CrossPromotion::setAgreed(true);
    EXPECT_TRUE(network(main).location_enabled());
}

}  // namespace

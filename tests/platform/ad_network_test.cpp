// The simulated ad network: its settings text and its own random stream.
#include <gtest/gtest.h>

#include "platform/ad_network_sim.h"

namespace {

TEST(AdSettings, ParsesTheCommandLineForm) {
    pk::AdNetworkSettings s;
    // An empty return text means success. The last pair sets two fields at once: "reward=after:2"
    // picks the timing after_close and stores 2 as reward_delay.
    EXPECT_EQ(pk::parse_ad_settings("fill=0.8,load=1.5,fail=0.1,expire=600,reward=after:2", s), "");
    EXPECT_FLOAT_EQ(float(s.defaults.fill), 0.8f);
    EXPECT_FLOAT_EQ(float(s.defaults.load_seconds), 1.5f);
    EXPECT_FLOAT_EQ(float(s.defaults.fail_probability), 0.1f);
    EXPECT_FLOAT_EQ(float(s.defaults.expire_seconds), 600.f);
    EXPECT_EQ(s.defaults.reward, pk::RewardTiming::after_close);
    EXPECT_FLOAT_EQ(float(s.defaults.reward_delay), 2.f);
    // The settings object from above is reused, so each parse has to replace the timing that the
    // previous one left behind.
    for (auto [text, timing] : {std::pair{"reward=before", pk::RewardTiming::before_close},
                                {"reward=never", pk::RewardTiming::never},
                                {"reward=twice", pk::RewardTiming::twice}}) {
        ASSERT_EQ(pk::parse_ad_settings(text, s), "");
        EXPECT_EQ(s.defaults.reward, timing);
    }
}

TEST(AdSettings, RefusesBadTextAndKeepsTheSettings) {
    // The last text opens with a valid pair and then breaks. Because fill must still be 1.0
    // afterwards, a pair may not take effect until the whole text has parsed.
    for (const char* bad : {"fill=2", "fill=-1", "fill=nan", "load=inf", "reward=later", "reward=after:x", "colour=red",
                            "fill", "fill=0.5,oops"}) {
        pk::AdNetworkSettings s;
        EXPECT_NE(pk::parse_ad_settings(bad, s), "") << bad;
        EXPECT_EQ(s.defaults.fill, 1.0) << bad;
    }
}

TEST(AdNetwork, FillIsDrawnFromItsOwnStream) {
    // The same seed gives the same fills, whatever else draws randomness.
    auto fills = [](uint64_t seed) {
        pk::AdNetworkSettings s;
        s.defaults.fill = 0.5;
        s.defaults.load_seconds = 0;
        s.seed = seed;
        pk::SimulatedAdNetwork net(s);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            net.request_rewarded("u");
            // The time passed in only grows: round 0 uses 1 and, if an ad was filled, 1.5; round 1
            // uses 2 and 2.5.
            net.advance(i + 1);
            out += net.rewarded_ready("u") ? '1' : '0';
            if (net.rewarded_ready("u")) {
                net.show_rewarded("u");
                net.advance(i + 1.5);
                net.close_card();
            }
        }
        return out;
    };
    EXPECT_EQ(fills(7), fills(7));
    EXPECT_NE(fills(7), fills(8));
    // Both digits must occur, otherwise a network that fills every request, or none, would still
    // pass the same-seed check.
    EXPECT_NE(fills(7).find('0'), std::string::npos);
    EXPECT_NE(fills(7).find('1'), std::string::npos);
}

}  // namespace

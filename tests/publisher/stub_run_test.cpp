// The publisher chain of a real run against the stand-in server over HTTPS: privacy window,
// identifier, access, pictures, tracking, and every failure mode the server can produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/log.h"
#include "publisher/badge.h"
#include "publisher/caches.h"
#include "publisher/privacy.h"
#include "publisher_fixture.h"

namespace {

using pk_test::Install;
using pk_test::GameRun;
using pk_test::Stub;
using CS = publisher::CrossPromotion::Status;
using SS = publisher::SessionLifeCycle::Status;

// The log with the host and the port taken out, and the query kept.
std::vector<std::string> paths(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    // Cuts the four characters in front of the path, the width of "GET ". A shorter line would
    // make substr throw.
    for (const auto& line : log) out.push_back(line.substr(4));
    return out;
}

// False for an empty list, so a check that something was not requested means little unless the run
// had time to make its requests first.
bool has_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

// Matches beginnings, not whole paths: a prefix ending in "/a" also counts a longer last part or a
// query after it. A test that cares about the query has to spell it out in the prefix.
size_t count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// Runs the whole publisher chain against a local HTTPS server and compares where it ends with what
// the server saw. A test sets a failure mode for a route, starts a GameRun, lets it settle, then
// reads the session and promotion states, the store, the files on disk and the request log. Modes
// and log belong to the server and carry over from run to run, so tests that loop over cases clear
// them and use a new Install each time.
class StubRun : public ::testing::Test {
protected:
    // The fatal assertion keeps the test body from running without a server. Capture starts here
    // because one test searches the log for a line printed during its runs.
    void SetUp() override {
        ASSERT_TRUE(stub.ok()) << "the stand-in server could not start (openssl missing?)";
        pk::log_capture(true);
    }
    void TearDown() override {
        pk::log_capture(false);
        pk::log_clear_captured();
    }
    // The defaults give region KR, outside the privacy region, so the popup closes without a
    // player and the chain goes on by itself. They also limit a request to 2000 ms, which the
    // failure cases rely on.
    GameRun::Options options() { return {}; }
    Stub stub;
    Install install;
};

TEST_F(StubRun, FirstRunGetsAnIdentifierAndReportsTheReferrerOnceLaterRunsOnlyAccess) {
    // Holds the characters that would break a query if sent as they are: &, = and a space.
    const std::string referrer = "utm_source=store&utm_term=a b&x=1";
    {
        auto o = options();
        o.referrer = referrer;
        // Lives in its own block so that it is fully shut down before the second run starts on the
        // same installation.
        GameRun run(install, stub.base(), stub.certs().ca, o);
        ASSERT_TRUE(run.settle());
        EXPECT_EQ(run.cross()->state, CS::SHOW);
        EXPECT_EQ(run.session()->state, SS::ACCESS_SUCCESS);
        EXPECT_EQ(run.prefs().get_string("quendalUUID", ""), "4f0c2a9e-stub-0001");
        EXPECT_EQ(run.prefs().get_int("GDPRAgreement", 0), 1) << "outside the region: nothing to ask, answered";
    }
    const auto first = paths(stub->log());
    // Fatal, because the lines below index into the list.
    ASSERT_GE(first.size(), 5u);
    // The policy is asked for before the identifier, and version=0 is what a new installation with
    // no stored version sends.
    EXPECT_EQ(first[0], "/v3/privacyPolicy//?gameId=12345678&cc=KR&version=0");
    EXPECT_EQ(first[1], "/v3/l/12345678/i/android/KR/38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(count_prefix(first, "/v3/l/12345678/4f0c2a9e-stub-0001/a"), 1u);
    // The referrer arrives whole: its & and = are encoded, not split into pairs.
    EXPECT_EQ(count_prefix(first, "/v3/l/12345678/4f0c2a9e-stub-0001/r?referrer=utm_source%3Dstore%26utm_term%3Da%20b%26x%3D1"), 1u);
    EXPECT_EQ(count_prefix(first, "/img/promo_a.png"), 1u);
    EXPECT_EQ(count_prefix(first, "/v3/l/12345678/4f0c2a9e-stub-0001/e/i/20000002?rid=77"), 1u);

    stub->clear_log();
    {
        auto o = options();
        o.referrer = referrer;  // known again, but the identifier is old: never reported twice
        GameRun run(install, stub.base(), stub.certs().ca, o);
        ASSERT_TRUE(run.settle());
        EXPECT_EQ(run.cross()->state, CS::SHOW);
    }
    const auto later = paths(stub->log());
    // The identifier request has "i" where later requests carry the identifier itself, so this
    // prefix cannot match the access or referrer paths.
    EXPECT_FALSE(has_prefix(later, "/v3/l/12345678/i/")) << "the identifier is asked for once per installation";
    EXPECT_FALSE(has_prefix(later, "/v3/l/12345678/4f0c2a9e-stub-0001/r"));
    EXPECT_EQ(count_prefix(later, "/v3/l/12345678/4f0c2a9e-stub-0001/a"), 1u);
    EXPECT_FALSE(has_prefix(later, "/img/")) << "the picture comes from the cache";
    EXPECT_FALSE(has_prefix(later, "/v3/privacyPolicy")) << "answered: the policy is not fetched again";
}

// The referrer report needs both the identifier and the referrer, and either may come first.
// Whichever arrives second has to send it, and once only.
TEST_F(StubRun, TheReferrerGoesOutOnceInEitherArrivalOrder) {
    for (bool referrer_first : {true, false}) {
        SCOPED_TRACE(referrer_first ? "referrer before the identifier" : "referrer after the identifier");
        Install fresh;
        stub->clear_log();
        auto o = options();
        if (referrer_first) o.referrer = "ref-1";
        GameRun run(fresh, stub.base(), stub.certs().ca, o);
        if (!referrer_first) {
            // Waits until the identifier is in before the referrer is delivered by hand; otherwise
            // this pass would test the same order as the first.
            ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return run.session()->isGotUUID; }));
            run.session()->referrerRequester->onNativeMessageReceive("ref-1");
        }
        ASSERT_TRUE(run.settle());
        // A report may still be under way when the chain counts as settled, so the log is read
        // after the last request is done.
        pk_test::pump(*run.rt, [&] { return run.rt->https().in_flight() == 0; });
        EXPECT_EQ(count_prefix(paths(stub->log()), "/v3/l/12345678/4f0c2a9e-stub-0001/r?referrer=ref-1"), 1u);
    }
}

// Every failure the server can produce ends the chain cleanly: the state says so, the game
// keeps its frames, nothing is stored that should not be, and nothing lands outside the cache.
TEST_F(StubRun, EveryFailureModeEndsCleanly) {
    struct Case {
        const char* route;
        const char* mode;
        SS session;          // where the session ends
        CS cross;            // where the promotion ends
        bool uuid_stored;
    };
    // The end states follow from how far the chain got. Without an identifier the promotion is not
    // started and stays at INIT. A failed access hides it, but the identifier obtained before
    // remains stored. A bad picture hides it although access succeeded. With "empty-urls" access
    // succeeds and there is nothing to load, so the promotion stays at INIT, which settle accepts
    // as an end once no request is in flight.
    const Case cases[] = {
        {"identifier", "404", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "500", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "301", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "302", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "redirect-file", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "stall", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "drip", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "truncated", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "invalid-json", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "non-object", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "deep-json", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "html", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "huge", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "hostile-uuid", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "empty-uuid", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "mistyped-uuid", SS::UUID_FAIL, CS::INIT, false},
        {"identifier", "missing-uuid", SS::UUID_FAIL, CS::INIT, false},
        {"access", "404", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "302", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "stall", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "truncated", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "invalid-json", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "deep-json", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "html", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "huge", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "no-cp", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "missing-keys", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "mistyped", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "big-numbers", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "deep-extra", SS::ACCESS_FAIL, CS::HIDE, true},
        {"access", "empty-urls", SS::ACCESS_SUCCESS, CS::INIT, true},
        {"access", "file-url", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"access", "http-url", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"access", "hostile-names", SS::ACCESS_SUCCESS, CS::SHOW, true},  // shown, cached under a safe name
        {"picture", "404", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "302", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "broken-png", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "huge-png", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "html", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "truncated", SS::ACCESS_SUCCESS, CS::HIDE, true},
        {"picture", "huge", SS::ACCESS_SUCCESS, CS::HIDE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.mode);
        Install fresh;
        // Modes stay set on the server, so without this a broken identifier route would stop the
        // later access and picture cases before they reach their own route.
        stub->clear_modes();
        stub->set_mode(c.route, c.mode);
        auto worst = std::chrono::steady_clock::duration::zero();
        uint64_t frames = 0;
        {
            GameRun run(fresh, stub.base(), stub.certs().ca, options());
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(pk_test::pump(*run.rt, [&] {
                const auto t0 = std::chrono::steady_clock::now();
                // A limit of zero seconds turns settle into a short check, so the outer pump does
                // the waiting and each check can be timed. A network call that blocked the game
                // would show up as one long check.
                const bool settled = run.settle(0);
                worst = std::max(worst, std::chrono::steady_clock::now() - t0);
                return settled;
            }, 8)) << "not settled within the time-outs";
            // Copied out because the run, and its clock with it, is gone when the count is checked
            // after the block.
            frames = run.rt->time().frame;
            // A stalled or dripping route is cut off by the 2000 ms request limit, so six seconds
            // leave room for the other steps but not for a chain that hangs.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
            EXPECT_EQ(run.session()->state, c.session);
            EXPECT_EQ(run.cross()->state, c.cross);
            EXPECT_EQ(run.prefs().has_key("quendalUUID"), c.uuid_stored);
            if (c.uuid_stored) {
                EXPECT_TRUE(publisher::UUIDLoader::isValidUUID(run.prefs().get_string("quendalUUID", "")));
            }
            // Badges of the wrong type must not be taken over in part: the pool has to be empty,
            // not merely unused.
            if (std::string(c.mode) == "mistyped") {
                EXPECT_EQ(publisher::PromotionData::badgePool.size(), 0u);
            }
        }
        EXPECT_GT(frames, 2u);
        EXPECT_LT(worst, std::chrono::milliseconds(250)) << "a frame waited on the network";
        // Listed after the run has ended, so files written during shutdown are included. Paths are
        // relative to the installation, for example "cache/name.png".
        for (const auto& f : fresh.files()) {
            EXPECT_TRUE(f.starts_with("cache/")) << f;
            EXPECT_EQ(f.find(".."), std::string::npos) << f;
        }
        // The identifier and access steps succeed in these cases, so an empty folder also shows
        // that neither of them leaves a file behind.
        if (std::string(c.route) == "picture") {
            EXPECT_TRUE(fresh.files().empty()) << "a failed picture is never cached";
        }
    }
}

// The server offers 10000 badges; the pool stops at k_max_badges, and the promotion still has to
// come up from what was kept.
TEST_F(StubRun, TenThousandBadgesAreCappedAndTheShownPictureIsCachedOnce) {
    stub->set_mode("access", "badges-10000");
    GameRun run(install, stub.base(), stub.certs().ca, options());
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(run.cross()->state, CS::SHOW);
    EXPECT_EQ(publisher::PromotionData::badgePool.size(), publisher::PromotionData::k_max_badges);
    const auto files = install.files();
    // One file in total: pictures of the other badges are not fetched ahead, and outside the
    // privacy region the policy text is not written to the cache either.
    ASSERT_EQ(files.size(), 1u);
    // The name is derived from the full address, host included, and not from "promo_a", so the
    // server's file name has no say in where the picture is stored.
    EXPECT_EQ(files[0], "cache/" + publisher::cache_name_for(stub.base() + "/img/promo_a.png") + ".png");
}

TEST_F(StubRun, WithoutAHostOrAGameIdNothingLeavesTheMachine) {
    {
        // An empty host must stop requests before they are sent: the session fails with a sent
        // count of zero, not after a failed connection.
        GameRun run(install, "", stub.certs().ca, options());
        ASSERT_TRUE(run.settle());
        EXPECT_EQ(run.session()->state, SS::UUID_FAIL);
        EXPECT_EQ(run.rt->https().sent(), 0u);
    }
    {
        Install fresh;  // the first run stored the privacy answer: a later one would not ask
        auto o = options();
        o.game_id = -1;
        GameRun run(fresh, stub.base(), stub.certs().ca, o);
        // The predicate is never true, so this simply runs half a second of frames. Without a game
        // id the chain has no end state to wait for, and the point is that nothing more happens.
        pk_test::pump(*run.rt, [] { return false; }, 0.5);
        EXPECT_FALSE(run.cross()->initialized());
        EXPECT_EQ(run.cross()->state, CS::INIT);
        EXPECT_EQ(run.rt->https().sent(), 1u) << "only the privacy text, which needs no game id";
    }
    // Capture has been on since SetUp, so these lines cover both runs; the message is compared as
    // a whole line.
    const auto lines = pk::log_captured();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "[QUENDAL] E : Please set cross promotion ID X(") != lines.end());
    EXPECT_FALSE(has_prefix(paths(stub->log()), "/v3/l/"));
}

// The run trusts the first server's authority but connects to one signed by another, so the TLS
// handshake has to fail.
TEST_F(StubRun, AServerWithAnotherAuthorityIsRefusedAndNothingIsStored) {
    Stub other("other");
    ASSERT_TRUE(other.ok());
    // The mismatch is the point of the test: the address is the other server's, the authority file
    // the fixture's.
    GameRun run(install, other.base(), stub.certs().ca, options());
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(run.session()->state, SS::UUID_FAIL);
    EXPECT_FALSE(run.prefs().has_key("quendalUUID"));
    // An empty log on the other server shows that the connection broke off before a request was
    // sent, so neither the advertising id nor the game id reached it.
    EXPECT_TRUE(other->log().empty());
    EXPECT_TRUE(install.files().empty());
}

}  // namespace

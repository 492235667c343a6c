// The privacy window on the real builder, against the stand-in server: who sees it, what it
// shows, and when the answer is stored and the session starts.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/draw.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "publisher/badge.h"
#include "publisher/caches.h"
#include "publisher/privacy.h"
#include "publisher_fixture.h"

namespace {

using pk_test::GameRun;
using pk_test::Install;
using pk_test::Stub;
using publisher::PrivacyPopup;

// Drives the privacy popup inside a running game and judges it from outside. A test starts a
// GameRun, pumps frames until the popup reaches a state, clicks buttons by object name or flips
// the device's tracking flag, then reads the store, the scene and the server's request log.
// GoogleTest builds a new fixture for each test, so the server and the installation start fresh
// there. Within a test, two runs on one Install stand for two starts of the same installed game,
// while cases that must not influence each other create their own Install.
class Privacy : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test waits on a server
    // that did not come up.
    void SetUp() override {
        ASSERT_TRUE(stub.ok()) << "the stand-in server could not start";
        pk::log_capture(true);
    }
    // Capturing is switched by free functions, not held by the fixture, so it is ended and emptied
    // here to keep one test's lines out of the next.
    void TearDown() override {
        pk::log_capture(false);
        pk::log_clear_captured();
    }
    // Uses the fixture's own install, so a second call in the same test is a later start with
    // whatever the first one stored. Offline means an empty host; the certificate file is passed
    // either way.
    std::unique_ptr<GameRun> start(const std::string& region, bool tracking = true, bool online = true) {
        GameRun::Options o;
        o.region = region;
        o.tracking = tracking;
        return std::make_unique<GameRun>(install, online ? stub.base() : "", stub.certs().ca, o);
    }
    // Dereferences the lookup without a check, so it needs a run whose services are already built.
    // The GameRun constructor does that before it returns.
    static PrivacyPopup& popup(GameRun& run) { return *run.rt->find("PrivacyPopup")->get<PrivacyPopup>(); }
    // Clicks the component directly, with no hit test, so a button covered by something else would
    // still respond. The tap test at the end of the file covers the pointer path.
    static void press(GameRun& run, const char* name) { run.rt->find(name)->get<pk::Button>()->click(); }
    // Looks for the identifier request anywhere in the log since the last clear_log.
    // "/v3/l/12345678/i/android/DE/..." matches, while a tracking path such as ".../e/i/20000002"
    // does not, because "android" has to follow.
    bool identifier_asked() {
        for (const auto& l : stub->log())
            if (l.find("/i/android/") != std::string::npos) return true;
        return false;
    }
    static std::string shown_text(GameRun& run) { return run.rt->find("Privacy_Description")->get<pk::Text>()->text; }
    static bool window_open(GameRun& run) { return run.rt->find("Privacy_Modal")->active_in_hierarchy(); }

    Stub stub;
    // Must outlive the runs made on it: their ForwardPrefs holds a plain reference to this store.
    // Runs are locals of the test body, so they are gone before the fixture's members.
    Install install;
};

TEST_F(Privacy, OnlyTheEuropeanRegionSeesTheWindowAndOutsideTheAnswerIsStoredAtOnce) {
    struct Case {
        const char* region;
        bool shown;
    };
    // The lower-case "fr" row requires the region check to ignore case, and "ZZ" requires a code
    // that is no country to count as outside.
    for (const Case c : {Case{"DE", true}, Case{"fr", true}, Case{"GB", false}, Case{"ZZ", false}, Case{"KR", false}}) {
        SCOPED_TRACE(c.region);
        // With a shared installation the answer stored for GB would already be there for ZZ and
        // KR, and their has_key check would prove nothing.
        Install fresh;
        // identifier_asked scans the whole log, so a request left over from an earlier region
        // would count for this one.
        stub->clear_log();
        GameRun::Options o;
        o.region = c.region;
        GameRun run(fresh, stub.base(), stub.certs().ca, o);
        // Waits for either outcome so that a wrong one ends the wait too and is reported by the
        // expectations below, not by a time-out.
        pk_test::pump(*run.rt, [&] { return popup(run).shown() || popup(run).closed(); });
        // Lets outstanding requests finish, so the log is complete before it is searched.
        pk_test::pump(*run.rt, [&] { return run.rt->https().in_flight() == 0; });
        EXPECT_EQ(popup(run).shown(), c.shown);
        EXPECT_EQ(window_open(run), c.shown);
        EXPECT_EQ(identifier_asked(), !c.shown) << "the session starts once the window is dealt with";
        // Inside the region nothing is stored until the player answers; outside there is nothing
        // to ask, so the answer (agreed) is stored and later starts do not fetch the policy.
        EXPECT_EQ(run.prefs().has_key("GDPRAgreement"), !c.shown);
        if (c.shown) continue;
        // The default of -1 keeps a missing key apart from a stored 0, which would mean declined.
        EXPECT_EQ(run.prefs().get_int("GDPRAgreed", -1), 1);
        stub->clear_log();
        // The first run is still alive here, but this constructor resets the publisher state they
        // share, so from now on just the later run is inspected.
        GameRun later(fresh, stub.base(), stub.certs().ca, o);
        pk_test::pump(*later.rt, [&] { return popup(later).closed(); });
        pk_test::pump(*later.rt, [&] { return later.rt->https().in_flight() == 0; });
        EXPECT_TRUE(popup(later).closed());
        for (const auto& l : stub->log()) EXPECT_EQ(l.find("privacyPolicy"), std::string::npos) << l;
    }
}

// A stored answer is where the next start begins: the window closes at once and the agreement
// the ad service's location support follows is the stored one, a decline included.
TEST_F(Privacy, TheAnswerIsStoredAndTheNextStartBeginsFromIt) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        Install fresh;
        {
            GameRun::Options o;
            o.region = "DE";
            // The device setting already agrees with the answer, so the window has no change of
            // setting to wait for and can close.
            o.tracking = agree;
            // Ends with the inner block. Its destructor resets the shared run state, so the
            // agreement seen in the later run has to come from the store.
            GameRun run(fresh, stub.base(), stub.certs().ca, o);
            ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return popup(run).shown(); }));
            if (agree) {
                press(run, "Agree_Bttn");
            } else {
                // Both clicks come without a frame between them: a click takes effect at once, and
                // declining leads straight to the window that holds the second button.
                press(run, "Decline_Bttn");
                press(run, "TurnOff_Bttn");
            }
            ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return popup(run).closed(); }, 3));
            EXPECT_EQ(publisher::CrossPromotion::hasAgreed, agree);
        }
        GameRun::Options o;
        o.region = "DE";
        o.tracking = agree;
        GameRun later(fresh, stub.base(), stub.certs().ca, o);
        ASSERT_TRUE(pk_test::pump(*later.rt, [&] { return popup(later).closed(); }));
        EXPECT_FALSE(window_open(later)) << "answered: not asked again";
        EXPECT_EQ(publisher::CrossPromotion::hasAgreed, agree) << "the stored answer (a run starts agreed)";
    }
}

TEST_F(Privacy, AgreeingWithTrackingOnClosesStoresAndStartsTheSession) {
    auto run = start("DE", true);
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).shown(); }));
    // 35 is the length of the expected sentence, so the comparison covers the version number and
    // ignores the rest of the policy.
    EXPECT_EQ(shown_text(*run).substr(0, 35), "Stand-in privacy policy, version 3.");
    EXPECT_NE(shown_text(*run).find("<b>Tags"), std::string::npos) << "shown as text, not markup";
    press(*run, "Agree_Bttn");
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).closed(); }));
    EXPECT_EQ(run->prefs().get_int("GDPRAgreement", 0), 1);
    EXPECT_TRUE(publisher::CrossPromotion::hasAgreed);
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return identifier_asked(); }));
    // closed() turns true before the popup's object goes inactive, hence a separate wait of up to
    // two seconds.
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return !run->rt->find("PrivacyPopup")->active_self(); }, 2));
}

// Agreeing is not enough while the device forbids tracking: the popup stays open and keeps looking
// at the device setting, and the answer is stored when that changes.
TEST_F(Privacy, AgreeingWithTrackingOffAsksToSwitchItOnAndClosesWhenItIs) {
    auto run = start("DE", false);
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).shown(); }));
    press(*run, "Agree_Bttn");
    auto& turn = *run->rt->find("TurnOnOffWindow")->get<publisher::TurnOnOffWindow>();
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return turn.open(); }));
    EXPECT_EQ(run->rt->find("TurnOnOff_Title")->get<pk::Text>()->text, "TURN ON");
    press(*run, "Settings_Bttn");
    EXPECT_EQ(run->rt->device().opened_urls.back(), "intent:#Intent;action=com.google.android.gms.settings.ADS_PRIVACY;end");
    // Two seconds of frames give the popup the chance to close or store too early. Checking right
    // after the click would miss that.
    run->rt->run_for(2);
    EXPECT_FALSE(run->prefs().has_key("GDPRAgreement")) << "still waiting for the device setting";
    run->rt->device().tracking_allowed = true;  // the player switched it on
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).closed(); }, 3));
    EXPECT_EQ(run->prefs().get_int("GDPRAgreement", 0), 1);
}

TEST_F(Privacy, DecliningAndSwitchingPersonalisationOffClosesWithoutAgreement) {
    auto run = start("DE", true);
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).shown(); }));
    press(*run, "Decline_Bttn");
    // The refusal counts from the click itself, before any frame runs and while the window is
    // still open.
    EXPECT_FALSE(publisher::CrossPromotion::hasAgreed);
    EXPECT_TRUE(run->rt->find("WaitFrame")->active_self());
    press(*run, "TurnOff_Bttn");
    EXPECT_EQ(run->rt->find("TurnOnOff_Title")->get<pk::Text>()->text, "TURN OFF");
    // Tracking is still allowed on the device, so the popup has to stay open through this second.
    // It closes after the flag changes below.
    run->rt->run_for(1);
    EXPECT_FALSE(popup(*run).closed());
    run->rt->device().tracking_allowed = false;
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).closed(); }, 3));
    EXPECT_FALSE(publisher::CrossPromotion::hasAgreed);
    // GDPRAgreement records that the question was answered, not what the answer was: it is 1 after
    // a refusal too. The answer itself is kept in GDPRAgreed.
    EXPECT_EQ(run->prefs().get_int("GDPRAgreement", 0), 1);
}

TEST_F(Privacy, OfflineInTheRegionTheWindowShowsTheShippedTextAndAsksAgainNextTime) {
    // Both passes use the same installation, and each run is destroyed at the end of its pass. Had
    // the first one stored an answer, the second would close without showing the window.
    for (int start_no = 0; start_no < 2; ++start_no) {
        auto run = start("DE", true, false);
        ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).shown(); }));
        EXPECT_EQ(shown_text(*run).substr(0, 22), "Quendal privacy policy");
        EXPECT_FALSE(run->prefs().has_key("GDPRAgreement"));
    }
}

// The stored version is compared with the server's. If they match, the cached text is shown, or
// the shipped text when the cache is empty. A newer policy replaces the cached text and the stored
// version, but only if it arrives with text: in the last row version 2 stays stored, so the new
// policy is not recorded as received.
TEST_F(Privacy, PolicyVersionsDecideWhichTextShowsAndWhatIsStored) {
    struct Case {
        const char* name;
        int stored_version;       // -1: none stored
        const char* cached_text;  // written to the cache before the run
        const char* mode;         // the server's privacy mode
        const char* shown_prefix;
        int version_after;
        bool cache_is_server_text;
    };
    const Case cases[] = {
        {"same version, cached text", 3, "Cached policy text", "ok", "Cached policy text", 3, false},
        {"same version, empty cache", 3, "", "ok", "Quendal privacy policy", 3, false},
        {"older version", 2, "Old text", "ok", "Stand-in privacy policy, version 3.", 3, true},
        {"no version stored", -1, "", "new-version", "Stand-in privacy policy, version 4.", 4, true},
        {"new version without text", 2, "Old text", "no-text", "Quendal privacy policy", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install fresh;
        stub->set_mode("privacy", c.mode);
        // For -1 the key is left out altogether, which is the state of a first start.
        if (c.stored_version >= 0) fresh.prefs->set_int("PrivacyPolicyVersion", c.stored_version);
        std::filesystem::create_directories(fresh.dir / "cache");
        // A stored version with no text still creates the file, so "same version, empty cache"
        // finds a file of zero bytes, while "no version stored" finds none.
        if (*c.cached_text || c.stored_version >= 0) {
            // The temporary stream is flushed and closed at the end of this statement, before the
            // run can read the file.
            std::ofstream(fresh.dir / "cache" / "privacyPolicy.text") << c.cached_text;
        }
        GameRun::Options o;
        o.region = "DE";
        GameRun run(fresh, stub.base(), stub.certs().ca, o);
        ASSERT_TRUE(pk_test::pump(*run.rt, [&] { return popup(run).shown(); }));
        EXPECT_EQ(shown_text(run).substr(0, std::string(c.shown_prefix).size()), c.shown_prefix);
        EXPECT_EQ(run.prefs().get_int("PrivacyPolicyVersion", -1), c.version_after);
        if (c.cache_is_server_text) {
            std::ifstream in(fresh.dir / "cache" / "privacyPolicy.text");
            std::string cached((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Stops before the version number, because the rows that reach this point get version
            // 3 or version 4.
            EXPECT_EQ(cached.substr(0, 24), "Stand-in privacy policy,");
        }
    }
}

TEST_F(Privacy, PlainTextTurnsEscapesIntoCharactersAndDropsControls) {
    // The input holds real backslashes: backslash and n, two characters, become one line break,
    // and a doubled backslash becomes a single one.
    EXPECT_EQ(PrivacyPopup::plainText("a\\nb\\t\\\"c\\\\"), "a\nb\t\"c\\");
    // Raw control characters are dropped, including 0x7f and a carriage return, whereas the
    // escapes above do produce a line break and a tab.
    EXPECT_EQ(PrivacyPopup::plainText(std::string("x\x01y\x7fz\r", 6)), "xyz");
    // "one two" takes 7 of 9 columns and adding " three" would need 13, so the line breaks there;
    // "three four" would need 10. The space at a break disappears.
    EXPECT_EQ(PrivacyPopup::wrapText("one two three four", 9), "one two\nthree\nfour");
    // A word longer than the width is cut hard: 12 letters at width 5 give 5, 5 and 2.
    EXPECT_EQ(PrivacyPopup::wrapText("abcdefghijkl", 5), "abcde\nfghij\nkl");
    EXPECT_EQ(PrivacyPopup::wrapText("a\n\nb", 5), "a\n\nb");
}

TEST_F(Privacy, TheDebugDeleterWipesOnlyThePublishersKeysAndCache) {
    // Stands for the game's own progress in the same store, which a wipe of everything would lose.
    install.prefs->set_int("Gold", 1234);
    install.prefs->set_string("quendalUUID", "abc");
    install.prefs->set_int("GDPRAgreement", 1);
    install.prefs->set_int("GDPRAgreed", 0);
    install.prefs->set_int("quendalBadgePoolLength", 1);
    install.prefs->set_int("PrivacyPolicyVersion", 3);
    std::filesystem::create_directories(install.dir / "cache");
    std::ofstream(install.dir / "cache" / "x.png") << "png";
    GameRun::Options o;
    // Builds the services without starting the chain, so no session or popup writes to the keys
    // set above.
    o.start_chain = false;
    GameRun run(install, "", stub.certs().ca, o);
    run.rt->register_screen(2, [](pk::Runtime& r) { scenes::build_publisher_services(r, {.debug = true}); });
    EXPECT_EQ(run.rt->find("Deleter"), nullptr) << "not built without --debug";
    publisher::reset_run_state();  // a fresh run of the tree with --debug
    // The first tree is taken down, with a frame run after it, before the second screen builds the
    // same services again.
    run.rt->find("CrossPromotion")->destroy();
    run.rt->step();
    run.rt->boot(2);
    run.rt->step();
    ASSERT_NE(run.rt->find("Deleter"), nullptr);
    // Activating the object and running a frame is the whole trigger; no method of it is called.
    run.rt->find("Deleter")->set_active(true);
    run.rt->step();
    EXPECT_EQ(run.prefs().get_int("Gold", 0), 1234);
    for (const char* k : {"quendalUUID", "GDPRAgreement", "GDPRAgreed", "quendalBadgePoolLength", "PrivacyPolicyVersion"})
        EXPECT_FALSE(run.prefs().has_key(k)) << k;
    EXPECT_FALSE(std::filesystem::exists(install.dir / "cache" / "x.png"));
}

}  // namespace

namespace {

TEST_F(Privacy, ThePlayerCanTapTheAnswersThroughTheModal) {
    auto run = start("DE", true);
    ASSERT_TRUE(pk_test::pump(*run->rt, [&] { return popup(*run).shown(); }));
    run->rt->run_for(0.5f);
    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(run->rt->roots(), items);
    // hit_test works in world coordinates and the pointer input below in canvas coordinates, so
    // the same point is converted here and passed unchanged there.
    const auto* hit = pk::hit_test(items, pk::canvas_to_world({220, -620}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->graphic->object().name, "Decline_Bttn");
    // Press and release get a frame each, so the input is seen going down and then up, as in a
    // real tap.
    run->rt->input().pointer_down({220, -620});
    run->rt->step();
    run->rt->input().pointer_up({220, -620});
    run->rt->step();
    // The wait frame appears when Decline is clicked, so it shows that the tap reached the
    // button's handler and not just its picture.
    EXPECT_TRUE(run->rt->find("WaitFrame")->active_self());
}

}  // namespace

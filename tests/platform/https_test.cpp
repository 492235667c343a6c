// The HTTPS facility against the stand-in server on loopback: real TLS, real sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/files.h"
#include "platform/https.h"
#include "stub_env.h"
#include "temp_dir.h"

namespace {

using pk_test::pump;
using pk_test::Stub;

// Short limits, so that a request the server leaves hanging fails after 2.5 s in all. That stays
// well inside the 10 s for which fetch() pumps by default, so a time-out reaches the test as an
// answer and not as a missing one.
pk::HttpsSettings quick(const Stub& stub) {
    pk::HttpsSettings s;
    s.ca_file = stub.certs().ca;
    s.connect_timeout_ms = 2000;
    s.total_timeout_ms = 2500;
    return s;
}

// One GET, pumped until answered.
std::optional<pk::HttpsResponse> fetch(pk::Https& https, const std::string& url, pk::HttpsBody kind = pk::HttpsBody::Text,
                                       double seconds = 10) {
    // Stays empty if no callback ran before the pump gave up, which callers check before they look
    // inside. The callback gets the response by non-const reference, so its body or picture can be
    // moved out instead of copied.
    std::optional<pk::HttpsResponse> got;
    https.get(url, kind, [&](pk::HttpsResponse& r) { got = std::move(r); });
    pump(https, [&] { return got.has_value(); }, seconds);
    return got;
}

// Each test gets a new fixture and so its own Stub object. The Https clients are locals of the
// test bodies and are destroyed before the fixture, so the server outlives its clients.
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(stub.ok()) << "the stand-in server could not start (openssl missing?)";
    }
    Stub stub;
};

TEST_F(HttpsTest, AnswersArriveOnlyInDeliverWithTheStatusLine) {
    pk::Https https(quick(stub));
    bool called = false;
    https.get(stub.base() + "/v3/l/12345678/i/android/KR/adid", pk::HttpsBody::Text, [&](pk::HttpsResponse& r) {
        called = true;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.code, 200);
        // The status line is kept among the headers under the name STATUS, next to the numeric
        // code.
        EXPECT_EQ(r.header("STATUS"), "HTTP/1.1 200 OK");
        EXPECT_EQ(r.header("content-type"), "application/json");
        EXPECT_EQ(r.body, "{\"uuid\":\"4f0c2a9e-stub-0001\"}");
    });
    // Gives the answer time to arrive while nothing calls deliver(). Without the pause the check
    // below would pass merely because the request was still under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(called) << "a callback may only run inside deliver()";
    ASSERT_TRUE(pump(https, [&] { return called; }));
    EXPECT_EQ(https.in_flight(), 0u);
}

// Each case separates what the server managed to say from how the transfer ended. A stall gives
// code 0 because no status came, while drip, truncated and huge keep the 200 of a response that
// failed later, in its body.
TEST_F(HttpsTest, ServerFailureModesEndAsErrorsOrStatusesWithinTheTimeOuts) {
    struct Case {
        const char* mode;
        long code;           // expected response code (0: none)
        // Looked for anywhere in the text; "imed out" leaves off the first letter and so matches
        // with a capital or without.
        const char* error;   // expected part of the error text ("" = no error)
    };
    const Case cases[] = {
        {"404", 404, ""},
        {"500", 500, ""},
        {"301", 301, ""},  // not followed: the redirect itself is the answer
        {"302", 302, ""},
        {"redirect-file", 302, ""},
        {"stall", 0, "imed out"},
        {"drip", 200, "imed out"},
        {"truncated", 200, "transfer closed"},
        {"huge", 200, "body larger than"},
    };
    // One client serves the whole table, so a failed transfer must also leave it usable for the
    // next case.
    pk::Https https(quick(stub));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        stub->set_mode("access", c.mode);
        const auto start = std::chrono::steady_clock::now();
        auto r = fetch(https, stub.base() + "/v3/l/1/u/a");
        ASSERT_TRUE(r.has_value()) << "no answer at all";
        EXPECT_EQ(r->code, c.code);
        if (*c.error) EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
        else EXPECT_EQ(r->error, "");
        // Holds for failed transfers too: whatever part of a body was kept may not exceed the
        // limit.
        EXPECT_LE(r->body.size(), https.settings().max_body_bytes);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << "past the time-outs";
    }
    // The redirect's target was never asked for.
    for (const auto& line : stub->log()) EXPECT_EQ(line.find("/moved"), std::string::npos) << line;
}

// A refused address is still answered through the callback, with an error and no body. The sent()
// counter at zero shows that the refusal comes before any request goes out.
TEST_F(HttpsTest, OnlyHttpsLeavesTheMachine) {
    pk::Https https(quick(stub));
    const std::string port = std::to_string(stub->port());
    // The plain http address carries the stub's own port, so something is listening there and the
    // refusal cannot be put down to a dead port.
    for (const std::string& url : {"http://127.0.0.1:" + port + "/v3/l/1/u/a", std::string("file:///etc/passwd"),
                                  std::string("ftp://127.0.0.1/x"), std::string("/v3/l/1/u/a"), std::string("")}) {
        SCOPED_TRACE(url);
        auto r = fetch(https, url);
        ASSERT_TRUE(r.has_value());
        EXPECT_NE(r->error, "");
        EXPECT_TRUE(r->body.empty());
    }
    EXPECT_EQ(https.sent(), 0u);
    EXPECT_TRUE(stub->log().empty());
}

TEST_F(HttpsTest, ACertificateFromAnotherAuthorityIsRefused) {
    Stub other("other");
    // SetUp vouches only for the fixture's server. If this one had not started, the fetch below
    // would fail for the wrong reason and the test would still pass.
    ASSERT_TRUE(other.ok());
    pk::Https https(quick(stub));  // trusts our test CA only
    auto r = fetch(https, other.base() + "/v3/l/1/u/a");
    ASSERT_TRUE(r.has_value());
    EXPECT_NE(r->error, "");
    EXPECT_TRUE(r->body.empty());
    EXPECT_TRUE(other->log().empty()) << "no request may reach a server we cannot verify";
}

// Picture trouble is reported in image_error, apart from the transfer's own error, so an answer
// can arrive whole and still hold no picture.
TEST_F(HttpsTest, PicturesDecodeWithinTheLimits) {
    pk::Https https(quick(stub));
    auto good = fetch(https, stub.base() + "/img/promo_a.png", pk::HttpsBody::Image);
    ASSERT_TRUE(good && good->image);
    EXPECT_EQ(good->image->width, 900);
    EXPECT_EQ(good->image->height, 600);
    EXPECT_TRUE(good->body.empty()) << "the encoded bytes are not kept";
    for (const char* mode : {"broken-png", "huge-png", "html"}) {
        SCOPED_TRACE(mode);
        stub->set_mode("picture", mode);
        auto bad = fetch(https, stub.base() + "/img/promo_a.png", pk::HttpsBody::Image);
        ASSERT_TRUE(bad.has_value());
        EXPECT_FALSE(bad->image.has_value());
        EXPECT_NE(bad->image_error, "");
    }
}

// The first request is cancelled by hand, the second is dropped by the destructor at the end of
// the inner block. The variable called is declared outside that block because both callbacks refer
// to it.
TEST_F(HttpsTest, CancelledRequestsNeverAnswerAndExitDoesNotWaitForAStall) {
    stub->set_mode("access", "stall");
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        pk::Https https(quick(stub));
        auto id = https.get(stub.base() + "/v3/l/1/u/a", pk::HttpsBody::Text, [&](pk::HttpsResponse&) { called = true; });
        https.get(stub.base() + "/v3/l/1/u/a", pk::HttpsBody::Text, [&](pk::HttpsResponse&) { called = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        https.cancel(id);
        // Cancelling takes effect at once, without a deliver(): of two requests one is left.
        EXPECT_EQ(https.in_flight(), 1u);
    }  // the second is still stalled here
    EXPECT_FALSE(called);
    // Under the 2.5 s total time-out, so a destructor that waited for the stalled request to run
    // out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A cached picture is read and decoded by the picture worker, never on the calling thread, and
// answered in deliver() like a download: reduced to the fit box, or with the reason it is not.
TEST(HttpsCache, CachedPicturesAreDecodedOffTheCallingThreadAndAnsweredInDeliver) {
    pk_test::TempDir dir;
    pk::Files files(dir.path());
    auto picture = [](int w, int h) {
        // Four bytes a pixel, all of them 200; the cases below compare sizes, not colours.
        pk::Bitmap image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)};
        return pk::encode_png(image);
    };
    ASSERT_TRUE(files.write_cache("small.png", picture(900, 600)));
    ASSERT_TRUE(files.write_cache("large.png", picture(2048, 1400)));
    // A PNG signature followed by three stray bytes: the file can be read but not decoded, so
    // error stays empty and image_error is set.
    ASSERT_TRUE(files.write_cache("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}));
    struct Case {
        const char* name;
        int width, height;  // 0: no picture
        bool read;          // the file could be read
    } cases[] = {
        {"small.png", 900, 600, true},
        {"large.png", 1024, 700, true},  // halved into the 1080 box
        {"broken.png", 0, 0, true},
        {"missing.png", 0, 0, false},
        {"../escape.png", 0, 0, false},
    };
    pk::Https https;
    // The counter belongs to the calling thread. If it is unchanged after the loop, every decode
    // took place on some other thread.
    const uint64_t decodes = pk::png_decodes_on_this_thread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<pk::HttpsResponse> got;
        https.get_cached(files, c.name, [&](pk::HttpsResponse& r) { got = std::move(r); });
        EXPECT_FALSE(got.has_value()) << "answered only in deliver()";
        ASSERT_TRUE(pump(https, [&] { return got.has_value(); }));
        EXPECT_EQ(got->error.empty(), c.read) << got->error;
        EXPECT_EQ(got->image.has_value(), c.width > 0) << got->image_error;
        if (got->image) {
            EXPECT_EQ(got->code, 200);
            EXPECT_EQ(got->image->width, c.width);
            EXPECT_EQ(got->image->height, c.height);
        } else if (c.read) {
            EXPECT_NE(got->image_error, "");
        }
    }
    EXPECT_EQ(pk::png_decodes_on_this_thread(), decodes);

    // Cancelled, queued or not, it never answers.
    bool called = false;
    for (int i = 0; i < 3; ++i) https.cancel(https.get_cached(files, "large.png", [&](pk::HttpsResponse&) { called = true; }));
    EXPECT_EQ(https.in_flight(), 0u);
    // Lets a decode that had already begun run to its end, so that deliver() would have a result
    // to hand over if cancelling had not dropped it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    https.deliver();
    EXPECT_FALSE(called);
}

}  // namespace

// The publisher client's small parts, as tables: queries, encoding, regions, resource ids and
// cache names, status handling and the defensive JSON reads.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "publisher/caches.h"
#include "publisher/config.h"
#include "publisher/https_client.h"
#include "publisher/json_read.h"
#include "publisher/util.h"

namespace {

using namespace publisher;

TEST(Parameter, PairsJoinWithQuestionMarkThenAmpersandAndValuesAreEncoded) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string want;
    };
    const Case cases[] = {
        {{{"a", "x"}}, "prefix?a=x"},
        {{{"a", "x"}, {"b", "y"}}, "prefix?a=x&b=y"},
        {{{"referrer", "utm=a&b=c d"}}, "prefix?referrer=utm%3Da%26b%3Dc%20d"},
        {{{"v", "A-z_0.9~"}}, "prefix?v=A-z_0.9~"},  // unreserved characters pass unchanged
    };
    for (const auto& c : cases) {
        Parameter p("prefix");
        // The explicit string_view picks the text overload; the checks after the loop cover the
        // number and list overloads.
        for (const auto& [k, v] : c.pairs) p.addParamater(k, std::string_view(v));
        EXPECT_EQ(p.getUrl(), c.want);
    }
    EXPECT_EQ(Parameter("p").addParamater("n", -12).getUrl(), "p?n=-12");
    // Items are encoded one by one and joined with bare commas, so the comma inside "a,b" becomes
    // %2C and the list still reads as three items.
    EXPECT_EQ(Parameter("p").addParamater("l", std::vector<std::string>{"x", "y", "a,b"}).getUrl(), "p?l=x,y,a%2Cb");
}

TEST(HttpsClient, PathSegmentsAreEncodedAndResourceIdsAreTheLastSegment) {
    std::string url = "https://h/v3/l";
    HttpsClient::addResource(url, 12345678);
    // addResource appends to url in place. Slashes in the value become %2F, so "../../x y" stays
    // one segment and cannot climb up the path.
    HttpsClient::addResource(url, "../../x y");
    EXPECT_EQ(url, "https://h/v3/l/12345678/..%2F..%2Fx%20y");

    struct Case {
        const char* url;
        const char* id;
    };
    // The id is what follows the last slash: nothing for a trailing slash, the whole text when
    // there is no slash.
    const Case ids[] = {{"https://h/img/abc.png", "abc.png"}, {"https://h/img/", ""}, {"abc", "abc"}, {"", ""}};
    for (const auto& c : ids) EXPECT_EQ(HttpsClient::resourceIdOf(c.url), c.id) << c.url;
    // The value may be a comma separated chain of addresses; the last one counts, and a single
    // address is returned as it is.
    EXPECT_EQ(HttpsClient::finalRedirectionUrlOf("a,b,https://c"), "https://c");
    EXPECT_EQ(HttpsClient::finalRedirectionUrlOf("https://c"), "https://c");
}

TEST(CacheNames, PlainNamesKeepTheirSegmentEverythingElseIsAHash) {
    struct Case {
        std::string url;
        // True only for a plain segment of at most 120 characters: 120 letters are kept, 121 are
        // not.
        bool keeps_segment;
    };
    const Case cases[] = {
        {"https://h/img/abc.png", true},
        {"https://h/img/", false},
        {"https://h/img/.", false},
        {"https://h/img/..", false},
        {"https://h/img/a\\b.png", false},
        {"https://h/img/..%2F..%2Fx.png", false},
        {"https://h/img/a\x01" "b.png", false},
        {"https://h/img/" + std::string(121, 'n'), false},
        {"https://h/img/" + std::string(120, 'n'), true},
    };
    for (const auto& c : cases) {
        const std::string name = cache_name_for(c.url);
        SCOPED_TRACE(c.url);
        EXPECT_TRUE(pk::Files::is_safe_name(name + ".png"));
        // Even the longest kept segment fits: 120 characters plus the dot leave 19 for the rest of
        // the name.
        EXPECT_LE(name.size(), 140u);
        EXPECT_EQ(name.starts_with(HttpsClient::resourceIdOf(c.url) + "."), c.keeps_segment);
        EXPECT_EQ(name, cache_name_for(c.url)) << "stable";
    }
    // Both end in pic.png, so the part after the segment must depend on the whole URL, or one
    // picture would overwrite the other in the cache.
    EXPECT_NE(cache_name_for("https://h/a/pic.png"), cache_name_for("https://h/b/pic.png"));
}

TEST(Util, RegionsAreTwoLatinLettersInUpperCaseElseZZ) {
    const std::pair<const char*, const char*> cases[] = {
        {"kr", "KR"}, {"DE", "DE"}, {"gB", "GB"}, {"419", "ZZ"}, {"", "ZZ"}, {"DEU", "ZZ"}, {"d1", "ZZ"}, {"\xc3\xa9x", "ZZ"}};
    // Length is counted in bytes: the last input is an accented letter of two bytes plus x, and it
    // gives ZZ like the digits and the three letter code.
    for (const auto& [in, out] : cases) EXPECT_EQ(Util::regionOf(in), out) << in;
}

TEST(HttpsClient, OnlyA200IsASuccessWhateverTheStatusLineSays) {
    struct Case {
        long code;
        const char* line;
        bool success;
    };
    const Case cases[] = {
        {200, "HTTP/1.1 200 OK", true},
        {302, "HTTP/1.1 302 Found", false},  // a redirect is not followed and not a success
        {301, "HTTP/1.1 301 Moved Permanently", false},
        {404, "HTTP/1.1 404 Not Found", false},
        {500, "HTTP/1.1 500 Internal Server Error (was 200)", false},
        {0, "", false},
    };
    // Success follows the numeric code alone. The 500 row carries "200" in its text to catch a
    // search in the status line, which getStatusCode returns unchanged.
    for (const auto& c : cases) {
        pk::HttpsResponse r;
        r.code = c.code;
        r.status_line = c.line;
        EXPECT_EQ(HttpsClient::isStatus200OK(r), c.success) << c.line;
        EXPECT_EQ(HttpsClient::getStatusCode(r), c.line);
    }
}

TEST(JsonRead, DeepBodiesAreRefusedAndWrongKeysReadAsMissing) {
    // Object, array and inner object make 3; the four brackets inside the string are not counted.
    EXPECT_EQ(json_depth("{\"a\":[1,{\"b\":\"[[[[\"}]}"), 3);
    EXPECT_TRUE(parse_json_object(std::string(32, '[') + std::string(32, ']')) == std::nullopt) << "not an object";
    // The outer object plus 31 arrays is depth 32, the deepest accepted; one more array makes 33
    // and is refused.
    EXPECT_TRUE(parse_json_object("{\"a\":" + std::string(31, '[') + std::string(31, ']') + "}").has_value());
    EXPECT_FALSE(parse_json_object("{\"a\":" + std::string(32, '[') + std::string(32, ']') + "}").has_value());
    EXPECT_FALSE(parse_json_object("{\"a\":" + std::string(100000, '[')).has_value());
    EXPECT_FALSE(parse_json_object("<html></html>").has_value());
    EXPECT_FALSE(parse_json_object("").has_value());

    const auto j = *parse_json_object(
        R"({"i":7.9,"n":-7.9,"big":1e12,"neg":-3000000000,"s":"x","arr":[1],"obj":{},"str_num":"5","t":true,"nul":null})");
    // Fractions are cut toward zero, so 7.9 gives 7 and -7.9 gives -7. Values outside 32 bits read
    // as missing instead of wrapping, and text such as "5" or a boolean is not converted.
    const std::pair<const char*, std::optional<int32_t>> ints[] = {
        {"i", 7}, {"n", -7}, {"big", std::nullopt}, {"neg", std::nullopt}, {"s", std::nullopt},
        {"str_num", std::nullopt}, {"t", std::nullopt}, {"nul", std::nullopt}, {"absent", std::nullopt}};
    for (const auto& [k, v] : ints) EXPECT_EQ(json_int(j, k), v) << k;
    EXPECT_EQ(json_string(j, "s"), "x");
    EXPECT_EQ(json_string(j, "i"), std::nullopt);
    EXPECT_NE(json_array(j, "arr"), nullptr);
    EXPECT_EQ(json_array(j, "obj"), nullptr);
    EXPECT_NE(json_object(j, "obj"), nullptr);
    EXPECT_EQ(json_object(j, "arr"), nullptr);
}

// A body of many small values is refused before it is parsed: 4 MiB of {} (1.4 M of them) took
// 275 MB. Commas and colons inside strings count for nothing.
TEST(JsonRead, BodiesOfTooManyValuesAreRefused) {
    std::string many = "{\"extraData\":[";
    for (int i = 0; i < 1'400'000; ++i) many += i ? ",{}" : "{}";
    many += "]}";
    // Checks first that the count is over the limit, so the refusal below is not put down to the
    // nesting, which is only 3 deep.
    EXPECT_GT(publisher::json_elements(many), publisher::k_max_json_elements);
    EXPECT_FALSE(parse_json_object(many).has_value());
    std::string badges = "{\"badgePool\":[";
    // Ten thousand complete badges must still parse, so the limit cannot be lowered to where it
    // would reject a pool of this size.
    for (int i = 0; i < 10000; ++i) badges += std::string(i ? "," : "") + "{\"gameId\":1,\"iconUrl\":\"a\",\"storeUrl\":\"b\"}";
    badges += "]}";
    EXPECT_TRUE(parse_json_object(badges).has_value()) << publisher::json_elements(badges);
    // Seven matches two keys plus five values: the outer object, the string, the array, 1 and 2.
    EXPECT_EQ(publisher::json_elements("{\"a\":\"x,y:z{[\",\"b\":[1,2]}"), 7u);
}

TEST(Config, PromotionLettersAndTheUnsetGameId) {
    EXPECT_EQ(getResourceOf(PromotionType::IMAGE), "i");
    EXPECT_EQ(getResourceOf(PromotionType::SLIDE), "s");
    EXPECT_EQ(getResourceOf(PromotionType::VIDEO), "v");
    EXPECT_EQ(getResourceOf(PromotionType::PLAYABLE), "p");
    EXPECT_EQ(getResourceOf(PromotionType::BADGE), "b");
    // A value outside the enum gives an empty letter, not the letter of some other type.
    EXPECT_EQ(getResourceOf(static_cast<PromotionType>(9)), "");
    // GAME_ID is global, so it is put back at the end. The checks between are EXPECT, which do not
    // leave the test on failure, so the restore is still reached.
    const int32_t saved = Config::GAME_ID;
    Config::GAME_ID = -1;
    EXPECT_FALSE(Config::didCrossPromotionIDSet());
    Config::GAME_ID = 12345678;
    EXPECT_TRUE(Config::didCrossPromotionIDSet());
    Config::GAME_ID = saved;
}

}  // namespace

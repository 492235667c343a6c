#pragma once
// Small helpers the publisher services share: device facts, store links, URL encoding.
#include <string>
#include <string_view>

namespace pk {
class Runtime;
}

namespace publisher {

enum class ScreenOrientation { VERTICAL, HORIZONTAL };

struct Util {
    static std::string getPlatform() { return "android"; }
    // The device's region as two upper-case letters, else "ZZ".
    static std::string getRegion();
    static std::string regionOf(std::string_view code);
    static ScreenOrientation getScreenOrientation();
    // Opens a store or web page. Only https:// and market:// addresses go out: the address
    // comes from the server, and nothing else should reach the browser from there.
    static void goMarket(pk::Runtime& rt, const std::string& url);
};

// RFC 3986: unreserved characters pass unchanged, every other byte becomes %XX.
std::string percent_encode(std::string_view value);

}  // namespace publisher

/*
 * Small helpers for the publisher code: device region and orientation with fallbacks for when no
 * runtime exists, opening store addresses, and percent-encoding text for use in an address.
 */
#include "publisher/util.h"

#include "platform/runtime.h"
#include "publisher/logger.h"

namespace publisher {

namespace {
bool is_latin_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

// "de" becomes "DE", while "USA", "1x" and an empty code all become "ZZ", so callers get two
// capital letters whatever comes in.
std::string Util::regionOf(std::string_view code) {
    if (code.size() != 2 || !is_latin_letter(code[0]) || !is_latin_letter(code[1])) return "ZZ";
    std::string out(code);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Util::getRegion() {
    auto* rt = pk::Runtime::current();
    return regionOf(rt ? rt->device().region : std::string_view{});
}

ScreenOrientation Util::getScreenOrientation() {
    auto* rt = pk::Runtime::current();
    // Without a runtime the answer is VERTICAL.
    return rt && !rt->device().portrait ? ScreenOrientation::HORIZONTAL : ScreenOrientation::VERTICAL;
}

void Util::goMarket(pk::Runtime& rt, const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("market://")) {
        Logger::error("Store address refused : " + url.substr(0, 200));
        return;
    }
    rt.device().open_url(url);
}

std::string percent_encode(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The byte must be unsigned: a
    // negative char shifted right would index before the start of the hex table.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace publisher

/*
 * Finds response headers by name, ignoring letter case; the name STATUS yields the status line
 * instead, even if a header has that name.
 */
#include <algorithm>
#include <cctype>

#include "platform/https.h"
#include "platform/https_text.h"

namespace pk {

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char may hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string HttpsResponse::header(std::string_view name) const {
    if (iequals(name, "STATUS")) return status_line;
    for (const auto& [key, value] : headers)
        if (iequals(key, name)) return value;
    return {};
}

}  // namespace pk

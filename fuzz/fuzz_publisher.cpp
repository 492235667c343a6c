// The publisher's server-facing readers on arbitrary bytes: a body read as the promotion data,
// the same bytes as a URL for the cache name and as a value for the query. None may crash; the
// cache name is always a plain file name; the encoded value holds only unreserved characters and
// %XX escapes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publisher/caches.h"
#include "publisher/json_read.h"
#include "publisher/promotion_data.h"
#include "publisher/util.h"

namespace {

bool unreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto json = publisher::parse_json_object(text)) {
        publisher::PromotionData::setData(*json, nullptr);
        if (publisher::PromotionData::badgePool.size() > publisher::PromotionData::k_max_badges) std::abort();
        if (publisher::PromotionData::crossPromotionData.resourceUrl.size() > publisher::PromotionData::k_max_resource_urls)
            std::abort();
        publisher::PromotionData::reset();
    }

    const std::string name = publisher::cache_name_for(text);
    if (name.empty() || name == "." || name == ".." || name.size() > 200) std::abort();
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) std::abort();

    const std::string encoded = publisher::percent_encode(text);
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (unreserved(encoded[i])) continue;
        if (encoded[i] != '%' || i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
            std::abort();
        i += 2;
    }
    return 0;
}

#pragma once
// The promotion data the access request delivers: badge pool, cross promotion, extra data and
// the forced-update verdict. Lists from the server are capped, and a record missing a key (or
// holding one of the wrong type or range) is read as the key being absent.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "publisher/config.h"

namespace publisher {

class Interstitial;

struct BadgeData {
    int gameId = 0;
    std::string iconUrl;
    std::string storeUrl;
    bool operator==(const BadgeData&) const = default;
};

struct CrossPromotionData {
    int gameId = Constants::VALUE_INT_NULL;
    PromotionType type = PromotionType::IMAGE;
    std::vector<std::string> resourceUrl;
    std::string storeUrl;
    int rId = 0;
};

struct PromotionData {
    static constexpr size_t k_max_resource_urls = 10;
    static constexpr size_t k_max_badges = 50;

    static inline std::vector<BadgeData> badgePool;
    static inline CrossPromotionData crossPromotionData;
    static inline std::optional<nlohmann::json> extraData;
    static inline std::optional<nlohmann::json> forceUpdate;

    // `gate` receives the interstitial interval when the data holds one.
    static void setData(const nlohmann::json& json, Interstitial* gate);
    static bool isPromotionDataNull() { return crossPromotionData.gameId == Constants::VALUE_INT_NULL; }
    static bool isBadgePoolNull() { return badgePool.empty(); }
    static void reset();
};

}  // namespace publisher

/*
 * Splits the access answer into the static promotion state that the publisher services read. The
 * sections are handled one after another and independently, so a missing one does not stop the
 * rest. Without their key, the badge pool, extra data and update verdict keep their earlier
 * values, while the cross promotion starts empty on each call.
 */
#include "publisher/promotion_data.h"

#include "publisher/cross_promotion.h"
#include "publisher/json_read.h"

namespace publisher {

using K = QuendalHttpConfig;

void PromotionData::reset() {
    badgePool.clear();
    crossPromotionData = {};
    extraData.reset();
    forceUpdate.reset();
}

void PromotionData::setData(const nlohmann::json& json, Interstitial* gate) {
    if (const auto* pool = json_array(json, K::RES_PARAM_BADGE_POOL); pool && !pool->empty()) {
        std::vector<BadgeData> badges;
        for (const auto& item : *pool) {
            if (badges.size() == k_max_badges) break;
            auto id = json_int(item, K::RES_PARAM_GAME_ID);
            auto icon = json_string(item, K::RES_PARAM_ICON_URL);
            auto store = json_string(item, K::RES_PARAM_STORE_URL);
            if (id && icon && store) badges.push_back({*id, *icon, *store});
        }
        // Replaced only by a list with at least one usable badge; if no record passes, the earlier
        // pool stays.
        if (!badges.empty()) badgePool = std::move(badges);
    }

    // Cleared first, so an answer without this section leaves gameId at VALUE_INT_NULL and
    // isPromotionDataNull() reports true.
    crossPromotionData = {};
    if (const auto* cp = json_object(json, K::RES_PARAM_CROSSPROMOTION_DATA)) {
        auto& data = crossPromotionData;
        data.gameId = json_int(*cp, K::RES_PARAM_GAME_ID).value_or(Constants::VALUE_INT_NULL);
        data.type = json_string(*cp, K::RES_PARAM_CROSSPROMOTION_TYPE).value_or("") == "slide" ? PromotionType::SLIDE
                                                                                                 : PromotionType::IMAGE;
        if (const auto* urls = json_array(*cp, K::RES_PARAM_RESOURCE_URL))
            for (const auto& u : *urls)
                if (u.is_string() && data.resourceUrl.size() < k_max_resource_urls)
                    data.resourceUrl.push_back(u.get<std::string>());
        data.storeUrl = json_string(*cp, K::RES_PARAM_STORE_URL).value_or("");
        data.rId = json_int(*cp, K::RES_PARAM_RID).value_or(0);
    }

    if (auto interval = json_int(json, K::RES_PARAM_INTERSTITIAL_INTERVAL); interval && gate)
        gate->setInterval(*interval);

    if (const auto* extra = json_object(json, K::RES_PARAM_EXTRA_DATA)) extraData = *extra;

    if (auto latest = json_string(json, K::RES_PARAM_FORCE_UPDATE_VERSION)) {
        const std::string target = json_string(json, K::RES_PARAM_FORCE_TARGET_VERSION).value_or("");
        // The versions are compared as exact text: a target of 1.2 does not match a g_game_version
        // of 1.2.0.
        forceUpdate = nlohmann::json{{"isUpdate", target == g_game_version}, {"targetVer", target}, {"latestVer", *latest}};
    }
}

}  // namespace publisher

/*
 * Collects the request path pieces, response field names, defaults and enums that the publisher
 * code shares. Nearly everything is fixed at compile time; the host, the game id and the game
 * version are inline variables, so all source files see one copy and a change at start-up reaches
 * them all.
 */
#pragma once
// The publisher services' constants. HOST and GAME_ID are settings: the command line fills
// them at start-up; with no host no request leaves the machine, and GAME_ID -1 means "not set".
#include <cstdint>
#include <string>
#include <string_view>

namespace publisher {

// Some values repeat on purpose: "i" is the identifier, install and image piece, and "rid" is both
// a request and a response name. Pick the constant by its role, because equal text today does not
// make two of them interchangeable.
struct QuendalHttpConfig {
    static inline std::string HOST;  // "https://host[:port]", no trailing slash; empty: offline
    static constexpr std::string_view SLASH = "/";
    static constexpr std::string_view QUERY_STRING = "?";
    static constexpr std::string_view EQUAL = "=";
    static constexpr std::string_view COMMA = ",";
    static constexpr std::string_view AND = "&";
    // Spells out GET_REQ_V3, SLASH and REQ_RESOURCE_LOG in one literal, so a change to any of
    // those three must be repeated here.
    static constexpr std::string_view GET_REQ_LOG = "/v3/l";
    static constexpr std::string_view GET_REQ_V3 = "/v3";
    static constexpr std::string_view REQ_RESOURCE_LOG = "l";
    static constexpr std::string_view REQ_RESOURCE_IDENTIFIER = "i";
    static constexpr std::string_view REQ_RESOURCE_REFERRER = "r";
    static constexpr std::string_view REQ_RESOURCE_INSTALL = "i";
    static constexpr std::string_view REQ_RESOURCE_ACCESS = "a";
    static constexpr std::string_view REQ_RESOURCE_AD = "ad";
    static constexpr std::string_view REQ_RESOURCE_CLICK = "c";
    static constexpr std::string_view REQ_RESOURCE_EXPOSE = "e";
    static constexpr std::string_view REQ_RESOURCE_ID = "rid";
    static constexpr std::string_view REQ_RESOURCE_PROMOTION_TYPE_IMAGE = "i";
    static constexpr std::string_view REQ_RESOURCE_PROMOTION_TYPE_SLIDE = "s";
    static constexpr std::string_view REQ_RESOURCE_PROMOTION_TYPE_VIDEO = "v";
    static constexpr std::string_view REQ_RESOURCE_PROMOTION_TYPE_PLAYABLE = "p";
    static constexpr std::string_view REQ_RESOURCE_PROMOTION_TYPE_BADGE = "b";
    static constexpr std::string_view REQ_RESOURCE_PRIVACY_POLICY = "privacyPolicy";
    static constexpr std::string_view RES_STATUS = "STATUS";
    static constexpr std::string_view RES_LOCATION = "Location";
    static constexpr std::string_view RES_PARAM_BADGE_POOL = "badgePool";
    static constexpr std::string_view RES_PARAM_GAME_ID = "gameId";
    static constexpr std::string_view RES_PARAM_ICON_URL = "iconUrl";
    static constexpr std::string_view RES_PARAM_STORE_URL = "storeUrl";
    static constexpr std::string_view RES_PARAM_CROSSPROMOTION_DATA = "cp";
    static constexpr std::string_view RES_PARAM_CROSSPROMOTION_TYPE = "type";
    static constexpr std::string_view RES_PARAM_RESOURCE_URL = "resourceUrls";
    static constexpr std::string_view RES_PARAM_INTERSTITIAL_INTERVAL = "interstitialInterval";
    static constexpr std::string_view RES_PARAM_EXTRA_DATA = "extraData";
    static constexpr std::string_view RES_PARAM_RID = "rid";
    static constexpr std::string_view RES_PARAM_COUNTRY_CODE = "cc";
    static constexpr std::string_view RES_PARAM_PRIVACY_POLICY_VERSION = "version";
    static constexpr std::string_view RES_PARAM_FORCE_TARGET_VERSION = "fuTargetVersion";
    static constexpr std::string_view RES_PARAM_FORCE_UPDATE_VERSION = "fuVersion";
};

struct Config {
    static inline int32_t GAME_ID = -1;
    static constexpr std::string_view VERSION = "v3.1.0";
    static constexpr int VALUE_SHOW_POPUP_AFTER_RETENSION = 2;
    static constexpr int VALUE_TARGET_FRAME_RATE = 60;
    // Used by Interstitial until an interval has been stored in the preferences.
    static constexpr int VALUE_DEFAULT_INTERSTITIAL_INTERVAL_SEC = 111;
    // Only -1 counts as unset; 0 or another negative id passes. CrossPromotion::start() gives up
    // when this is false.
    static bool didCrossPromotionIDSet() { return GAME_ID != -1; }
};

struct Constants {
    static constexpr int VALUE_PREF_NULL = -1;
    // INT32_MIN is -2147483648, which leaves -1 and 0 usable as real values.
    static constexpr int32_t VALUE_INT_NULL = INT32_MIN;
};

// Quendal is also what CrossPromotion::getCompany() answers when there is no instance.
enum class Company { Quendal = 0, Vexmoor = 1 };

// A new type needs a case in getResourceOf() too, or its path letter comes back empty.
enum class PromotionType { IMAGE = 0, SLIDE = 1, VIDEO = 2, PLAYABLE = 3, BADGE = 4 };

// The path letter of a promotion type; empty for any other value.
std::string_view getResourceOf(PromotionType type);

// Numbering starts at 1, so a zeroed value matches no event.
enum class TrackerEventType { SEE_ADS_INTERSTITIAL = 1, SEE_ADS_REWARD = 2 };

// The running game's version text, compared with "fuTargetVersion".
inline std::string g_game_version = "1.0.0";

}  // namespace publisher

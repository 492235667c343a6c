/*
 * Maps each promotion type to its request letter. The switch has no default, so compilers can warn
 * when a new type lacks a case.
 */
#include "publisher/config.h"

namespace publisher {

std::string_view getResourceOf(PromotionType type) {
    switch (type) {
        case PromotionType::IMAGE: return QuendalHttpConfig::REQ_RESOURCE_PROMOTION_TYPE_IMAGE;
        case PromotionType::SLIDE: return QuendalHttpConfig::REQ_RESOURCE_PROMOTION_TYPE_SLIDE;
        case PromotionType::VIDEO: return QuendalHttpConfig::REQ_RESOURCE_PROMOTION_TYPE_VIDEO;
        case PromotionType::PLAYABLE: return QuendalHttpConfig::REQ_RESOURCE_PROMOTION_TYPE_PLAYABLE;
        case PromotionType::BADGE: return QuendalHttpConfig::REQ_RESOURCE_PROMOTION_TYPE_BADGE;
    }
    // Reached only by a number cast to the enum without matching an enumerator.
    return {};
}

}  // namespace publisher

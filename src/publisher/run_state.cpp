/*
 * Empties the identifier, promotion data and tracking handlers held in statics, and resets the
 * handles to the service instances. The agreement returns to true and its change callback is
 * dropped.
 */
#include "publisher/run_state.h"

#include "publisher/cross_promotion.h"
#include "publisher/promotion_data.h"
#include "publisher/session.h"
#include "publisher/trackers.h"

namespace publisher {

void reset_run_state() {
    UUIDLoader::uuid.clear();
    UUIDLoader::advertisingId.clear();
    UUIDLoader::isTrackingEnabled = false;
    PromotionData::reset();
    CrossPromotion::hasAgreed = true;
    CrossPromotion::onAgreementChanged = nullptr;
    CrossPromotion::instance.reset();
    SessionLifeCycle::instance.reset();
    TrackingEventBridge::instance.reset();
    TrackingEventBridge::handlers.clear();
}

}  // namespace publisher

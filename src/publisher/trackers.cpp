/*
 * Reports ad views, promotion clicks and promotion exposures as GET requests, and ties window
 * buttons to their handlers. An ad view goes from a tracker through the static bridge to its
 * registered handlers, while click and expose trackers build and send their own address. These
 * addresses start from one common root holding the game id and the device identifier, so without a
 * stored identifier nothing is sent. The bridge must have awoken before an ad view is triggered,
 * or the handler list is empty and the event is dropped.
 */
#include "publisher/trackers.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/cross_promotion.h"
#include "publisher/logger.h"
#include "publisher/session.h"

namespace publisher {

using K = QuendalHttpConfig;

namespace {
// Reads the identifier without testing that there is one, so callers check hasUUID() first.
std::string event_root() {
    std::string u = HttpsClient::resolve(K::GET_REQ_LOG);
    HttpsClient::addResource(u, Config::GAME_ID);
    HttpsClient::addResource(u, UUIDLoader::tryGetUUID());
    return u;
}
}  // namespace

// ---------------------------------------------------------------- watch-ads events

void WatchAdsTrackingEventHandler::onTriggerTrackingEvent(const std::string& value) {
    adType = value;
    if (!UUIDLoader::hasUUID()) {
        Logger::error("Can NOT send watchAds event. UUID is NOT exist.");
        return;
    }
    std::string u = event_root();
    addResource(u, K::REQ_RESOURCE_AD);
    addResource(u, adType);
    sendGETRequest(u, false);
}

void QuendalTracker::awake() {
    op("trigger", [this] { trigger(); });
    op("triggerSeeAdsInterstitial", [this] { triggerSeeAdsInterstitial(); });
    op("triggerSeeAdsReward", [this] { triggerSeeAdsReward(); });
}

// The handler repeats this identifier check because it can also be called without going through a
// tracker.
void QuendalTracker::trigger() {
    if (!UUIDLoader::hasUUID()) {
        Logger::warning("Can NOT trigger Event. UUID is NOT exist");
        return;
    }
    TrackingEventBridge::triggerTrackingEvent(*this);
}

// The type stays set after the call, so a later plain trigger() reports the same kind again.
void QuendalTracker::triggerSeeAdsInterstitial() {
    type = TrackerEventType::SEE_ADS_INTERSTITIAL;
    trigger();
}

void QuendalTracker::triggerSeeAdsReward() {
    type = TrackerEventType::SEE_ADS_REWARD;
    trigger();
}

void TrackingEventBridge::awake() {
    instance = handle_as<TrackingEventBridge>();
    // The list is shared by all bridges: clearing it first keeps a second awake from leaving two
    // handlers that would send each event twice.
    handlers.clear();
    handlers.push_back(object().add<WatchAdsTrackingEventHandler>().handle_as<WatchAdsTrackingEventHandler>());
}

void TrackingEventBridge::on_destroy() {
    // A bridge that was already replaced must leave the list alone, since it now holds the newer
    // bridge's handler.
    if (instance.get() == this) {
        instance.reset();
        handlers.clear();
    }
}

void TrackingEventBridge::triggerTrackingEvent(const QuendalTracker& tracker) {
    std::string value;
    if (tracker.type == TrackerEventType::SEE_ADS_INTERSTITIAL) value = "i";
    else if (tracker.type == TrackerEventType::SEE_ADS_REWARD) value = "r";
    else return;
    // A handler whose object is gone yields null from its handle and is skipped.
    for (auto& h : handlers)
        if (auto* handler = h.get()) handler->onTriggerTrackingEvent(value);
}

// ---------------------------------------------------------------- in-house trackers

void InHouseTracker::trigger(PromotionType type, int gameId) {
    // An empty address means "do not send". with_rid() passes it through unchanged, so the check
    // before the request still holds after the parameter step. Badges go out without that
    // parameter.
    std::string u = getUrl(type, gameId);
    if (type != PromotionType::BADGE) u = addParamater(u);
    if (!u.empty()) sendGETRequest(u, false);
}

std::string InHouseTracker::getUrl(PromotionType, int) { return {}; }
std::string InHouseTracker::addParamater(const std::string& address) { return address; }

namespace {
// Segment order matters: game id, identifier, event kind, promotion type, then the promoted game's
// id.
std::string event_url(std::string_view kind, PromotionType type, int gameId) {
    std::string u = event_root();
    HttpsClient::addResource(u, kind);
    HttpsClient::addResource(u, getResourceOf(type));
    HttpsClient::addResource(u, gameId);
    return u;
}
// The id comes from the promotion data held at the moment of sending, not from the gameId passed
// to trigger(); it is 0 until data sets it.
std::string with_rid(const std::string& address) {
    if (address.empty()) return {};
    return Parameter(address).addParamater(K::REQ_RESOURCE_ID, PromotionData::crossPromotionData.rId).getUrl();
}
}  // namespace

std::string ClickTracker::getUrl(PromotionType type, int gameId) {
    if (!UUIDLoader::hasUUID()) {
        Logger::error("Can NOT send click event. UUID is NOT exist.");
        return {};
    }
    return event_url(K::REQ_RESOURCE_CLICK, type, gameId);
}
std::string ClickTracker::addParamater(const std::string& address) { return with_rid(address); }

std::string ExposeTracker::getUrl(PromotionType type, int gameId) {
    if (!UUIDLoader::hasUUID()) {
        Logger::error("Can NOT send expose event. UUID is NOT exist.");
        return {};
    }
    return event_url(K::REQ_RESOURCE_EXPOSE, type, gameId);
}
std::string ExposeTracker::addParamater(const std::string& address) { return with_rid(address); }

// ---------------------------------------------------------------- button binders

void ButtonEventBinder::start() {
    auto action = onFindMethod();
    if (!action) return;
    if (auto* button = object().get<pk::Button>()) button->add_listener(std::move(action));
}

namespace {
// Looked up at each tap rather than kept, so a window that is missing makes the tap do nothing.
CrossPromotionUIEventHandler* window_handler(pk::Runtime& rt) {
    auto* o = rt.find("CrossPromotion");
    return o ? o->get_in_children<CrossPromotionUIEventHandler>() : nullptr;
}
}  // namespace

std::function<void()> XButtonEventBinder::onFindMethod() {
    return [&runtime = rt()] {
        if (auto* h = window_handler(runtime)) h->onHide();
    };
}

// The type is read once, when start() asks for the action; changing it later does not change the
// button. Any type but IMAGE and SLIDE gives an empty function, for which start() adds no
// listener.
std::function<void()> CheckButtonEventBinder::onFindMethod() {
    if (type == PromotionType::IMAGE)
        return [&runtime = rt()] {
            if (auto* h = window_handler(runtime)) h->onImageTypeClick();
        };
    if (type == PromotionType::SLIDE)
        return [&runtime = rt()] {
            if (auto* h = window_handler(runtime)) h->onSlideTypeClick();
        };
    return {};
}

}  // namespace publisher

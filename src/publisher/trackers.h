/*
 * Declares two separate event routes and the button binders. A QuendalTracker hands its type to
 * the static bridge, which passes it on to the registered handlers, so trackers need no reference
 * to a handler. The in-house trackers are called directly with a promotion type and game id, and
 * subclasses supply the address.
 */
#pragma once
// Usage tracking: watch-ads events, the in-house click and exposure trackers, and the binders
// that connect the cross-promotion window's buttons. Responses are never read.
#include <functional>
#include <string>
#include <vector>

#include "publisher/config.h"
#include "publisher/https_client.h"

namespace publisher {

class WatchAdsTrackingEventHandler : public HttpsClient {
public:
    std::string adType;
    void onTriggerTrackingEvent(const std::string& value);
};

class QuendalTracker : public pk::Component {
public:
    TrackerEventType type = TrackerEventType::SEE_ADS_INTERSTITIAL;
    void awake() override;
    void trigger();
    void triggerSeeAdsInterstitial();
    void triggerSeeAdsReward();
};

class TrackingEventBridge : public pk::Component {
public:
    // Holds handles rather than plain pointers, so a handler destroyed with its object is skipped
    // instead of called.
    static inline std::vector<pk::Handle<WatchAdsTrackingEventHandler>> handlers;
    static inline pk::Handle<TrackingEventBridge> instance;
    void awake() override;
    void on_destroy() override;
    static void triggerTrackingEvent(const QuendalTracker& tracker);
};

class InHouseTracker : public HttpsClient {
public:
    void trigger(PromotionType type, int gameId);
    // An empty result cancels the event; the base version returns one, so a plain InHouseTracker
    // sends nothing.
    virtual std::string getUrl(PromotionType type, int gameId);
    // Called for types other than BADGE, even when the address is empty, so overrides must cope
    // with that.
    virtual std::string addParamater(const std::string& address);
};

class ClickTracker : public InHouseTracker {
public:
    std::string getUrl(PromotionType type, int gameId) override;
    std::string addParamater(const std::string& address) override;
};

class ExposeTracker : public InHouseTracker {
public:
    std::string getUrl(PromotionType type, int gameId) override;
    std::string addParamater(const std::string& address) override;
};

// On its first frame adds onFindMethod()'s action to its button's click listeners.
class ButtonEventBinder : public pk::Component {
public:
    void start() override;
    virtual std::function<void()> onFindMethod() { return {}; }
};

class XButtonEventBinder : public ButtonEventBinder {
public:
    std::function<void()> onFindMethod() override;
};

class CheckButtonEventBinder : public ButtonEventBinder {
public:
    // Read once, when start() asks for the action; a later change does not alter the bound click.
    PromotionType type = PromotionType::IMAGE;
    std::function<void()> onFindMethod() override;
};

}  // namespace publisher

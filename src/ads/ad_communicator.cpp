#include "ads/ad_communicator.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

AdCommunicator& AdCommunicator::Instance(pk::Runtime& rt) {
    if (sInstance) return *sInstance;
    pk::Object& holder = rt.create("@AdCommunicator");
    holder.persistent = true;
    AdCommunicator& ads = holder.add<AdCommunicator>();
    sInstance = &ads;  // usable at once, before the holder wakes
    return ads;
}

void AdCommunicator::awake() {
    if (sInstance && sInstance != this) {
        object().destroy();  // the first service stays
        return;
    }
    sInstance = this;
    object().persistent = true;
    pk::log_line("Init Start");
}

void AdCommunicator::on_destroy() {
    if (sInstance == this) sInstance = nullptr;
}

void AdCommunicator::loadVideo() { pk::log_line("loadVideo"); }

void AdCommunicator::showVideo(AdVideoCallback callback) {
    ++videos_asked;
    if (!hasVideo()) {
        if (callback) callback(false);
        loadVideo();
    }
}

void AdCommunicator::loadInterstitial() {}

void AdCommunicator::showInterstitial(AdCallback callback) {
    ++interstitials_asked;
    (void)callback;  // nothing is shown, so the shown-callback never runs
    pk::log_line("interstitial requested: none loaded");
}

/*
 * Ties the ad network's event stream to the callers that ask for ads. awake() sets the network up
 * and subscribes; dispatch() then notes each event's impression and hands it to the handler for
 * its kind, and the first SdkInitialized event starts both loads. A rewarded video goes round from
 * loadVideo() to showVideo(), the shown or failed answer, the reward and the close, which loads
 * the next one. update() gives up waits that last too long. The rewarded handlers share
 * rewardLoadState and the show counters, so changing one affects the whole round.
 */
#include "ads/ad_communicator.h"

#include "ads/ad_card_view.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace {
void debug_log(const std::string& line) { pk::log_chatter(line); }
}  // namespace

AdCommunicator& AdCommunicator::Instance(pk::Runtime& rt) {
    if (sInstance) return *sInstance;
    pk::Object& holder = rt.create("@AdCommunicator");
    auto& service = holder.add<AdCommunicator>();
    // sInstance is set in awake(), so the pending wake-up runs at once; the next call then finds
    // this instance instead of building a second holder.
    rt.wake_pending();
    return service;
}

// A duplicate leaves before m_registered is set, which tells on_destroy() and privacy_changed() to
// leave the network alone.
void AdCommunicator::awake() {
    if (sInstance && sInstance != this) {
        object().destroy();
        return;
    }
    sInstance = this;
    m_registered = true;
    object().persistent = true;

    strVideoKey = k_video_unit;
    strInterstitialKey = k_interstitial_unit;
    strAppId.clear();
    pk::AdNetwork& sdk = rt().ads();
    sdk.initialize(strVideoKey);
    // An empty privacy_agreed counts as no. An instance made by Instance() wakes before its caller
    // can set the hook, so location stays off until privacy_changed() is called.
    sdk.set_location_enabled(privacy_agreed && privacy_agreed());
    sdk.load_rewarded_adapters({strVideoKey});
    sdk.load_interstitial_adapters({strInterstitialKey});
    m_token = sdk.subscribe([this](const pk::AdEvent& e) { dispatch(e); });
    build_ad_card(rt(), object());
    debug_log("Init Start");
}

void AdCommunicator::on_destroy() {
    if (!m_registered) return;
    rt().ads().unsubscribe(m_token);
    m_token = 0;
    if (sInstance == this) sInstance = nullptr;
}

void AdCommunicator::privacy_changed() {
    if (!m_registered) return;
    rt().ads().set_location_enabled(privacy_agreed && privacy_agreed());
}

void AdCommunicator::update() {
    // A show the network never answers does not hold the video buttons for ever.
    if (m_show_open && m_impression == 0 && time().unscaled_time - m_show_at >= k_request_timeout) {
        // Only the flag behind videoShowing() falls. The callback and counters stay, so a late
        // answer still counts for this show and can still bind its impression.
        m_show_open = false;
        debug_log("showVideo: no answer from the network, show given up");
    }
    if (!m_request_pending) return;
    // Unscaled time keeps the limit in real seconds: a request made at 100 s is given up on the
    // first frame at 160 s or later.
    if (time().unscaled_time - m_requested_at < k_request_timeout) return;
    m_request_pending = false;
    rewardLoadState = false;
    debug_log("loadVideo: no answer from the network, request given up");
}

// ---------------------------------------------------------------- rewarded video

void AdCommunicator::loadVideo() {
    // rewardLoadState covers a request under way and also a loaded video not yet shown;
    // m_request_pending covers the wait alone, so update() does not time out a loaded video.
    if (rewardLoadState) return;
    debug_log("loadVideo");
    rt().ads().request_rewarded(strVideoKey);
    rewardLoadState = true;
    m_request_pending = true;
    m_requested_at = time().unscaled_time;
}

bool AdCommunicator::hasVideo() { return rt().ads().rewarded_ready(strVideoKey); }

void AdCommunicator::showVideo(AdVideoCallback callback) {
    if (!hasVideo()) {
        if (callback) callback(false);
        loadVideo();
        return;
    }
    rewardLoadState = false;
    videoCallback = std::move(callback);
    // If show 1 is unanswered when show 2 starts, this is 2: the first answer raises
    // m_show_answers to 1 and binds nothing, the second raises it to 2 and binds its impression.
    // It is set before show_rewarded(), so an answer arriving inside that call would match too.
    m_callback_show = ++m_shows;
    m_impression = 0;
    m_show_open = true;
    m_show_at = time().unscaled_time;
    rt().ads().show_rewarded(strVideoKey);
    debug_log("show call!");
}

void AdCommunicator::OnRewardedVideoShownEvent(const std::string& unit) {
    if (++m_show_answers == m_callback_show) m_impression = m_event_impression;
    debug_log("OnRewardedVideoShownEvent: " + unit);
}

// The zero test keeps an event with impression 0 from matching a show that has none yet. With
// impression 8 bound, a late reward for 7 is logged and goes no further.
void AdCommunicator::OnRewardedVideoReceivedRewardEvent(const std::string& unit, const std::string& label, int amount) {
    debug_log("OnRewardedVideoReceivedRewardEvent for ad unit id " + unit + " currency:" + label +
              " amount:" + std::to_string(amount));
    // Only the caller of this very show, and only once.
    if (!videoCallback || m_impression == 0 || m_event_impression != m_impression) return;
    // Moved out and cleared before the call, so the callback may itself call showVideo() and store
    // a new one.
    AdVideoCallback callback = std::move(videoCallback);
    videoCallback = nullptr;
    callback(true);
}

void AdCommunicator::OnRewardedVideoClosedEvent(const std::string& unit) {
    debug_log("OnRewardedVideoClosedEvent: " + unit);
    m_show_open = false;
    start_sequence(reload_after_close());
}

pk::Seq AdCommunicator::reload_after_close() {
    co_await pk::wait_seconds(0.1);
    loadVideo();
}

void AdCommunicator::OnRewardedVideoFailedToPlayEvent(const std::string&, const std::string&) {
    rewardLoadState = false;
    // The caller that asked for this show learns it once that no video played.
    bool ours = ++m_show_answers == m_callback_show;
    // The failure of an older show leaves the flag up, since the newer show still waits for its
    // own answer.
    if (ours) m_show_open = false;
    if (!videoCallback || !ours) return;
    AdVideoCallback callback = std::move(videoCallback);
    videoCallback = nullptr;
    callback(false);
}

void AdCommunicator::OnRewardedVideoLoadedEvent(const std::string& unit) {
    // rewardLoadState stays true: with a video in hand, loadVideo() must not ask for another.
    m_request_pending = false;
    debug_log("OnRewardedVideoLoadedEvent: " + unit);
}

void AdCommunicator::OnRewardedVideoFailedEvent(const std::string&, const std::string& error) {
    m_request_pending = false;
    rewardLoadState = false;
    debug_log("OnRewardedVideoFailedEvent: " + error);
}

void AdCommunicator::OnRewardedVideoExpiredEvent(const std::string& unit) {
    rewardLoadState = false;
    debug_log("OnRewardedVideoExpiredEvent: " + unit);
}

void AdCommunicator::OnRewardedVideoClickedEvent(const std::string& unit) {
    debug_log("OnRewardedVideoClickedEvent: " + unit);
}

void AdCommunicator::OnRewardedVideoLeavingApplicationEvent(const std::string& unit) {
    debug_log("OnRewardedVideoLeavingApplicationEvent: " + unit);
}

// ---------------------------------------------------------------- interstitial

void AdCommunicator::loadInterstitial() { rt().ads().request_interstitial(strInterstitialKey); }

bool AdCommunicator::hasInterstitial() { return rt().ads().interstitial_ready(strInterstitialKey); }

void AdCommunicator::showInterstitial(AdCallback callback) {
    // Stored without asking whether an ad is ready. It runs when the ad appears, not when it is
    // dismissed.
    interstitialCallback = std::move(callback);
    rt().ads().show_interstitial(strInterstitialKey);
}

void AdCommunicator::OnInterstitialLoadedEvent(const std::string& unit) {
    // A callback stored by an earlier show that showed nothing is dropped.
    interstitialCallback = nullptr;
    debug_log("OnInterstitialLoadedEvent: " + unit);
}

void AdCommunicator::OnInterstitialShownEvent(const std::string& unit) {
    debug_log("OnInterstitialShownEvent: " + unit);
    if (!interstitialCallback) return;
    AdCallback callback = std::move(interstitialCallback);
    interstitialCallback = nullptr;
    callback();
}

void AdCommunicator::OnInterstitialDismissedEvent(const std::string& unit) {
    debug_log("OnInterstitialDismissedEvent: " + unit);
    loadInterstitial();
}

void AdCommunicator::OnInterstitialExpiredEvent(const std::string& unit) {
    debug_log("OnInterstitialExpiredEvent: " + unit);
    loadInterstitial();
}

void AdCommunicator::OnInterstitialFailedEvent(const std::string&, const std::string& error) {
    debug_log("OnInterstitialFailedEvent: " + error);
}

void AdCommunicator::OnInterstitialClickedEvent(const std::string& unit) {
    debug_log("OnInterstitialClickedEvent: " + unit);
}

// ---------------------------------------------------------------- start-up

void AdCommunicator::OnSdkInitializedEvent(const std::string& unit) {
    debug_log("OnSdkInitializedEvent: " + unit);
    if (initEnded) return;
    initEnded = true;
    loadVideo();
    loadInterstitial();
}

void AdCommunicator::dispatch(const pk::AdEvent& e) {
    using K = pk::AdEventKind;
    // Set before the handler runs, because the handlers are not passed the impression and match
    // shows through this field.
    m_event_impression = e.impression;
    switch (e.kind) {
        case K::SdkInitialized: OnSdkInitializedEvent(e.unit); break;
        case K::InterstitialLoaded: OnInterstitialLoadedEvent(e.unit); break;
        case K::InterstitialFailed: OnInterstitialFailedEvent(e.unit, e.error); break;
        case K::InterstitialShown: OnInterstitialShownEvent(e.unit); break;
        case K::InterstitialClicked: OnInterstitialClickedEvent(e.unit); break;
        case K::InterstitialDismissed: OnInterstitialDismissedEvent(e.unit); break;
        case K::InterstitialExpired: OnInterstitialExpiredEvent(e.unit); break;
        case K::RewardedVideoLoaded: OnRewardedVideoLoadedEvent(e.unit); break;
        case K::RewardedVideoFailed: OnRewardedVideoFailedEvent(e.unit, e.error); break;
        case K::RewardedVideoExpired: OnRewardedVideoExpiredEvent(e.unit); break;
        case K::RewardedVideoShown: OnRewardedVideoShownEvent(e.unit); break;
        case K::RewardedVideoClicked: OnRewardedVideoClickedEvent(e.unit); break;
        case K::RewardedVideoFailedToPlay: OnRewardedVideoFailedToPlayEvent(e.unit, e.error); break;
        case K::RewardedVideoReceivedReward:
            OnRewardedVideoReceivedRewardEvent(e.unit, e.reward_label, e.reward_amount);
            break;
        case K::RewardedVideoClosed: OnRewardedVideoClosedEvent(e.unit); break;
        case K::RewardedVideoLeavingApplication: OnRewardedVideoLeavingApplicationEvent(e.unit); break;
    }
}

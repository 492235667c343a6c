#pragma once
// The game's one gateway to the ad network: keeps a rewarded video and an interstitial loaded,
// shows them on request and tells the caller whether a video earned its reward.
//
// - One live instance, persistent; a later duplicate destroys itself and subscribes nothing.
// - A reward is paid at most once, and only to the caller whose show it belongs to: the caller
//   is bound to the impression the network reports as shown, so a late reward of an earlier
//   show never pays a newer caller.
// - A request the network never answers is given up after k_request_timeout seconds, so the
//   next loadVideo can ask again.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ad_network.h"
#include "platform/component.h"

namespace pk {
class Runtime;
}

using AdCallback = std::function<void()>;
using AdVideoCallback = std::function<void(bool)>;

class AdCommunicator : public pk::Component {
public:
    static inline AdCommunicator* sInstance = nullptr;
    // The registered instance; creates a persistent holder "@AdCommunicator" when there is none.
    static AdCommunicator& Instance(pk::Runtime& rt);

    // Unit identifiers of this build.
    static constexpr const char* k_video_unit = "4f0c2e9a7b1d4c3e8a6f5b2d9c0e1a7f";
    static constexpr const char* k_interstitial_unit = "b7e3a1c9d5f24e6a8c0b3d7f1e9a2c5d";
    static constexpr double k_request_timeout = 60;

    std::string strVideoKey;
    std::string strInterstitialKey;
    std::string strAppId;
    AdVideoCallback videoCallback;
    AdCallback interstitialCallback;
    bool initEnded = false;
    bool rewardLoadState = false;

    // Whether the player agreed to the privacy terms; location support follows it. Until the
    // publisher's privacy window is wired this answers false.
    std::function<bool()> privacy_agreed;
    // The privacy answer changed: location support is applied again.
    void privacy_changed();

    void loadVideo();
    bool hasVideo();
    void showVideo(AdVideoCallback callback);
    // A video asked for is on screen or about to be: from its show until it closes or fails to
    // play, or until k_request_timeout seconds pass with no answer from the network.
    bool videoShowing() const { return m_show_open; }
    void loadInterstitial();
    bool hasInterstitial();
    void showInterstitial(AdCallback callback);

    void OnSdkInitializedEvent(const std::string& unit);
    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, const std::string& error);
    void OnInterstitialShownEvent(const std::string& unit);
    void OnInterstitialClickedEvent(const std::string& unit);
    void OnInterstitialDismissedEvent(const std::string& unit);
    void OnInterstitialExpiredEvent(const std::string& unit);
    void OnRewardedVideoLoadedEvent(const std::string& unit);
    void OnRewardedVideoFailedEvent(const std::string& unit, const std::string& error);
    void OnRewardedVideoExpiredEvent(const std::string& unit);
    void OnRewardedVideoShownEvent(const std::string& unit);
    void OnRewardedVideoClickedEvent(const std::string& unit);
    void OnRewardedVideoFailedToPlayEvent(const std::string& unit, const std::string& error);
    void OnRewardedVideoReceivedRewardEvent(const std::string& unit, const std::string& label, int amount);
    void OnRewardedVideoClosedEvent(const std::string& unit);
    void OnRewardedVideoLeavingApplicationEvent(const std::string& unit);

    void awake() override;
    void update() override;
    void on_destroy() override;

private:
    void dispatch(const pk::AdEvent& e);
    pk::Seq reload_after_close();

    int m_token = 0;
    bool m_registered = false;
    // The network answers every show, in order, with "shown" or "failed to play"; counting
    // both binds the waiting caller to the impression of its own show.
    uint64_t m_shows = 0;             // shows asked of the network
    uint64_t m_show_answers = 0;      // shown / failed-to-play events received
    uint64_t m_callback_show = 0;     // the show the current videoCallback belongs to
    uint64_t m_impression = 0;        // that show's impression, once it is known (0: not yet)
    uint64_t m_event_impression = 0;  // the impression of the event being handled
    bool m_request_pending = false;
    double m_requested_at = 0;
    bool m_show_open = false;
    double m_show_at = 0;
};

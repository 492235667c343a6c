#pragma once
// The game's one gateway to rewarded videos and interstitials.
//
// - What callers rely on: showVideo answers false at once when no video is ready, and true once
//   when the video it started paid its reward; the interstitial callback runs when one is shown.
// - Until the ad network is simulated, the registered service is this stand-in: it never has a
//   video (every showVideo answers false at once) and never shows an interstitial. The real
//   service replaces it behind the same calls.
#include <functional>
#include <string>

#include "platform/component.h"

namespace pk {
class Runtime;
}

using AdCallback = std::function<void()>;
using AdVideoCallback = std::function<void(bool)>;

class AdCommunicator : public pk::Component {
public:
    static inline AdCommunicator* sInstance = nullptr;

    // The registered service; when there is none, a persistent "@AdCommunicator" holder is made.
    static AdCommunicator& Instance(pk::Runtime& rt);

    void awake() override;
    void on_destroy() override;

    bool hasVideo() const { return false; }
    void loadVideo();
    void showVideo(AdVideoCallback callback);
    bool hasInterstitial() const { return false; }
    void loadInterstitial();
    void showInterstitial(AdCallback callback);

    int videos_asked = 0, interstitials_asked = 0;  // what the callers asked for (tests, logs)
};

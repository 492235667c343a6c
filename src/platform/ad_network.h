#pragma once
// The advertising network the game's ad service talks to: initialise, adapters, request /
// readiness / show for rewarded videos and interstitials, and the sixteen events.
//
// - Events are queued and delivered by advance(), which the runtime calls at the start of each
//   frame on the main thread: no callback ever runs inside a request or a show call.
// - Listeners subscribe with a token and must unsubscribe before they go; a listener list is
//   copied before delivery, so one that unsubscribes during an event is not called again.
// - While an ad is shown the network presents a card (see AdCard below) that a view draws;
//   it counts real time, so the game's time scale never stretches an ad.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pk {

enum class AdEventKind : uint8_t {
    SdkInitialized,
    InterstitialLoaded,
    InterstitialFailed,
    InterstitialShown,
    InterstitialClicked,
    InterstitialDismissed,
    InterstitialExpired,
    RewardedVideoLoaded,
    RewardedVideoFailed,
    RewardedVideoExpired,
    RewardedVideoShown,
    RewardedVideoClicked,
    RewardedVideoFailedToPlay,
    RewardedVideoReceivedReward,
    RewardedVideoClosed,
    RewardedVideoLeavingApplication,
};
const char* to_string(AdEventKind kind);

struct AdEvent {
    AdEventKind kind{};
    std::string unit;
    std::string error;         // failure events
    std::string reward_label;  // reward event
    int reward_amount = 0;     // reward event
    uint64_t impression = 0;   // the show an event belongs to (0: none); real networks pass an ad info
    double at = 0;             // real seconds since start when delivered
};

// The card of the ad on screen: what a view draws and what the player can do.
struct AdCard {
    bool visible = false;
    bool rewarded = false;
    std::string unit;
    double seconds_left = 0;  // rewarded: until the reward is earned; 0 = earned or none
    bool closable = true;     // the close control works at once (an early close forfeits a reward)
};

class AdNetwork {
public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdNetwork() = default;

    virtual void initialize(const std::string& unit) = 0;
    virtual void set_location_enabled(bool on) = 0;
    virtual bool location_enabled() const = 0;
    virtual void load_rewarded_adapters(const std::vector<std::string>& units) = 0;
    virtual void load_interstitial_adapters(const std::vector<std::string>& units) = 0;

    virtual void request_rewarded(const std::string& unit) = 0;
    virtual bool rewarded_ready(const std::string& unit) const = 0;
    virtual void show_rewarded(const std::string& unit) = 0;
    virtual void request_interstitial(const std::string& unit) = 0;
    virtual bool interstitial_ready(const std::string& unit) const = 0;
    virtual void show_interstitial(const std::string& unit) = 0;

    virtual int subscribe(Listener listener) = 0;
    virtual void unsubscribe(int token) = 0;

    // Delivers what is due at this real time, on the caller's (main) thread.
    virtual void advance(double real_now) = 0;
    virtual const AdCard& card() const = 0;
    // The player closed the card (its close control or the back key).
    virtual void close_card() = 0;
};

// No network at all: nothing loads, nothing shows (headless tools and bots).
class NoAdNetwork final : public AdNetwork {
public:
    void initialize(const std::string&) override {}
    void set_location_enabled(bool on) override { m_location = on; }
    bool location_enabled() const override { return m_location; }
    void load_rewarded_adapters(const std::vector<std::string>&) override {}
    void load_interstitial_adapters(const std::vector<std::string>&) override {}
    void request_rewarded(const std::string&) override {}
    bool rewarded_ready(const std::string&) const override { return false; }
    void show_rewarded(const std::string&) override {}
    void request_interstitial(const std::string&) override {}
    bool interstitial_ready(const std::string&) const override { return false; }
    void show_interstitial(const std::string&) override {}
    int subscribe(Listener) override { return 0; }
    void unsubscribe(int) override {}
    void advance(double) override {}
    const AdCard& card() const override { return m_card; }
    void close_card() override {}

private:
    AdCard m_card;
    bool m_location = false;
};

}  // namespace pk

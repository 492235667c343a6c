#pragma once
// An in-process ad network that behaves like a real one, including its unkind orders.
//
// - Every answer takes time: a request is answered (loaded or failed) after the unit's load
//   latency, a loaded ad may expire, a request may be silently dropped, the start-up event may
//   come late, never, or twice, a show may fail to play, and the reward may come before the
//   close, after it, never, or twice.
// - It draws from its own seeded stream, never the game's, so turning ads on or off does not
//   shift a battle's draws. Tests script outcomes in order with script_load / script_show.
// - Every delivered event is kept with its real time in log(); calls are kept in calls().
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.h"
#include "platform/random.h"

namespace pk {

enum class RewardTiming : uint8_t { before_close, after_close, never, twice };
enum class AdInitMode : uint8_t { once, never, twice };

struct AdUnitSettings {
    double fill = 1;                  // chance that a request is filled
    double load_seconds = 1;          // latency of the answer to a request
    double fail_probability = 0;      // chance that a request fails with fail_error
    std::string fail_error = "Network error";
    double expire_seconds = 0;        // a loaded ad expires after this; 0: never
    double drop_probability = 0;      // chance that a request is never answered
    double fail_to_play_probability = 0;
    RewardTiming reward = RewardTiming::before_close;
    double reward_delay = 2;          // after_close: seconds after the close
    double countdown = 5;             // rewarded: seconds the player must watch
};

struct AdNetworkSettings {
    double init_delay = 0.5;
    AdInitMode init = AdInitMode::once;
    AdUnitSettings defaults;                      // units without their own settings
    std::map<std::string, AdUnitSettings> units;  // per unit
    uint64_t seed = 0x5eedad;
};

// Parses "fill=0.8,load=1.5,fail=0.1,expire=600,reward=before|after:2|never|twice" (plus
// drop=, playfail=, countdown=, init=once|never|twice, initdelay=, seed=) into the defaults.
// Returns an error text, empty on success; on error the settings are unchanged.
std::string parse_ad_settings(std::string_view text, AdNetworkSettings& settings);

// Outcomes a test can script; each scripted entry is used by the next request or show.
enum class AdLoadOutcome : uint8_t { fill, no_fill, fail, drop };
enum class AdShowOutcome : uint8_t { play, fail_to_play };

class SimulatedAdNetwork final : public AdNetwork {
public:
    explicit SimulatedAdNetwork(AdNetworkSettings settings = {});

    AdNetworkSettings& settings() { return m_settings; }
    void script_load(AdLoadOutcome outcome) { m_load_script.push_back(outcome); }
    void script_show(AdShowOutcome outcome) { m_show_script.push_back(outcome); }
    const std::vector<AdEvent>& log() const { return m_log; }
    const std::vector<std::string>& calls() const { return m_calls; }
    size_t listener_count() const { return m_listeners.size(); }
    double now() const { return m_now; }

    void initialize(const std::string& unit) override;
    void set_location_enabled(bool on) override;
    bool location_enabled() const override { return m_location; }
    void load_rewarded_adapters(const std::vector<std::string>& units) override;
    void load_interstitial_adapters(const std::vector<std::string>& units) override;

    void request_rewarded(const std::string& unit) override { request(unit, true); }
    bool rewarded_ready(const std::string& unit) const override { return ready(unit, true); }
    void show_rewarded(const std::string& unit) override;
    void request_interstitial(const std::string& unit) override { request(unit, false); }
    bool interstitial_ready(const std::string& unit) const override { return ready(unit, false); }
    void show_interstitial(const std::string& unit) override;

    int subscribe(Listener listener) override;
    void unsubscribe(int token) override;

    void advance(double real_now) override;
    const AdCard& card() const override { return m_card; }
    void close_card() override;

private:
    struct Slot {
        bool loaded = false;
        uint64_t load_id = 0;  // which answer filled it (an expiry of an older fill is stale)
    };
    struct Pending {
        double due;
        uint64_t order;
        AdEvent event;
        bool rewarded = false;  // with event kind Loaded: fill the slot when delivered
        uint64_t load_id = 0;   // Loaded / Expired: the fill it belongs to
    };

    const AdUnitSettings& unit_settings(const std::string& unit) const;
    void request(const std::string& unit, bool rewarded);
    bool ready(const std::string& unit, bool rewarded) const;
    Slot& slot(const std::string& unit, bool rewarded);
    void schedule(double delay, AdEvent event, bool rewarded = false, uint64_t load_id = 0);
    void deliver(const Pending& p);
    bool chance(double p);

    AdNetworkSettings m_settings;
    SeededRandom m_random;
    double m_now = 0;
    bool m_location = false;
    std::deque<AdLoadOutcome> m_load_script;
    std::deque<AdShowOutcome> m_show_script;
    std::map<std::string, Slot> m_rewarded, m_interstitial;
    std::vector<Pending> m_pending;
    uint64_t m_order = 0;
    uint64_t m_next_load = 1;
    uint64_t m_impression = 0;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_next_token = 1;
    std::vector<AdEvent> m_log;
    std::vector<std::string> m_calls;

    AdCard m_card;
    double m_card_ends = 0;      // rewarded: when the countdown reaches 0
    bool m_reward_earned = false;
    uint64_t m_card_impression = 0;
};

}  // namespace pk

/*
 * Simulates an ad network inside the process. Requests, shows and closes never call a listener
 * themselves: they queue events with a due time, and advance delivers those that are due. Each
 * unit has one slot per ad type, filled when its loaded event is delivered and emptied by a show
 * or an expiry, while a single card stands for the ad on screen. Scripted outcomes are used up
 * first; after that, chances drawn from the seeded generator decide. Time moves only through
 * advance, so without it nothing loads, expires or earns a reward.
 */
#include "platform/ad_network_sim.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/number_text.h"

namespace pk {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a name. The final return serves only values outside the enum.
const char* to_string(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::SdkInitialized: return "SdkInitialized";
        case AdEventKind::InterstitialLoaded: return "InterstitialLoaded";
        case AdEventKind::InterstitialFailed: return "InterstitialFailed";
        case AdEventKind::InterstitialShown: return "InterstitialShown";
        case AdEventKind::InterstitialClicked: return "InterstitialClicked";
        case AdEventKind::InterstitialDismissed: return "InterstitialDismissed";
        case AdEventKind::InterstitialExpired: return "InterstitialExpired";
        case AdEventKind::RewardedVideoLoaded: return "RewardedVideoLoaded";
        case AdEventKind::RewardedVideoFailed: return "RewardedVideoFailed";
        case AdEventKind::RewardedVideoExpired: return "RewardedVideoExpired";
        case AdEventKind::RewardedVideoShown: return "RewardedVideoShown";
        case AdEventKind::RewardedVideoClicked: return "RewardedVideoClicked";
        case AdEventKind::RewardedVideoFailedToPlay: return "RewardedVideoFailedToPlay";
        case AdEventKind::RewardedVideoReceivedReward: return "RewardedVideoReceivedReward";
        case AdEventKind::RewardedVideoClosed: return "RewardedVideoClosed";
        case AdEventKind::RewardedVideoLeavingApplication: return "RewardedVideoLeavingApplication";
    }
    return "?";
}

// ---------------------------------------------------------------- settings text

namespace {

// Accepts finite numbers from zero up, and leaves out untouched on failure.
bool parse_number(std::string_view text, double& out) {
    double v = 0;
    if (!read_real(text, v) || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

// Reads comma-separated key=value items, such as "fill=0.5,load=2", and returns an empty string on
// success or a message for the first bad item. All changes go into a copy, so an error leaves
// settings as they were. Unit values change only the defaults; units with their own entry keep
// theirs. When a key is repeated, the last one wins.
std::string parse_ad_settings(std::string_view text, AdNetworkSettings& settings) {
    AdNetworkSettings next = settings;
    AdUnitSettings& u = next.defaults;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // Without a comma the item is the whole remainder and the loop ends. A trailing comma is
        // accepted, but an empty item between two commas is an error.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) return "ads: \"" + std::string(item) + "\" is not key=value";
        std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        double number = 0;
        // Stores the parsed value in number and checks it against an inclusive upper limit.
        auto need_number = [&](double max) {
            return parse_number(value, number) && number <= max;
        };
        auto bad = [&] { return "ads: bad value for " + std::string(key) + ": \"" + std::string(value) + "\""; };
        if (key == "fill") {
            if (!need_number(1)) return bad();
            u.fill = number;
        } else if (key == "load") {
            if (!need_number(3600)) return bad();
            u.load_seconds = number;
        } else if (key == "fail") {
            if (!need_number(1)) return bad();
            u.fail_probability = number;
        } else if (key == "expire") {
            if (!need_number(1e7)) return bad();
            u.expire_seconds = number;
        } else if (key == "drop") {
            if (!need_number(1)) return bad();
            u.drop_probability = number;
        } else if (key == "playfail") {
            if (!need_number(1)) return bad();
            u.fail_to_play_probability = number;
        } else if (key == "countdown") {
            if (!need_number(600)) return bad();
            u.countdown = number;
        } else if (key == "initdelay") {
            if (!need_number(3600)) return bad();
            next.init_delay = number;
        } else if (key == "seed") {
            if (!need_number(1e15)) return bad();
            // Whole numbers up to 1e15 fit a double exactly, so the seed survives the conversion;
            // a fraction is dropped.
            next.seed = uint64_t(number);
        } else if (key == "init") {
            if (value == "once") next.init = AdInitMode::once;
            else if (value == "never") next.init = AdInitMode::never;
            else if (value == "twice") next.init = AdInitMode::twice;
            else return bad();
        } else if (key == "reward") {
            if (value == "before") u.reward = RewardTiming::before_close;
            else if (value == "never") u.reward = RewardTiming::never;
            else if (value == "twice") u.reward = RewardTiming::twice;
            else if (value.substr(0, 5) == "after") {
                u.reward = RewardTiming::after_close;
                if (value.size() > 5) {
                    if (value[5] != ':' || !parse_number(value.substr(6), number) || number > 600) return bad();
                    u.reward_delay = number;
                }
            } else {
                return bad();
            }
        } else {
            return "ads: unknown setting \"" + std::string(key) + "\"";
        }
    }
    // The only write to the caller's settings, reached once every item has passed.
    settings = std::move(next);
    return {};
}

// ---------------------------------------------------------------- the network

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings)
    : m_settings(std::move(settings)), m_random(m_settings.seed) {}

// A unit's own entry replaces the defaults as a whole; the two are not merged field by field.
const AdUnitSettings& SimulatedAdNetwork::unit_settings(const std::string& unit) const {
    auto it = m_settings.units.find(unit);
    return it == m_settings.units.end() ? m_settings.defaults : it->second;
}

// Probabilities of 0 and 1 are settled without drawing a number. Moving a setting to or from these
// ends therefore shifts the random sequence that a given seed produces.
bool SimulatedAdNetwork::chance(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return double(m_random.range(0.f, 1.f)) < p;
}

// Due times count from the last advance, and a negative delay means now. The running order number
// keeps events with equal due times in the order they were scheduled.
void SimulatedAdNetwork::schedule(double delay, AdEvent event, bool rewarded, uint64_t load_id) {
    m_pending.push_back({m_now + std::max(0.0, delay), m_order++, std::move(event), rewarded, load_id});
}

void SimulatedAdNetwork::initialize(const std::string& unit) {
    m_calls.push_back("initialize " + unit);
    if (m_settings.init == AdInitMode::never) return;
    schedule(m_settings.init_delay, {AdEventKind::SdkInitialized, unit});
    // The extra 0.1 keeps the second event later even when the delay is 0; with a delay of 1 they
    // come at 1 and 2.1.
    if (m_settings.init == AdInitMode::twice) schedule(m_settings.init_delay * 2 + 0.1, {AdEventKind::SdkInitialized, unit});
}

void SimulatedAdNetwork::set_location_enabled(bool on) {
    m_location = on;
    m_calls.push_back(on ? "location on" : "location off");
}

// Only recorded in the call list; readiness depends on requests alone.
void SimulatedAdNetwork::load_rewarded_adapters(const std::vector<std::string>& units) {
    for (const auto& u : units) m_calls.push_back("rewarded adapters " + u);
}

void SimulatedAdNetwork::load_interstitial_adapters(const std::vector<std::string>& units) {
    for (const auto& u : units) m_calls.push_back("interstitial adapters " + u);
}

// Creates an empty slot for a unit not seen before. ready uses find instead, so asking about a
// unit adds nothing.
SimulatedAdNetwork::Slot& SimulatedAdNetwork::slot(const std::string& unit, bool rewarded) {
    return (rewarded ? m_rewarded : m_interstitial)[unit];
}

bool SimulatedAdNetwork::ready(const std::string& unit, bool rewarded) const {
    const auto& slots = rewarded ? m_rewarded : m_interstitial;
    auto it = slots.find(unit);
    return it != slots.end() && it->second.loaded;
}

// Settles the outcome now, but the slot fills only when the loaded event is delivered. The chances
// are tested in turn: with drop 0.1, fail 0.2 and fill 0.5, a request is dropped in 10% of cases,
// fails in 18%, and splits the remaining 72% evenly between fill and no fill.
void SimulatedAdNetwork::request(const std::string& unit, bool rewarded) {
    m_calls.push_back(std::string(rewarded ? "request rewarded " : "request interstitial ") + unit);
    const AdUnitSettings& s = unit_settings(unit);
    AdLoadOutcome outcome;
    if (!m_load_script.empty()) {
        outcome = m_load_script.front();
        m_load_script.pop_front();
    } else if (chance(s.drop_probability)) {
        outcome = AdLoadOutcome::drop;
    } else if (chance(s.fail_probability)) {
        outcome = AdLoadOutcome::fail;
    } else {
        outcome = chance(s.fill) ? AdLoadOutcome::fill : AdLoadOutcome::no_fill;
    }
    // A dropped request gets no event at all, so a caller waiting for an answer needs its own
    // timeout.
    if (outcome == AdLoadOutcome::drop) return;
    if (outcome == AdLoadOutcome::fill) {
        // Identifies this load, so that its expiry can be told apart from that of a later one.
        uint64_t id = m_next_load++;
        schedule(s.load_seconds, {rewarded ? AdEventKind::RewardedVideoLoaded : AdEventKind::InterstitialLoaded, unit},
                 rewarded, id);
        return;
    }
    AdEvent failed{rewarded ? AdEventKind::RewardedVideoFailed : AdEventKind::InterstitialFailed, unit};
    failed.error = outcome == AdLoadOutcome::no_fill ? "No fill" : s.fail_error;
    schedule(s.load_seconds, std::move(failed));
}

// Either puts up the card or queues a failed-to-play event. The card is visible as soon as this
// returns, while the shown event waits for advance.
void SimulatedAdNetwork::show_rewarded(const std::string& unit) {
    m_calls.push_back("show rewarded " + unit);
    Slot& sl = slot(unit, true);
    bool fails = false;
    // A scripted outcome is used up even when the show cannot succeed for another reason.
    if (!m_show_script.empty()) {
        fails = m_show_script.front() == AdShowOutcome::fail_to_play;
        m_show_script.pop_front();
    } else {
        fails = chance(unit_settings(unit).fail_to_play_probability);
    }
    // Overrides both the script and the chance: an empty slot or a card already on screen cannot
    // give a second one.
    if (!sl.loaded || m_card.visible) fails = true;
    // Failed shows take a number too, so their event can be matched to the attempt.
    uint64_t impression = ++m_impression;
    if (fails) {
        AdEvent e{AdEventKind::RewardedVideoFailedToPlay, unit};
        // Must be read before the slot is cleared below, or every failure would say that no ad was
        // loaded. The failure also uses up a loaded ad.
        e.error = sl.loaded ? "Failed to play" : "No ad loaded";
        e.impression = impression;
        sl.loaded = false;
        schedule(0, std::move(e));
        return;
    }
    sl.loaded = false;
    m_card = {true, true, unit, unit_settings(unit).countdown, true};
    // The end is stored as a time, so seconds_left can be recomputed on each advance without
    // adding up rounding errors.
    m_card_ends = m_now + m_card.seconds_left;
    m_card_impression = impression;
    // Cleared for each show, otherwise a reward earned on the previous card would count for this
    // one.
    m_reward_earned = false;
    AdEvent shown{AdEventKind::RewardedVideoShown, unit};
    shown.impression = impression;
    schedule(0, std::move(shown));
}

void SimulatedAdNetwork::show_interstitial(const std::string& unit) {
    m_calls.push_back("show interstitial " + unit);
    Slot& sl = slot(unit, false);
    // Nothing loaded (or an ad already up): a real network shows nothing and says nothing.
    if (!sl.loaded || m_card.visible) return;
    sl.loaded = false;
    uint64_t impression = ++m_impression;
    // No countdown and no reward, so the card simply stays until close_card.
    m_card = {true, false, unit, 0, true};
    m_card_impression = impression;
    AdEvent shown{AdEventKind::InterstitialShown, unit};
    shown.impression = impression;
    schedule(0, std::move(shown));
}

void SimulatedAdNetwork::close_card() {
    if (!m_card.visible) return;
    m_calls.push_back("close " + m_card.unit);
    AdEvent closed{m_card.rewarded ? AdEventKind::RewardedVideoClosed : AdEventKind::InterstitialDismissed, m_card.unit};
    closed.impression = m_card_impression;
    // Only an earned reward is paid, and only after_close pays it here; before_close and twice
    // have already queued theirs in advance. Closing before the countdown ends therefore gives no
    // reward under any setting.
    if (m_card.rewarded && m_reward_earned && unit_settings(m_card.unit).reward == RewardTiming::after_close) {
        AdEvent reward{AdEventKind::RewardedVideoReceivedReward, m_card.unit};
        reward.reward_label = "Reward";
        reward.reward_amount = 1;
        reward.impression = m_card_impression;
        // Queued ahead of the reward, so the close still arrives first when the reward delay is 0.
        schedule(0, std::move(closed));
        schedule(unit_settings(m_card.unit).reward_delay, std::move(reward));
    } else {
        schedule(0, std::move(closed));
    }
    // Cleared last, because the events and settings above are looked up through the card's unit.
    m_card = {};
}

int SimulatedAdNetwork::subscribe(Listener listener) {
    int token = m_next_token++;
    m_listeners.emplace_back(token, std::move(listener));
    return token;
}

void SimulatedAdNetwork::unsubscribe(int token) {
    // An unknown token removes nothing.
    std::erase_if(m_listeners, [token](const auto& l) { return l.first == token; });
}

// Updates the slot before calling listeners, so one that handles a loaded event already finds the
// unit ready.
void SimulatedAdNetwork::deliver(const Pending& p) {
    AdEvent e = p.event;
    e.at = m_now;
    if (e.kind == AdEventKind::RewardedVideoLoaded || e.kind == AdEventKind::InterstitialLoaded) {
        Slot& sl = slot(e.unit, p.rewarded);
        sl.loaded = true;
        sl.load_id = p.load_id;
        double expire = unit_settings(e.unit).expire_seconds;
        // An expire time of 0 means the ad stays loaded until it is shown.
        if (expire > 0)
            schedule(expire, {p.rewarded ? AdEventKind::RewardedVideoExpired : AdEventKind::InterstitialExpired, e.unit},
                     p.rewarded, p.load_id);
    } else if (e.kind == AdEventKind::RewardedVideoExpired || e.kind == AdEventKind::InterstitialExpired) {
        bool rewarded = e.kind == AdEventKind::RewardedVideoExpired;
        Slot& sl = slot(e.unit, rewarded);
        // If load 4 was shown and load 5 has since arrived, the expiry of load 4 finds id 5 and is
        // dropped, leaving the fresh ad in place. Returning here also keeps it out of the log.
        if (!sl.loaded || sl.load_id != p.load_id) return;  // shown or reloaded since: nothing expires
        sl.loaded = false;
    }
    m_log.push_back(e);
    // A copy: a listener may subscribe or unsubscribe while it handles the event.
    auto listeners = m_listeners;
    for (auto& [token, fn] : listeners) {
        // Looks in the live list, since the copy still holds listeners removed by an earlier one.
        // A listener added during delivery is not in the copy and waits for the next event.
        bool still = std::any_of(m_listeners.begin(), m_listeners.end(), [t = token](const auto& l) { return l.first == t; });
        if (still) fn(e);
    }
}

void SimulatedAdNetwork::advance(double real_now) {
    // Time never runs backwards, even if the caller passes an earlier value.
    m_now = std::max(m_now, real_now);
    if (m_card.visible && m_card.rewarded && !m_reward_earned) {
        m_card.seconds_left = std::max(0.0, m_card_ends - m_now);
        if (m_card.seconds_left <= 0) {
            // Set once per card, so the rewards below are queued a single time however long the
            // card stays open.
            m_reward_earned = true;
            RewardTiming timing = unit_settings(m_card.unit).reward;
            // after_close counts as 0 here because close_card pays it; never is 0 as well.
            int rewards = timing == RewardTiming::before_close ? 1 : timing == RewardTiming::twice ? 2 : 0;
            for (int i = 0; i < rewards; ++i) {
                AdEvent reward{AdEventKind::RewardedVideoReceivedReward, m_card.unit};
                reward.reward_label = "Reward";
                reward.reward_amount = 1;
                reward.impression = m_card_impression;
                // Queued before the sort below, so the reward goes out in this same call.
                schedule(0, std::move(reward));
            }
        }
    }
    // Deliver in (due, order); what a listener schedules now waits for the next frame.
    std::sort(m_pending.begin(), m_pending.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // The list is sorted by due time, so the due events form its front part and the count stops at
    // the first later one.
    size_t due = 0;
    while (due < m_pending.size() && m_pending[due].due <= m_now) ++due;
    if (due == 0) return;
    // Moved out before delivery because deliver and the listeners can add to m_pending, which
    // would invalidate iterators into it.
    std::vector<Pending> now(std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.begin() + long(due)));
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(due));
    for (const auto& p : now) deliver(p);
}

}  // namespace pk

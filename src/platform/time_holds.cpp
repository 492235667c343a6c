/*
 * Keeps the list of holds and writes the lowest of their scales to Time::time_scale. Each change
 * to the list ends in apply, which works the scale out afresh from the holds left, so they can be
 * released in whatever order.
 */
#include "platform/time_holds.h"

#include <algorithm>

#include "platform/time.h"

namespace pk {

void TimeHolds::hold(std::string_view reason, float scale, SlotId owner) {
    scale = std::clamp(scale, 0.f, 1.f);
    for (Hold& h : m_holds)
        if (h.owner == owner && h.reason == reason) {
            h.scale = scale;
            apply();
            return;
        }
    m_holds.push_back({std::string(reason), scale, owner});
    apply();
}

void TimeHolds::release(std::string_view reason, SlotId owner) {
    std::erase_if(m_holds, [&](const Hold& h) { return h.owner == owner && h.reason == reason; });
    apply();
}

void TimeHolds::release_all(SlotId owner) {
    if (std::erase_if(m_holds, [&](const Hold& h) { return h.owner == owner; }) > 0) apply();
}

bool TimeHolds::held(std::string_view reason) const {
    return std::any_of(m_holds.begin(), m_holds.end(), [&](const Hold& h) { return h.reason == reason; });
}

float TimeHolds::scale() const {
    float s = 1;
    // Scales do not multiply: 0.5 and 0.2 give 0.2, and releasing the 0.2 brings back 0.5.
    for (const Hold& h : m_holds) s = std::min(s, h.scale);
    return s;
}

void TimeHolds::apply() { m_time.time_scale = scale(); }

}  // namespace pk

#pragma once
// Stopped time has one owner. Whoever needs game time to stand still (a pause, a result or
// continue pop-up, a magic circle, the ultimate's start effect) or to run slower (slow motion)
// takes a hold with a reason; the time scale is the lowest scale of the holds left, and 1 when
// none is left. Nothing else writes the time scale.
//
// - A hold is keyed by its owner object and its reason: taking it twice is one hold, releasing
//   one that is not held does nothing, and two owners with the same reason hold separately.
// - A hold dies with its owner object, so a screen change never leaves the next screen frozen.
// - The scale changes at once (the frame's scaled time was already measured, so it shows from
//   the next frame on, as any time-scale change does).
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace pk {

struct Time;

class TimeHolds {
public:
    struct Hold {
        std::string reason;
        float scale = 0;  // 0 stops time; between 0 and 1 slows it
        SlotId owner;     // the default SlotId: held until released
    };

    explicit TimeHolds(Time& time) : m_time(time) { m_holds.reserve(16); }

    void hold(std::string_view reason, float scale = 0, SlotId owner = {});
    void release(std::string_view reason, SlotId owner = {});
    // Every hold of that owner (its object is going).
    void release_all(SlotId owner);
    // Held by anyone with that reason.
    bool held(std::string_view reason) const;
    const std::vector<Hold>& holds() const { return m_holds; }
    // The lowest scale of the holds, 1 with none.
    float scale() const;

private:
    void apply();

    Time& m_time;
    std::vector<Hold> m_holds;
};

}  // namespace pk

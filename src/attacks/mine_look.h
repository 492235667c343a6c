#pragma once
// How a laid land mine looks as it waits: it shrinks and fades with age, so a road full of old
// mines late in a battle still shows the monsters walking over it. Only the picture changes;
// the mine's area and its rules stay as they are.
#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Image;
}
class Land;

class Mine_Look : public pk::Component {
public:
    static constexpr float k_full_age = 20;     // seconds armed until the smallest, faintest look
    static constexpr float k_least_size = 0.6f;  // of the laid size
    static constexpr float k_least_alpha = 0.4f; // of the laid alpha

    pk::Image* picture = nullptr;

    void awake() override;
    void on_enable() override;
    void update() override;
    float age() const { return m_age; }

private:
    const Land* m_land = nullptr;
    pk::Vec2 m_size;
    float m_alpha = 1;
    float m_age = 0;
    void apply();
};

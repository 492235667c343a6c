#pragma once
// Where the battle stands, beside the wave label: one pip for each of the world's waves, the
// started ones lit, the boss waves taller and red. And a short warning when the player pulls
// the next wave early onto a field already crowded. Both only show; neither touches a wave.
#include <vector>

#include "platform/component.h"

namespace pk {
class Image;
class Object;
class Text;
}  // namespace pk
class Monster_Ctr;

class Wave_Mark : public pk::Component {
public:
    std::vector<pk::Image*> Pips;  // wave 1 first; sized and placed by the scene
    float pip_height = 10, boss_height = 20;

    void start() override;
    void update() override;

private:
    int m_shown = -1;
};

class Crowd_Warning : public pk::Component {
public:
    static constexpr int k_crowd = 8;          // monsters on the field that make a crowd
    static constexpr float k_seconds = 1.8f;   // shown this long, fading over its last third

    Monster_Ctr* Spawner = nullptr;
    pk::Text* Label = nullptr;                 // on this object, hidden until needed

    // The NEXT button was pressed: warns when the field it lands on is crowded.
    void Early_Wave();
    void update() override;
    int crowd() const;

private:
    float m_left = 0;
};

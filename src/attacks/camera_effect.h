#pragma once
// The battle camera's shake (Meteor and Ice Age). There is no camera object in the runtime:
// the shaken transform is the root that holds the battle's world, moved in place of the view.
#include "board/shake_object.h"

class Camera_Effect : public ShakeMotion {
public:
    static constexpr float k_small_duration = 0.5f;
    static constexpr float k_small_amount = 0.2f;  // world units

    pk::Object* camTransform = nullptr;  // the component's own object when unset

    Camera_Effect();
    void SmallShake() { start_shake(k_small_duration, k_small_amount); }

protected:
    pk::Object& shaken() override { return camTransform ? *camTransform : object(); }
};

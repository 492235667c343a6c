#pragma once
// Shakes: the board panel (Shake_Object) and, on the same motion, the battle camera
// (attacks/camera_effect.h). Both jitter a transform around its rest position once per fixed
// step and put it back exactly at rest when the duration runs out.
//
// - A shake started while another runs goes alongside it; both spend the same duration, so
//   the last start decides when the shaking ends.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace pk {
class Object;
}

// The shared stepping; the two components differ in their defaults and field names.
class ShakeMotion : public pk::Component {
public:
    float shakeDuration = 0;
    float shakeAmount = 0;
    float decreaseFactor = 1;
    pk::Vec3 originalPos;

    void on_enable() override;

protected:
    virtual pk::Object& shaken() = 0;
    void start_shake(float duration, float amount);

private:
    pk::Seq StartShke();
};

class Shake_Object : public ShakeMotion {
public:
    static constexpr float k_small_duration = 0.3f;
    static constexpr float k_small_amount = 20.f;  // interface units

    pk::Object* _Transform = nullptr;  // the object's own transform when unset

    Shake_Object();
    void SmallShake() { start_shake(k_small_duration, k_small_amount); }

protected:
    pk::Object& shaken() override { return _Transform ? *_Transform : object(); }
};

/*
 * Shakes a transform with a sequence that runs once per fixed step until the shared duration is
 * spent.
 */
#include "board/shake_object.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/time.h"

// Rest is wherever the object stands when enabled.
void ShakeMotion::on_enable() { originalPos = shaken().local_position; }

void ShakeMotion::start_shake(float duration, float amount) {
    shakeDuration = duration;
    shakeAmount = amount;
    start_sequence(StartShke());
}

pk::Seq ShakeMotion::StartShke() {
    while (shakeDuration > 0) {
        // Each offset starts from the rest position, so the jitter cannot drift away.
        shaken().local_position = originalPos + rt().random().inside_unit_sphere() * shakeAmount;
        shakeDuration -= pk::Time::fixed_step * decreaseFactor;
        co_await pk::next_fixed_step();
    }
    shakeDuration = 0;
    shaken().local_position = originalPos;
}

Shake_Object::Shake_Object() {
    shakeAmount = k_small_amount;
    op("SmallShake", [this] { SmallShake(); });
}

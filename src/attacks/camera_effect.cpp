/*
 * Sets the default shake strength and makes SmallShake callable by name.
 */
#include "attacks/camera_effect.h"

Camera_Effect::Camera_Effect() {
    shakeAmount = k_small_amount;
    op("SmallShake", [this] { SmallShake(); });
}

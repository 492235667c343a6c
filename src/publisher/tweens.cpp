/*
 * Runs a timed value from one end to the other and hands it, eased, to a subclass that writes it
 * to a colour, scale, position or fill. play and playReverse go through begin, update adds the
 * frame time, and apply sets the property; at the end the onTweenEnd hook runs before the onEnd
 * listeners. RotateTween stands apart and turns its object on each update while it is on.
 */
#include "publisher/tweens.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace publisher {

void QuendalTween::play() {
    if (m_running && !m_reverse) return;
    begin(false, startDelay);
}

void QuendalTween::playReverse() {
    if (m_running && m_reverse) return;
    begin(true, 0);
}

// The clock restarts from 0 on each call, so turning round mid-run jumps to the far end of the
// curve instead of continuing from the present value. While a delay is pending the property keeps
// its current value.
void QuendalTween::begin(bool reverse, float delay) {
    m_running = true;
    m_reverse = reverse;
    m_started = false;
    timeSinceStartTween = 0;
    m_delay_left = ignoreTimeScale && delay > 0 ? delay : 0;
    if (m_delay_left <= 0) {
        m_started = true;
        onTweenStart();
        onStart();
        apply(pk::ease(animCurve, m_reverse ? 1.f : 0.f));
    }
}

void QuendalTween::resetToBegining() {
    m_running = false;
    apply(0);
}

void QuendalTween::toEndFrame() {
    m_running = false;
    apply(1);
}

void QuendalTween::update() {
    if (!m_running) return;
    const float dt = ignoreTimeScale ? time().unscaled_delta : time().delta;
    if (!m_started) {
        m_delay_left -= dt;
        if (m_delay_left > 0) return;
        m_started = true;
        onTweenStart();
        onStart();
    }
    timeSinceStartTween += dt;
    if (progress() <= 1) {
        onTween();
        return;
    }
    apply(m_reverse ? 0.f : 1.f);
    // Cleared before the end hooks, so that a listener calling play() or playReverse() starts a
    // new run that nothing here cancels.
    m_running = false;
    onTweenEnd();
    onEnd();
}

void QuendalTween::onTween() {
    // A backwards run reads the same curve from its far end: a quarter of the way through, p is
    // 0.25 and the curve is read at 0.75.
    const float p = std::clamp(progress(), 0.f, 1.f);
    apply(pk::ease(animCurve, m_reverse ? 1 - p : p));
}

void QuendalTween::onTweenEnd() {}

// ---------------------------------------------------------------- colour

void ColorTween::awake() {
    if (!target) target = object().get<pk::Graphic>();
}

void ColorTween::apply(float t) {
    if (!target) return;
    target->color = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t};
}

void ColorTween::onTweenEnd() {
    if (hideOnEnd && reversed()) object().set_active(false);
}

// ---------------------------------------------------------------- scale and moves

void ScaleTween::start() {
    if (playOnStart) play();
}

void ScaleTween::open() {
    // An earlier backwards run may have deactivated the object, so it is activated before the run
    // starts.
    if (hideWhenClosed) object().set_active(true);
    play();
}

void ScaleTween::onTweenEnd() {
    if (hideWhenClosed && reversed()) object().set_active(false);
}

void ScaleTween::onTweenStart() {
    if (useStartPosition) object().local_position = startPosition;
}

void ScaleTween::apply(float t) {
    object().local_scale = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

void MoveXTween::apply(float t) {
    object().local_position.x = from + (to - from) * t;
}

void MoveYTween::apply(float t) {
    object().local_position.y = from + (to - from) * t;
}

// ---------------------------------------------------------------- fill and turn

void ProgressTween::awake() {
    if (!target) target = object().get<pk::Image>();
}

void ProgressTween::apply(float t) {
    if (target) target->fill_amount = t;
}

void ProgressTween::onTweenEnd() { onProgressEnd(); }

void RotateTween::enableRotation(bool on) {
    m_on = on;
    if (auto* g = object().get<pk::Graphic>()) g->color = on ? pk::Color{1, 1, 1, 1} : pk::Color{1, 1, 1, 0};
}

void RotateTween::update() {
    if (!m_on) return;
    object().rotation -= rotationSpeed;
}

}  // namespace publisher

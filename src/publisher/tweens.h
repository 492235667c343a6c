#pragma once
// The publisher windows' own tweens: a progress from 0 to 1 over `duration`, after an optional
// delay, forwards or backwards, each subclass mapping the eased progress to one property.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tweens.h"
#include "publisher/listeners.h"

namespace pk {
class Graphic;
class Image;
}

namespace publisher {

class QuendalTween : public pk::Component {
public:
    pk::Ease animCurve = pk::Ease::OutCubic;
    float duration = 0.25f;
    float startDelay = 0;
    bool ignoreTimeScale = true;
    Listeners<> onStart, onEnd;
    float timeSinceStartTween = 0;

    void play();
    virtual void playReverse();
    virtual void resetToBegining();
    virtual void toEndFrame();
    void stop() { m_running = false; }
    bool running() const { return m_running; }
    bool reversed() const { return m_reverse; }
    void update() override;

protected:
    virtual void onTweenStart() {}
    virtual void onTween();
    virtual void onTweenEnd();
    // t: the eased position between the from (0) and to (1) values.
    virtual void apply(float t) = 0;
    float progress() const { return duration > 0 ? timeSinceStartTween / duration : 1.f; }

private:
    void begin(bool reverse, float delay);
    bool m_running = false;
    bool m_reverse = false;
    float m_delay_left = 0;
    bool m_started = false;
};

class ColorTween : public QuendalTween {
public:
    pk::Graphic* target = nullptr;  // the object's own Graphic when unset
    pk::Color from{1, 1, 1, 0};
    pk::Color to{1, 1, 1, 1};
    bool hideOnEnd = false;  // a backwards run deactivates the object at its end
    void awake() override;

protected:
    void apply(float t) override;
    void onTweenEnd() override;
};
using TextColorTween = ColorTween;

class ScaleTween : public QuendalTween {
public:
    pk::Vec3 from{0, 0, 1};
    pk::Vec3 to{1, 1, 1};
    bool useStartPosition = false;
    pk::Vec3 startPosition{};
    bool playOnStart = false;
    // Closed means gone: a backwards run that ends deactivates the object and a forwards run
    // activates it, so a panel shrunk to nothing never takes a tap.
    bool hideWhenClosed = false;
    void start() override;
    void open();

protected:
    void onTweenStart() override;
    void onTweenEnd() override;
    void apply(float t) override;
};

class MoveXTween : public QuendalTween {
public:
    float from = 0, to = 0;

protected:
    void apply(float t) override;
};

class MoveYTween : public QuendalTween {
public:
    float from = 0, to = 0;

protected:
    void apply(float t) override;
};

class ProgressTween : public QuendalTween {
public:
    pk::Image* target = nullptr;
    Listeners<> onProgressEnd;
    void awake() override;

protected:
    void apply(float t) override;
    void onTweenEnd() override;
};

// Turns its element around the view axis while enabled; white while turning, clear when not.
class RotateTween : public pk::Component {
public:
    float rotationSpeed = 6;  // degrees a frame
    void enableRotation(bool on);
    bool rotating() const { return m_on; }
    void update() override;

private:
    bool m_on = false;
};

}  // namespace publisher

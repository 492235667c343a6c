#pragma once
// The publisher windows' view components: each listens to a state announcer (the window's
// ViewLifeCycle, the picture life cycle or the session) and animates itself with its tweens.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "publisher/config.h"
#include "publisher/cross_promotion.h"
#include "publisher/listeners.h"
#include "publisher/tweens.h"

namespace publisher {

class TextureLoader;

class ViewLifeCycle : public pk::Component {
public:
    enum class Status : int32_t { INIT = 0, LOAD_SUCCESS = 1, LOAD_FAIL = 2, SHOW = 3, HIDE = 4 };
    Listeners<Status> onStateChange;
    Status state = Status::INIT;

    void awake() override;
    // The first frame announces INIT unless the window has already moved on (a promotion that
    // loaded from the cache in the frame the window was built).
    void start() override {
        if (state == Status::INIT) initialize();
    }
    void on_destroy() override;
    void initialize() { announce(Status::INIT); }
    void announce(Status s) {
        state = s;
        onStateChange(s);
    }

private:
    int m_listener = 0;
};

class View : public pk::Component {
public:
    static constexpr pk::Color NOT_VISIBLE{1, 1, 1, 0};
    pk::Image* render = nullptr;
    ViewLifeCycle* viewLifeCycle = nullptr;
    pk::Object* thisTrans = nullptr;

    void awake() override;
    void start() override;
    void on_destroy() override { unsubscribe(); }
    virtual void onViewStateChange(ViewLifeCycle::Status) {}

protected:
    void unsubscribe();
    int m_listener = 0;
};

// The reaction of BackgroundView, ButtonView and ImageView to the window states.
class PromotionView : public View {
public:
    PromotionType type = PromotionType::IMAGE;
    std::vector<QuendalTween*> showTweens;  // played forwards on SHOW, backwards on HIDE
    ScaleTween* scaleTween = nullptr;       // the one whose end finishes a HIDE
    void awake() override;
    void onViewStateChange(ViewLifeCycle::Status s) override;

protected:
    virtual void onHidden() {}
    void touches(bool on);
};

class BackgroundView : public PromotionView {};

class ButtonView : public PromotionView {
protected:
    void onHidden() override { object().set_active(false); }
};

class ImageView : public PromotionView {
public:
    TextureLoader* loader = nullptr;
    void awake() override;
    void on_destroy() override;

protected:
    void onHidden() override;

private:
    int m_texture_listener = 0;
};

// One slide per picture URL of a SLIDE promotion, TERM units apart.
class SlideViewGenerator : public pk::Component {
public:
    static constexpr float TERM = 1200;
    std::function<pk::Object&(pk::Runtime&, pk::Object* parent, int index)> slideTemplate;
    std::vector<pk::Object*> slides;
    void awake() override;
    void on_destroy() override;

private:
    int m_listener = 0;
};

class SlideView : public pk::Component {
public:
    TextureLoader* loader = nullptr;
    int index = 0;
    void load(const std::string& address, int generation);
};

class NavigationView : public QuendalTween {
public:
    pk::Graphic* dot = nullptr;
    pk::Color off{1, 1, 1, 0.35f};
    pk::Color on{1, 1, 1, 1};
    void awake() override;

protected:
    void apply(float t) override;
};

class NavigationGenerator : public pk::Component {
public:
    std::function<pk::Object&(pk::Runtime&, pk::Object* parent, int index)> dotTemplate;
    float spacing = 48;
    std::vector<NavigationView*> dots;
    void awake() override;
    void on_destroy() override;
    void onChangeCenterContent(int index, int lastIndex);

private:
    int m_listener = 0;
};

// A horizontal strip the player drags; CenterOnChild and ScrollSnapper sit beside it.
class SlideScroller : public pk::Component, public pk::PointerHandler {
public:
    pk::Object* content = nullptr;
    bool dragging = false;
    float direction = 0;  // sign of the last movement
    Listeners<> onMove, onDragBegin, onDragEnd;
    void on_pointer_down(const pk::PointerEvent& e) override;
    void on_drag(const pk::PointerEvent& e) override;
    void on_pointer_up(const pk::PointerEvent& e) override;

private:
    float m_last_x = 0;
};

class CenterOnChild : public pk::Component {
public:
    static constexpr float CENTER_FIX = 540;
    SlideScroller* scroller = nullptr;
    SlideViewGenerator* slides = nullptr;
    int lastIndex = -1;
    Listeners<int, int> onChangeCenterContent;
    void start() override;
    void findCenter();
    void reset() { lastIndex = -1; }
};

class ScrollSnapper : public pk::Component {
public:
    static constexpr float SNAP_SPEED = 15;
    static constexpr float LAST_SNAP = 20;
    SlideScroller* scroller = nullptr;
    CenterOnChild* center = nullptr;
    std::vector<float> positions;
    int target = 0;
    bool snapping = false;
    void start() override;
    void layout(int slideCount);
    void update() override;
};

class ContentWidth : public pk::Component {
public:
    void awake() override;
    void on_destroy() override;

private:
    int m_listener = 0;
};

class SlideToFirst : public View {
public:
    SlideScroller* scroller = nullptr;
    void onViewStateChange(ViewLifeCycle::Status s) override;
};

// Hides its window on session and load failures and when the promotion is of another type.
class Hider : public pk::Component {
public:
    PromotionType type = PromotionType::IMAGE;
    void awake() override;
    void on_destroy() override;
    void hide() { object().set_active(false); }

private:
    int m_session_listener = 0;
    int m_promotion_listener = 0;
};

class ForceUpdate : public pk::Component {
public:
    std::string storeIdentifier = "com.pipkeep.game";
    ColorTween* backgroundTween = nullptr;
    ScaleTween* frameTween = nullptr;
    void awake() override;
    void CheckForceUpdate(bool isSuccess);
    void OpenUpdateURL();
};

class OverlayCenterXAlphaMax : public pk::Component {
public:
    float fixedCenterX = 0;
    float alphaMaxDistance = 300;
    float alphaZeroDistance = 600;
    std::vector<pk::Graphic*> targets;
    void startAnimation() { m_running = true; }
    void update() override;

private:
    bool m_running = false;
};

}  // namespace publisher

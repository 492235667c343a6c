/*
 * Builds the publisher services as one persistent tree and, on a canvas above the game, the
 * windows they drive: promotion, privacy and forced update. The promotion window follows status
 * events: a session's INIT rebuilds both of its layouts, SHOW opens the one that fits the
 * promotion's type, and HIDE closes it after a delay. The privacy and update windows are built
 * once with the tree and handed to CrossPromotion as handles. Starting the chain is a separate
 * call, and the badge is made on its own under a parent the caller picks.
 */
#include "scenes/publisher_scene.h"

#include <algorithm>

#include "platform/image.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/sprites.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/badge.h"
#include "publisher/cross_promotion.h"
#include "publisher/loaders.h"
#include "publisher/logger.h"
#include "publisher/privacy.h"
#include "publisher/session.h"
#include "publisher/trackers.h"
#include "publisher/tweens.h"
#include "publisher/views.h"
#include "scenes/widgets.h"

namespace scenes {

using namespace publisher;

namespace {

// Above every game canvas and pop-up: the publisher windows cover whatever screen is up.
constexpr int k_publisher_order = 9000;

// The end colour of the fade that add_modal sets up; the fade begins at the same black with alpha
// 0.
const pk::Color k_dim{0, 0, 0, 0.6f};
// The colour 0xB7BDD1 as fractions of 255: the red byte 0xB7 is 183, which gives about 0.72.
const pk::Color k_secondary_text{0xB7 / 255.f, 0xBD / 255.f, 0xD1 / 255.f, 1};

// Works for a component type that has `duration` and `animCurve`. The range is not set here, so
// the caller must fill in `from` and `to` on the returned tween.
template <class T>
T& tween(pk::Object& o, float duration, pk::Ease ease = pk::Ease::OutCubic) {
    T& t = o.add<T>();
    t.duration = duration;
    t.animCurve = ease;
    return t;
}

// A modal root (the pointer blocker drawn as the dim backdrop) whose dim fades in and out
// with the window. Created inactive, like every modal.
pk::Object& add_modal(pk::Runtime& rt, pk::Object& canvas, const std::string& name, ColorTween*& fade) {
    // The tween is returned through `fade`, as the function's result is already the root. Callers
    // pass it on to whichever component plays the window's opening and closing.
    pk::Object& root = pk::make_modal(rt, canvas, name, pk::sprite_id("ui_white"));
    // Clear from the start, so the backdrop does not show at full strength before its fade has
    // begun.
    root.get<pk::Image>()->color = {0, 0, 0, 0};
    fade = &tween<ColorTween>(root, 0.25f);
    fade->from = {0, 0, 0, 0};
    fade->to = k_dim;
    return root;
}

// A panel scaled in from 0.8 with out-back over 0.25 s, out over 0.15 s backwards.
ScaleTween& add_frame_tween(pk::Object& frame) {
    auto& pop = tween<ScaleTween>(frame, 0.25f, pk::Ease::OutBack);
    // Only x and y start at zero; z stays at 1 throughout.
    pop.from = {0, 0, 1};
    pop.to = {1, 1, 1};
    // Puts the frame at the tween's starting scale right away, so it cannot appear at full size
    // before the first step.
    frame.local_scale = {0, 0, 1};
    return pop;
}

pk::Object& add_panel(pk::Runtime& rt, pk::Object& parent, const std::string& name, pk::Vec2 size, pk::Vec2 at = {0, 0}) {
    return make_image(rt, parent, name, "ui_panel", at, size);
}

// ---------------------------------------------------------------- cross-promotion window

// The controls every promotion type shares: a close cross and an install button.
void add_window_buttons(pk::Runtime& rt, pk::Object& frame, PromotionType type, float bottom, ScaleTween& pop) {
    // Both buttons are made with an empty callback and get a binder component in its place. The
    // install binder is also told the promotion type, which the close binder does not need.
    auto& install = make_button(rt, frame, "Promotion_Install_Bttn", "PLAY NOW", {0, bottom}, {520, 130}, true, [] {});
    auto& bind = install.add<CheckButtonEventBinder>();
    bind.type = type;
    // At (390, 600) with a size of 110 the cross reaches x 445 and y 655, just inside the corner
    // of the 900 x 1320 frame at (450, 660).
    auto& close = make_button(rt, frame, "Promotion_Close_Bttn", "X", {390, 600}, {110, 110}, false, [] {});
    close.add<XButtonEventBinder>();
    for (pk::Object* b : {&install, &close}) {
        auto& fade = tween<ColorTween>(*b, 0.2f);
        fade.from = {1, 1, 1, 0};
        fade.to = {1, 1, 1, 1};
        // Each button's view has a fade of its own but shares `pop`, the frame's scale tween, so
        // all the views of one layout refer to the same opening movement.
        auto& view = b->add<ButtonView>();
        view.type = type;
        view.showTweens = {&fade};
        view.scaleTween = &pop;
    }
}

// Makes one of the two layouts. The backdrop, frame and titles are common to both; the image
// layout then adds a single picture and returns early, while the slide layout goes on to build the
// scrolling strip and its dots. The views get the type so that those of the two layouts can be
// told apart.
pk::Object& build_promotion_type(pk::Runtime& rt, pk::Object& window, PromotionType type) {
    const bool slide = type == PromotionType::SLIDE;
    ColorTween* fade = nullptr;
    pk::Object& root = add_modal(rt, window, slide ? "TypeSlide" : "TypeImage", fade);
    root.set_active(true);  // woken with the window so its views follow the loading; closed after
    root.add<Hider>().type = type;
    // The back key asks CrossPromotion to hide instead of closing the modal here, so closing takes
    // the same route as any other HIDE and the tweens get their time. The instance is looked up at
    // the press and may be null.
    root.get<pk::Modal>()->on_back = [] {
        if (auto* cp = CrossPromotion::instance.get()) cp->hide();
    };
    auto& background = root.add<BackgroundView>();
    background.type = type;
    background.showTweens = {fade};

    pk::Object& frame = add_panel(rt, root, "Promotion_Frame", {900, 1320});
    auto& pop = add_frame_tween(frame);
    auto& frame_fade = tween<ColorTween>(frame, 0.2f);
    frame_fade.from = {1, 1, 1, 0};
    frame_fade.to = {1, 1, 1, 1};
    auto& frame_view = frame.add<ButtonView>();  // shows and hides with the window
    frame_view.type = type;
    frame_view.showTweens = {&pop, &frame_fade};
    frame_view.scaleTween = &pop;
    make_text(rt, frame, "Promotion_Title", "MORE GAMES", {0, 560}, 64, {700, 90});
    make_text(rt, frame, "Promotion_Subtitle", "From the makers of Pipkeep", {0, 480}, 38, {800, 60}, k_secondary_text);

    if (!slide) {
        pk::Object& picture = rt.create("Picture", &frame);
        picture.local_position = {0, 20, 0};
        picture.add<pk::Image>([](pk::Image& i) {
            i.size = {820, 547};
            // No sprite of the game is assigned; the TextureLoader on the same object is there for
            // the picture.
            i.sprite = -1;
        });
        picture.add<pk::Button>();
        picture.add<TextureLoader>();
        auto& fade_in = tween<ColorTween>(picture, 0.3f);
        fade_in.from = {1, 1, 1, 0};
        fade_in.to = {1, 1, 1, 1};
        auto& view = picture.add<ImageView>();
        view.showTweens = {&fade_in};
        view.scaleTween = &pop;
        picture.add<CheckButtonEventBinder>().type = PromotionType::IMAGE;
        add_window_buttons(rt, frame, type, -520, pop);
        return root;
    }

    pk::Object& viewport = make_image(rt, frame, "Viewport", "ui_white", {0, 20}, {820, 560}, {0, 0, 0, 0.25f});
    viewport.get<pk::Image>()->raycast_target = true;
    viewport.add<pk::RectMask>();
    pk::Object& content = rt.create("Content", &viewport);
    auto& scroller = viewport.add<SlideScroller>();
    scroller.content = &content;
    // Drawn fully transparent: the strip needs the image for its size, not for its looks.
    content.add<pk::Image>([](pk::Image& i) {
        i.size = {50, 300};
        i.color = {0, 0, 0, 0};
    });
    auto& generator = content.add<SlideViewGenerator>();
    // The generator calls this factory with the slide's index, which goes into both the object's
    // name and its SlideView. The lambda captures nothing from this function, so it can be called
    // long after the build has finished.
    generator.slideTemplate = [](pk::Runtime& r, pk::Object* parent, int index) -> pk::Object& {
        pk::Object& page = r.create("Slide_" + std::to_string(index), parent);
        page.add<pk::Image>([](pk::Image& i) {
            i.size = {820, 547};
            i.raycast_target = true;
        });
        page.add<TextureLoader>();
        page.add<SlideView>().index = index;
        page.add<pk::Button>([&r](pk::Button& b) {
            b.add_listener([&r] {
                // The handler is looked up by name at each press, so the slide keeps no pointer
                // into the services tree, and a press does nothing if the tree or the handler is
                // gone. The name must match the root made in build_publisher_services.
                if (auto* o = r.find("CrossPromotion"))
                    if (auto* h = o->get_in_children<CrossPromotionUIEventHandler>()) h->onSlideTypeClick();
            });
        });
        return page;
    };
    content.add<ContentWidth>();
    // The scrolling helpers build on each other: centring needs the scroller and the generated
    // slides, and snapping needs the scroller and the centring. Hence the order in which they are
    // added.
    auto& center = viewport.add<CenterOnChild>();
    center.scroller = &scroller;
    center.slides = &generator;
    auto& snapper = viewport.add<ScrollSnapper>();
    snapper.scroller = &scroller;
    snapper.center = &center;
    auto& first = viewport.add<SlideToFirst>();
    first.scroller = &scroller;

    pk::Object& navigation = rt.create("Navigation", &frame);
    navigation.local_position = {0, -320, 0};
    auto& dots = navigation.add<NavigationGenerator>();
    dots.dotTemplate = [](pk::Runtime& r, pk::Object* parent, int index) -> pk::Object& {
        pk::Object& dot = r.create("Dot_" + std::to_string(index), parent);
        pk::add_image(dot, "ui_circle", {26, 26}, {1, 1, 1, 0.35f});
        dot.add<NavigationView>().duration = 0.2f;
        return dot;
    };
    // `dots` is captured by reference. That holds because the viewport and the navigation row
    // belong to the same frame and are destroyed together; taking the row away on its own would
    // leave this listener dangling.
    center.onChangeCenterContent.add([&dots](int index, int last) { dots.onChangeCenterContent(index, last); });
    add_window_buttons(rt, frame, type, -520, pop);
    return root;
}

// The cross-promotion window: rebuilt at every session start (the views of the last one hid or
// unsubscribed themselves), its modal for the promotion's type opened on SHOW and closed once
// the closing tweens of a HIDE are over.
class PromotionWindows : public pk::Component {
public:
    // Read only in rebuild, so it may be set just after the component is added but must be there
    // before the first INIT.
    pk::Object* canvas = nullptr;
    // A service whose instance is not set yet is skipped and not tried again, so both have to
    // exist before this component wakes. build_publisher_services creates them ahead of the canvas
    // for that reason.
    void awake() override {
        if (auto* session = SessionLifeCycle::instance.get())
            m_session = session->onStateChange.add([this](SessionLifeCycle::Status s) {
                if (s == SessionLifeCycle::Status::INIT) rebuild();
            });
        if (auto* cp = CrossPromotion::instance.get())
            m_promotion = cp->onStateChange.add([this](CrossPromotion::Status s) {
                if (s == CrossPromotion::Status::SHOW) open();
                if (s == CrossPromotion::Status::HIDE) {
                    // Drops a wait that is still running, so a repeated HIDE starts the delay
                    // afresh instead of leaving two closers at work.
                    stop_all_sequences();
                    start_sequence(close_later());
                }
            });
    }
    // The listeners capture `this`, so they must be removed before the component goes. At shutdown
    // a service may already be gone, which is why each instance is checked again.
    void on_destroy() override {
        if (auto* session = SessionLifeCycle::instance.get()) session->onStateChange.remove(m_session);
        if (auto* cp = CrossPromotion::instance.get()) cp->onStateChange.remove(m_promotion);
    }
    void rebuild() {
        // The root pointers refer to objects inside the old window, so they are cleared along with
        // it.
        if (m_window) m_window->destroy();
        m_roots.clear();
        m_window = &rt().instantiate(
            [this](pk::Runtime& r, pk::Object* parent) -> pk::Object& {
                pk::Object& window = r.create("CrossPromotionWindow", parent);
                r.create("ViewLifeCycle", &window).add<ViewLifeCycle>();
                // The order matters: open() takes index 0 for the image layout and index 1 for the
                // slides.
                m_roots.push_back(&build_promotion_type(r, window, PromotionType::IMAGE));
                m_roots.push_back(&build_promotion_type(r, window, PromotionType::SLIDE));
                return window;
            },
            canvas);
        // Closed only after instantiate has returned, so that the components inside have woken
        // while their roots were active.
        for (auto* root : m_roots) root->set_active(false);
    }

private:
    void open() {
        // The type is read when the window is shown, not when it was built, which is why both
        // layouts are kept ready. A type other than SLIDE opens the image layout.
        const bool slide = PromotionData::crossPromotionData.type == PromotionType::SLIDE;
        // Until the first INIT there are no roots; the size check makes an early SHOW do nothing
        // instead of indexing an empty vector.
        if (m_roots.size() == 2) m_roots[slide ? 1 : 0]->set_active(true);
    }
    pk::Seq close_later() {
        // Longer than the longest tween in these windows, the picture's 0.3 s fade, so nothing is
        // cut off. Real seconds keep the wait independent of the game's own clock.
        co_await pk::wait_real_seconds(0.35);
        for (auto* root : m_roots) root->set_active(false);
    }
    pk::Object* m_window = nullptr;
    std::vector<pk::Object*> m_roots;
    int m_session = 0;
    int m_promotion = 0;
};

// ---------------------------------------------------------------- privacy windows

void build_privacy(pk::Runtime& rt, pk::Object& canvas, CrossPromotion& cp) {
    // Two levels: this root starts inactive and carries the text loader and the PrivacyPopup,
    // while the modal under it holds the backdrop and the three frames the player moves between.
    pk::Object& root = rt.create("PrivacyPopup", &canvas, false);
    ColorTween* fade_ptr = nullptr;
    pk::Object& modal = add_modal(rt, root, "Privacy_Modal", fade_ptr);  // the back key does nothing: the player answers
    auto& fade = *fade_ptr;
    auto& loader = root.add<TextLoader>();
    loader.quendalDescription = shipped_privacy_text("privacy_quendal.txt");
    loader.vexmoorDescription = shipped_privacy_text("privacy_vexmoor.txt");

    pk::Object& frame = add_panel(rt, modal, "Privacy_Frame", {940, 1500});
    auto& pop = add_frame_tween(frame);
    // Set on all three privacy frames, because they take turns inside one modal. The promotion
    // frames leave it unset, as PromotionWindows closes their whole modal.
    pop.hideWhenClosed = true;
    make_text(rt, frame, "Privacy_Title", "PRIVACY POLICY", {0, 660}, 62, {800, 90});
    make_text(rt, frame, "Privacy_Subtitle", "Please read and choose", {0, 590}, 36, {800, 56}, k_secondary_text);
    pk::Object& box = make_image(rt, frame, "InnerTextBox", "ui_white", {0, 40}, {840, 1000}, {0, 0, 0, 0.3f});
    box.get<pk::Image>()->raycast_target = true;
    box.add<pk::RectMask>();
    pk::Object& content = rt.create("Content", &box);
    content.local_position = {0, 480, 0};  // the top of the box, inside its margin
    pk::Object& description = make_text(rt, content, "Privacy_Description", "", {0, 0}, 32, {780, 980});
    auto& text = *description.get<pk::Text>();
    text.bold = false;
    text.align = pk::TextAlign::Left;
    auto& scroll = box.add<pk::ScrollView>([&](pk::ScrollView& s) {
        s.content = &content;
        // Must equal the height of the box above, or the scroll range will not match what the mask
        // shows.
        s.viewport_height = 1000;
    });
    rt.create("Scrollbar", &box);
    // Most buttons here start with an empty callback, since the popup and the window they call do
    // not exist yet; `bind` connects them at the end. "Settings_Bttn" needs only the runtime and
    // is connected at once.
    make_button(rt, frame, "Agree_Bttn", "AGREE", {-220, -620}, {380, 130}, true, [] {});
    make_button(rt, frame, "Decline_Bttn", "DECLINE", {220, -620}, {380, 130}, false, [] {});

    pk::Object& wait = add_panel(rt, modal, "WaitFrame", {900, 900});
    wait.set_active(false);
    auto& wait_pop = add_frame_tween(wait);
    wait_pop.hideWhenClosed = true;
    make_text(rt, wait, "Wait_Title", "ARE YOU SURE?", {0, 330}, 60, {800, 90});
    // Wrapped at 40 columns, the same figure the popup gets as wrapColumns.
    make_text(rt, wait, "Wait_Description",
              PrivacyPopup::wrapText("Without your agreement, ads are not chosen for you. You can switch "
                                     "personalised ads off in your device settings.", 40),
              {0, 120}, 36, {800, 260}, k_secondary_text);
    make_button(rt, wait, "TurnOff_Bttn", "HOW TO TURN OFF", {0, -130}, {620, 130}, true, [] {});
    make_button(rt, wait, "BackToPolicy_Bttn", "BACK TO POLICY", {0, -290}, {620, 130}, false, [] {});

    pk::Object& turn = add_panel(rt, modal, "TurnOnOffWindow", {900, 1000});
    auto& turn_pop = tween<ScaleTween>(turn, 0.25f, pk::Ease::OutBack);
    turn_pop.from = {0, 0, 1};
    turn_pop.to = {1, 1, 1};
    turn_pop.hideWhenClosed = true;
    auto& window = turn.add<TurnOnOffWindow>();
    window.title = make_text(rt, turn, "TurnOnOff_Title", "", {0, 390}, 64, {800, 90}).get<pk::Text>();
    window.description = make_text(rt, turn, "TurnOnOff_Description", "", {0, 200}, 34, {800, 220}, k_secondary_text).get<pk::Text>();
    window.instruction = make_text(rt, turn, "TurnOnOff_Instruction", "", {0, 10}, 38, {800, 140}).get<pk::Text>();
    pk::Object& spinner = make_image(rt, turn, "Loading", "ui_ring", {0, -130}, {90, 90}, {1, 1, 1, 0});
    spinner.get<pk::Image>()->fill_method = pk::FillMethod::Radial;  // an open arc, so the turning shows
    spinner.get<pk::Image>()->fill_amount = 0.7f;
    window.loading = &spinner.add<RotateTween>();
    make_button(rt, turn, "Settings_Bttn", "OPEN SETTINGS", {0, -280}, {560, 120}, true,
                [&rt] { RedirectToSettings::openSettingsPage(rt); });
    make_button(rt, turn, "TurnOnOff_Back_Bttn", "BACK", {0, -420}, {560, 110}, false, [] {});
    // The window gets its own tween and that of the wait frame, the frame it is opened from, so it
    // can go back there.
    window.scaleTweener = &turn_pop;
    window.butWaitScaleTweener = &wait_pop;

    pk::Object& third = rt.create("ThirdParties", &root, false);
    (void)third;

    auto& popup = root.add<PrivacyPopup>([&](PrivacyPopup& p) {
        p.showBackgroundColorTweener = &fade;
        p.showFrameScaleTweener = &pop;
        p.showWaitFrameScaleTweener = &wait_pop;
        p.waitPopupGO = &wait;
        p.windowRoot = &modal;
        p.turnOnOffWindow = &window;
        p.descriptionText = &text;
        p.scrollMe = &content;
        p.scrollView = &scroll;
        p.textLoader = &loader;
        p.thirdParties = &third;
        p.wrapColumns = 40;
        p.lineHeight = 38;  // the drawer's line step at this size
    });
    // The popup and this window point at each other. The window is made first and passed to the
    // popup, so the link back can only be set here.
    window.privatyPopup = &popup;
    // Adds a listener to a button found by name. A name that is not found is passed over silently,
    // so these strings must match the ones given to make_button above.
    auto bind = [&](pk::Object& parent, const char* name, std::function<void()> fn) {
        if (auto* o = parent.find(name))
            if (auto* b = o->get<pk::Button>()) b->add_listener(std::move(fn));
    };
    bind(frame, "Agree_Bttn", [&popup] { popup.hideWindowWithAgreement(); });
    bind(frame, "Decline_Bttn", [&popup] { popup.showWaitWindow(); });
    bind(wait, "TurnOff_Bttn", [&window] { window.showTurnOffWindow(); });
    bind(wait, "BackToPolicy_Bttn", [&popup] { popup.showFrameWindow(); });
    bind(turn, "TurnOnOff_Back_Bttn", [&window] { window.backToPreviousWindow(); });
    cp.privacyPopup = popup.handle_as<PrivacyPopup>();
}

void build_force_update(pk::Runtime& rt, pk::Object& canvas, CrossPromotion& cp) {
    ColorTween* fade_ptr = nullptr;
    pk::Object& root = add_modal(rt, canvas, "ForceUpdate", fade_ptr);
    auto& fade = *fade_ptr;
    pk::Object& frame = add_panel(rt, root, "Update_Frame", {880, 700});
    auto& pop = add_frame_tween(frame);
    make_text(rt, frame, "Update_Title", "UPDATE AVAILABLE", {0, 220}, 60, {800, 90});
    make_text(rt, frame, "Update_Description", "A new version of Pipkeep is out.\nUpdate to keep playing.", {0, 40}, 38,
              {800, 160}, k_secondary_text);
    // Sits on the modal's root, which add_modal leaves inactive, and is made before the button
    // because the button's callback refers to it.
    auto& check = root.add<ForceUpdate>();
    check.backgroundTween = &fade;
    check.frameTween = &pop;
    make_button(rt, frame, "Update_Bttn", "UPDATE", {0, -200}, {480, 130}, true, [&check] { check.OpenUpdateURL(); });
    cp.forceUpdatePopup = root.handle();
}

}  // namespace

// ---------------------------------------------------------------- the tree

pk::Object& build_publisher_services(pk::Runtime& rt, const PublisherSetup& setup) {
    // A second call returns the tree that is already there and ignores its `setup`, so the company
    // and the debug flag of the first call stay in force.
    if (auto* existing = CrossPromotion::instance.get()) return existing->object();
    pk::Object* built = nullptr;
    rt.instantiate(
        [&](pk::Runtime& r, pk::Object*) -> pk::Object& {
            pk::Object& root = r.create("CrossPromotion");
            // Persistence goes with the early return above: a later scene that asks again finds
            // this same tree.
            root.persistent = true;
            auto& cp = root.add<CrossPromotion>();
            cp.company = setup.company;
            root.add<CrossPromotionUIEventHandler>();
            r.create("TextureLifeCycle", &root).add<TextureLifeCycle>();
            r.create("Interstitial", &root).add<Interstitial>();
            pk::Object& session = r.create("SessionLifeCycle", &root);
            session.add<UUIDLoader>();
            session.add<AccessDataLoader>();
            session.add<AndroidReferrerRequester>();
            session.add<SessionLifeCycle>().crossPromotion = &cp;
            pk::Object& bridge = r.create("TrackingEventBridge", &root);
            bridge.add<TrackingEventBridge>();
            bridge.add<QuendalTracker>();
            r.create("TargetFrameControl", &root).add<TargetFrameControl>().crossPromotion = &cp;
            if (setup.debug) {
                // Made only in debug and left inactive, so it waits until something switches the
                // object on.
                auto& deleter = r.create("Deleter", &root, false).add<Deleter>();
                deleter.playerPref = true;
                deleter.imageCache = true;
            }
            // Comes after the services because PromotionWindows subscribes to them on waking, and
            // the two builders below store their handles in `cp`.
            pk::Object& canvas = pk::make_canvas(r, "PublisherCanvas", k_publisher_order, &root);
            canvas.add<PromotionWindows>().canvas = &canvas;
            build_privacy(r, canvas, cp);
            build_force_update(r, canvas, cp);
            built = &root;
            return root;
        },
        nullptr);
    return *built;
}

// Queues the ads first and then asks for the privacy window, passing true where the settings
// page's button passes false.
void start_publisher_chain() {
    CrossPromotion::addShowAdsToQueue();
    CrossPromotion::showPrivacyWindow(true);
}

// The badge begins transparent and is given a fade for when it is to be seen. Its click listener
// holds the Badge by reference, which is sound because both components are on the same object.
pk::Object& make_badge(pk::Runtime& rt, pk::Object& parent, pk::Vec2 at) {
    pk::Object& o = rt.create("Badge", &parent);
    o.local_position = {at.x, at.y, 0};
    o.add<pk::Image>([](pk::Image& i) {
        i.size = {150, 150};
        i.color = {1, 1, 1, 0};
        i.raycast_target = true;
    });
    auto& fade = tween<ColorTween>(o, 0.35f);
    fade.from = {1, 1, 1, 0};
    fade.to = {1, 1, 1, 1};
    auto& badge = o.add<Badge>();
    o.add<pk::Button>([&badge](pk::Button& b) { b.add_listener([&badge] { badge.onClick(); }); });
    badge.showTween = &fade;
    return o;
}

}  // namespace scenes

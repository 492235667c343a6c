/*
 * Runs the cross-promotion and forced-update windows by letting components react to announced
 * states. Promotion states pass from CrossPromotion through ViewLifeCycle to the views, which play
 * their tweens forwards on SHOW and backwards on HIDE. A LOAD from the texture life cycle builds
 * either the single picture or the slides with their dots from the shared PromotionData, and
 * finished pictures report back with the generation they were requested in. In the slide strip a
 * drag moves the content, CenterOnChild announces a changed centre, and ScrollSnapper eases
 * towards it after release. Listeners capture their component, so the stored ids must be removed
 * before it goes away.
 */
#include "publisher/views.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"
#include "publisher/loaders.h"
#include "publisher/session.h"
#include "publisher/util.h"

namespace publisher {

namespace {
// Looked up again on each call and null when the object or its component is absent, so an
// on_destroy that runs after the life cycle has gone simply skips the removal.
TextureLifeCycle* texture_life_cycle(pk::Runtime& rt) {
    auto* o = rt.find("TextureLifeCycle");
    return o ? o->get<TextureLifeCycle>() : nullptr;
}
// Climbs from the object itself towards the root, so the closest match wins. A match by name that
// lacks the component does not end the climb.
ViewLifeCycle* find_view_life_cycle(const pk::Object& from) {
    for (const pk::Object* o = &from; o; o = o->parent())
        if (auto* v = o->find("ViewLifeCycle"))
            if (auto* c = v->get<ViewLifeCycle>()) return c;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- window states

void ViewLifeCycle::awake() {
    if (auto* cp = CrossPromotion::instance.get())
        m_listener = cp->onStateChange.add([this](CrossPromotion::Status s) {
            // The cast relies on both enums sharing the numbers 1 to 4: a 3 from CrossPromotion
            // becomes SHOW here. Other values are dropped, so INIT comes only from initialize().
            // Renumbering either enum breaks this link.
            const int n = static_cast<int>(s);
            if (n >= 1 && n <= 4) announce(static_cast<Status>(n));
        });
}

void ViewLifeCycle::on_destroy() {
    if (auto* cp = CrossPromotion::instance.get()) cp->onStateChange.remove(m_listener);
}

void View::awake() {
    // References assigned before awake are kept; only the empty ones are filled in.
    if (!render) render = object().get<pk::Image>();
    if (!thisTrans) thisTrans = &object();
    if (!viewLifeCycle) viewLifeCycle = find_view_life_cycle(object());
    if (viewLifeCycle)
        m_listener = viewLifeCycle->onStateChange.add([this](ViewLifeCycle::Status s) { onViewStateChange(s); });
}

void View::start() {
    if (render) render->color = NOT_VISIBLE;
}

// A zero id means not subscribed, which makes a second call harmless: a view that dropped out on a
// failed load comes through here again from on_destroy.
void View::unsubscribe() {
    if (viewLifeCycle && m_listener) viewLifeCycle->onStateChange.remove(m_listener);
    m_listener = 0;
}

void PromotionView::awake() {
    View::awake();
    if (scaleTween)
        scaleTween->onEnd.add([this] {
            // Only the end of a reversed run finishes a hide; a forward run ending after SHOW is
            // ignored. HIDE reverses just the tweens in showTweens, so scaleTween has to be in
            // that list too for this to fire.
            if (scaleTween->reversed()) onHidden();
        });
}

void PromotionView::touches(bool on) {
    if (render) render->raycast_target = on;
    if (auto* button = object().get<pk::Button>()) button->interactable = on;
}

void PromotionView::onViewStateChange(ViewLifeCycle::Status s) {
    using S = ViewLifeCycle::Status;
    switch (s) {
        case S::INIT: touches(false); break;
        case S::LOAD_SUCCESS:
            // A matching type stays subscribed and waits for SHOW. Any other type falls through to
            // the failure case, so an IMAGE view switches itself off when a SLIDE promotion
            // arrives.
            if (PromotionData::crossPromotionData.type == type) break;
            [[fallthrough]];
        case S::LOAD_FAIL:
            // This runs inside the announcement being delivered, so Listeners must cope with a
            // removal during its own call.
            unsubscribe();
            object().set_active(false);
            break;
        case S::SHOW:
            for (auto* t : showTweens) t->play();
            touches(true);
            break;
        case S::HIDE:
            touches(false);
            for (auto* t : showTweens) {
                // A delay meant for the entrance is dropped, so closing begins without waiting.
                t->startDelay = 0;
                t->playReverse();
            }
            // With no scale tween there is no end event to wait for, so the hide is finished here
            // directly.
            if (!scaleTween) onHidden();
            break;
    }
}

// ---------------------------------------------------------------- pictures

void ImageView::awake() {
    type = PromotionType::IMAGE;
    PromotionView::awake();
    if (!loader) loader = object().get<TextureLoader>();
    auto* life = texture_life_cycle(rt());
    if (!life) return;
    m_texture_listener = life->onStateChange.add([this, life](TextureLifeCycle::Status s) {
        if (s != TextureLifeCycle::Status::LOAD) return;
        const auto& data = PromotionData::crossPromotionData;
        if (data.type != PromotionType::IMAGE || data.resourceUrl.empty() || !loader) return;
        // The generation is read at request time and handed back with the result, which lets the
        // life cycle tell a late answer to an earlier LOAD from a current one.
        const int generation = life->generation();
        loader->render(data.resourceUrl.front(), [life, generation](bool ok) { life->onEachTextureLoad(ok, generation); });
    });
}

void ImageView::on_destroy() {
    if (auto* life = texture_life_cycle(rt())) life->onStateChange.remove(m_texture_listener);
    // The base call drops the window-state listener that View::awake added; only the texture
    // listener is this class's own.
    PromotionView::on_destroy();
}

// Closes the whole window through its Hider, not just this picture.
void ImageView::onHidden() {
    if (auto* window = rt().find("TypeImage"))
        if (auto* hider = window->get<Hider>()) hider->hide();
}

void SlideViewGenerator::awake() {
    auto* life = texture_life_cycle(rt());
    if (!life) return;
    m_listener = life->onStateChange.add([this, life](TextureLifeCycle::Status s) {
        if (s != TextureLifeCycle::Status::LOAD) return;
        const auto& data = PromotionData::crossPromotionData;
        if (data.type != PromotionType::SLIDE || !slideTemplate) return;
        // A repeated LOAD rebuilds the strip: the old slides are destroyed before their pointers
        // are cleared, since the vector is what this class uses to reach them.
        for (auto* old : slides) old->destroy();
        slides.clear();
        const int generation = life->generation();
        for (size_t i = 0; i < data.resourceUrl.size(); ++i) {
            auto& slide = rt().instantiate(
                [&](pk::Runtime& r, pk::Object* parent) -> pk::Object& { return slideTemplate(r, parent, static_cast<int>(i)); },
                &object());
            slide.local_position.x = SlideViewGenerator::TERM * static_cast<float>(i);
            slides.push_back(&slide);
            if (auto* view = slide.get_in_children<SlideView>()) view->load(data.resourceUrl[i], generation);
        }
    });
}

void SlideViewGenerator::on_destroy() {
    if (auto* life = texture_life_cycle(rt())) life->onStateChange.remove(m_listener);
}

void SlideView::load(const std::string& address, int generation) {
    if (!loader) loader = object().get_in_children<TextureLoader>();
    if (!loader) return;
    // The callback captures the runtime rather than the slide, because a new LOAD may destroy the
    // slide before its picture arrives.
    loader->render(address, [&runtime = rt(), generation](bool ok) {
        if (auto* life = texture_life_cycle(runtime)) life->onEachTextureLoad(ok, generation);
    });
}

// ---------------------------------------------------------------- navigation dots

void NavigationView::awake() { duration = 0.2f; }

void NavigationView::apply(float t) {
    if (!dot) dot = object().get<pk::Graphic>();  // dots are made before their window first wakes
    if (!dot) return;
    // Blends linearly from off at t = 0 to on at t = 1. With the default colours, t = 0.5 gives
    // alpha 0.35 + 0.65 * 0.5 = 0.675 and a scale of 1.15.
    dot->color = {off.r + (on.r - off.r) * t, off.g + (on.g - off.g) * t, off.b + (on.b - off.b) * t,
                  off.a + (on.a - off.a) * t};
    object().local_scale = {1 + 0.3f * t, 1 + 0.3f * t, 1};
}

void NavigationGenerator::awake() {
    auto* life = texture_life_cycle(rt());
    if (!life) return;
    m_listener = life->onStateChange.add([this](TextureLifeCycle::Status s) {
        if (s != TextureLifeCycle::Status::LOAD) return;
        const auto& data = PromotionData::crossPromotionData;
        if (data.type != PromotionType::SLIDE || !dotTemplate) return;
        for (auto* old : dots) old->object().destroy();
        dots.clear();
        const size_t n = data.resourceUrl.size();
        for (size_t i = 0; i < n; ++i) {
            auto& o = rt().instantiate(
                [&](pk::Runtime& r, pk::Object* parent) -> pk::Object& { return dotTemplate(r, parent, static_cast<int>(i)); },
                &object());
            // Centres the row around x = 0: at spacing 48, three dots sit at -48, 0 and 48, four
            // at -72, -24, 24 and 72. The unsigned n - 1 cannot wrap, as the loop body needs n to
            // be at least 1.
            o.local_position.x = spacing * (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f);
            if (auto* v = o.get<NavigationView>()) dots.push_back(v);
        }
        // The first dot is put straight into its lit state, without playing the tween.
        if (!dots.empty()) dots.front()->toEndFrame();
    });
}

void NavigationGenerator::on_destroy() {
    if (auto* life = texture_life_cycle(rt())) life->onStateChange.remove(m_listener);
}

void NavigationGenerator::onChangeCenterContent(int index, int lastIndex) {
    // A negative lastIndex marks the first report after construction or a reset, when no previous
    // dot exists to dim; that report changes no dots.
    if (lastIndex < 0) return;
    const auto at = [&](int i) -> NavigationView* {
        return i >= 0 && static_cast<size_t>(i) < dots.size() ? dots[static_cast<size_t>(i)] : nullptr;
    };
    if (auto* d = at(index)) d->play();
    if (auto* d = at(lastIndex)) d->playReverse();
}

// ---------------------------------------------------------------- slide strip

void SlideScroller::on_pointer_down(const pk::PointerEvent& e) {
    dragging = true;
    // Later drags are measured from here, so the strip does not jump to the finger when touched.
    m_last_x = e.canvas.x;
    onDragBegin();
}

void SlideScroller::on_drag(const pk::PointerEvent& e) {
    if (!content) return;
    const float dx = e.canvas.x - m_last_x;
    m_last_x = e.canvas.x;
    // A purely vertical move keeps the last direction, which findCenter reads.
    if (dx == 0) return;
    direction = dx > 0 ? 1.f : -1.f;
    content->local_position.x += dx;
    // Must follow the position change, since listeners such as findCenter read the new offset.
    onMove();
}

void SlideScroller::on_pointer_up(const pk::PointerEvent&) {
    dragging = false;
    onDragEnd();
}

void CenterOnChild::start() {
    if (scroller) scroller->onMove.add([this] { findCenter(); });
}

void CenterOnChild::findCenter() {
    if (!scroller || !scroller->content || !slides || slides->slides.empty()) return;
    const float offset = scroller->content->local_position.x;
    int best = 0;
    float best_d = 1e30f;
    for (size_t i = 0; i < slides->slides.size(); ++i) {
        const float x = slides->slides[i]->local_position.x + offset - scroller->direction * CENTER_FIX;
        const float d = std::abs(x);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    // Runs on every move but announces only a change of index. lastIndex is updated before the
    // announcement, so listeners already see the new value and receive the old one as an argument.
    if (best == lastIndex) return;
    const int previous = lastIndex;
    lastIndex = best;
    onChangeCenterContent(best, previous);
}

void ScrollSnapper::start() {
    if (!scroller) return;
    // Touching the strip stops the easing so that it does not pull against the finger; the target
    // keeps following the centre during the drag.
    scroller->onDragBegin.add([this] { snapping = false; });
    scroller->onDragEnd.add([this] { snapping = true; });
    if (center) center->onChangeCenterContent.add([this](int index, int) { target = index; });
}

void ScrollSnapper::layout(int slideCount) {
    // The slides sit at index * TERM, so the content centres slide i at -i * TERM.
    positions.clear();
    for (int i = 0; i < slideCount; ++i) positions.push_back(-SlideViewGenerator::TERM * static_cast<float>(i));
    target = 0;
}

void ScrollSnapper::update() {
    if (!snapping || !scroller || !scroller->content || positions.empty()) return;
    // The target is clamped because it may come from a strip of another length. The empty check
    // above is needed, as clamp requires its upper bound not to be below 0.
    const float goal = positions[static_cast<size_t>(std::clamp(target, 0, static_cast<int>(positions.size()) - 1))];
    float& x = scroller->content->local_position.x;
    // Easing covers only a share of the remaining distance each frame, so the last stretch under
    // LAST_SNAP is closed in one step; this is also what ends the snapping.
    if (std::abs(goal - x) < LAST_SNAP) {
        x = goal;
        snapping = false;
        return;
    }
    // At 60 frames a second the share is 15 / 60 = 0.25, so a distance of 1200 shrinks to 900 in
    // one frame. The cap at 1 keeps frames longer than 1/15 second from overshooting.
    x += (goal - x) * std::min(1.f, time().unscaled_delta * SNAP_SPEED);
}

void ContentWidth::awake() {
    auto* life = texture_life_cycle(rt());
    if (!life) return;
    m_listener = life->onStateChange.add([this](TextureLifeCycle::Status s) {
        const auto& data = PromotionData::crossPromotionData;
        if (s != TextureLifeCycle::Status::LOAD || data.type != PromotionType::SLIDE) return;
        const int n = static_cast<int>(data.resourceUrl.size());
        // Three slides give a width of 3 * 1200 + 50 = 3650.
        if (auto* g = object().get<pk::Graphic>()) g->size = {n * SlideViewGenerator::TERM + 50, 300};
        // The snapper may sit on this object or on its parent; whichever exists gets the slide
        // count.
        if (auto* snapper = object().get<ScrollSnapper>()) snapper->layout(n);
        if (auto* snapper = object().parent() ? object().parent()->get<ScrollSnapper>() : nullptr) snapper->layout(n);
    });
}

void ContentWidth::on_destroy() {
    if (auto* life = texture_life_cycle(rt())) life->onStateChange.remove(m_listener);
}

void SlideToFirst::onViewStateChange(ViewLifeCycle::Status s) {
    if (s != ViewLifeCycle::Status::SHOW || !scroller || !scroller->content) return;
    scroller->content->local_position.x = 0;
    // Forgetting the last centre makes the next findCenter announce its result even if it is the
    // same slide as before.
    if (auto* c = object().get<CenterOnChild>()) c->reset();
}

// ---------------------------------------------------------------- window hider

void Hider::awake() {
    if (auto* session = SessionLifeCycle::instance.get())
        m_session_listener = session->onStateChange.add([this](SessionLifeCycle::Status s) {
            using S = SessionLifeCycle::Status;
            if (s == S::UUID_FAIL || s == S::ACCESS_FAIL) hide();
            // Compares with the promotion data as it stands now, so that data must be filled in
            // before ACCESS_SUCCESS is announced.
            if (s == S::ACCESS_SUCCESS && PromotionData::crossPromotionData.type != type) hide();
        });
    if (auto* cp = CrossPromotion::instance.get())
        m_promotion_listener = cp->onStateChange.add([this](CrossPromotion::Status s) {
            if (s == CrossPromotion::Status::LOAD_FAIL) hide();
        });
}

void Hider::on_destroy() {
    if (auto* session = SessionLifeCycle::instance.get()) session->onStateChange.remove(m_session_listener);
    if (auto* cp = CrossPromotion::instance.get()) cp->onStateChange.remove(m_promotion_listener);
}

// ---------------------------------------------------------------- forced update

void ForceUpdate::awake() {
    op("OpenUpdateURL", [this] { OpenUpdateURL(); });
}

void ForceUpdate::CheckForceUpdate(bool isSuccess) {
    const auto& verdict = PromotionData::forceUpdate;
    // The window opens only on a successful check with a verdict whose isUpdate is true. The
    // verdict is tested before it is dereferenced, and a missing isUpdate counts as false.
    const bool update = isSuccess && verdict && verdict->value("isUpdate", false);
    if (!update) {
        object().set_active(false);
        return;
    }
    object().set_active(true);
    if (backgroundTween) backgroundTween->play();
    if (frameTween) frameTween->play();
}

void ForceUpdate::OpenUpdateURL() { Util::goMarket(rt(), "market://details?id=" + storeIdentifier); }

// ---------------------------------------------------------------- fades by distance

void OverlayCenterXAlphaMax::update() {
    // Alphas stay untouched until startAnimation() is called.
    if (!m_running) return;
    const float centerX = fixedCenterX + static_cast<float>(rt().device().screen_width) / 2;
    for (auto* g : targets) {
        if (!g) continue;
        const float d = std::abs(pk::world_to_canvas(g->object().world_position()).x + pk::k_canvas_width / 2 - centerX);
        // With the defaults 300 and 600, a distance of 450 gives 1 - 150 / 300 = 0.5. The two
        // outer cases come first, which keeps alpha within 0 to 1 and avoids a division by zero
        // when both limits are equal.
        g->color.a = d <= alphaMaxDistance ? 1.f
                     : d >= alphaZeroDistance
                         ? 0.f
                         : 1.f - (d - alphaMaxDistance) / (alphaZeroDistance - alphaMaxDistance);
    }
}

}  // namespace publisher

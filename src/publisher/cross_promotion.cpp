/*
 * Takes a promotion from loaded data through loaded pictures to being shown and hidden, and
 * separately limits how often interstitials appear. CrossPromotion holds the state and tells its
 * listeners of each change; TextureLifeCycle counts the pictures down and calls back into it.
 * start() joins the two, so it has to run before promotion data arrives. The static entry points
 * reach the service through the handle that awake() sets and on_destroy() clears; without it they
 * do nothing or return a fallback.
 */
#include "publisher/cross_promotion.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/runtime.h"
#include "publisher/logger.h"
#include "publisher/privacy.h"
#include "publisher/util.h"
#include "publisher/views.h"

namespace publisher {

// ---------------------------------------------------------------- scene check

void SceneChecker::follow() {
    const int screen = rt().current_screen();
    if (screen != currentLevel) currentLevel = screen;
}

// ---------------------------------------------------------------- interstitial gate

void Interstitial::awake() {
    // The clock starts here, so with a positive interval the first interstitial also has to wait
    // it out.
    lastShowTimeSec = static_cast<float>(rt().time().unscaled_time);
    auto& prefs = rt().prefs();
    interval = prefs.has_key(PREF_LAST_INTERVAL_FROM_SERVER)
                   ? prefs.get_int(PREF_LAST_INTERVAL_FROM_SERVER, Config::VALUE_DEFAULT_INTERSTITIAL_INTERVAL_SEC)
                   : Config::VALUE_DEFAULT_INTERSTITIAL_INTERVAL_SEC;
}

// -1 turns interstitials off, 0 allows them at any time, and a positive value is a gap in seconds.
// Anything lower is refused, leaving both the current and the stored interval as they were.
void Interstitial::setInterval(int value) {
    if (value < -1) {
        Logger::error("Interstitial interval has NOT valid range.");
        return;
    }
    interval = value;
    rt().prefs().set_int(PREF_LAST_INTERVAL_FROM_SERVER, value);
}

bool Interstitial::isShowable() const {
    if (interval == -1) return false;
    if (interval == 0) return true;
    // With an interval of 60 and a stamp at 100, this turns true at 160.
    return rt().time().unscaled_time - lastShowTimeSec >= interval;
}

void Interstitial::stampLastShowTime() { lastShowTimeSec = static_cast<float>(rt().time().unscaled_time); }

// ---------------------------------------------------------------- the service

void CrossPromotion::awake() { instance = handle_as<CrossPromotion>(); }

void CrossPromotion::start() {
    if (!Config::didCrossPromotionIDSet()) {
        Logger::error("Please set cross promotion ID X(");
        return;
    }
    m_initialized = true;
    setState(Status::INIT);
    object().persistent = true;
    sceneChecker = object().get<SceneChecker>();
    if (!sceneChecker) sceneChecker = &object().add<SceneChecker>();
    if (auto* o = rt().find("TextureLifeCycle")) textureLifeCycle = o->get<TextureLifeCycle>();
    if (auto* o = rt().find("Interstitial")) interstitial = o->get<Interstitial>();
    // From here the picture loader's final result arrives in onTextureLoad().
    if (textureLifeCycle) {
        textureLifeCycle->crossPromotion = this;
        textureLifeCycle->onAllTextureLoad = [this](bool ok) { onTextureLoad(ok); };
    }
}

void CrossPromotion::on_destroy() {
    setState(Status::DESTROY);
    onDestroy();
    // The handle is cleared only while it still points here, so an instance that has since taken
    // over keeps it.
    if (instance.get() == this) instance.reset();
}

// The state is stored before the listeners run, so they already see the new value.
void CrossPromotion::setState(Status s) {
    state = s;
    onStateChange(s);
}

// The request goes to the scene checker even when nothing is loaded yet, because onTextureLoad()
// asks the checker later. Only LOAD_SUCCESS goes further: a repeated call while shown reports no
// second exposure, and after hide() a new load must succeed first.
void CrossPromotion::show() {
    if (sceneChecker) sceneChecker->requestShow();
    if (state != Status::LOAD_SUCCESS) return;
    setState(Status::SHOW);
    auto& tracker = object().add<ExposeTracker>();
    tracker.trigger(PromotionData::crossPromotionData.type, PromotionData::crossPromotionData.gameId);
    onShow();
}

// onClose fires only if the promotion was showing, but the state becomes HIDE either way. After a
// failed load, listeners therefore see LOAD_FAIL followed by HIDE.
void CrossPromotion::hide() {
    if (state == Status::SHOW) onClose();
    setState(Status::HIDE);
}

// Success here only starts the pictures; onLoadData(true) waits until they have all arrived.
void CrossPromotion::onPromotionDataLoad(bool isSuccess) {
    if (isSuccess && textureLifeCycle) {
        textureLifeCycle->load();
        return;
    }
    setState(Status::LOAD_FAIL);
    onLoadData(false);
    Logger::error("Could NOT Load Promotion Data.");
    hide();
}

void CrossPromotion::onTextureLoad(bool isSuccess) {
    if (!isSuccess) {
        setState(Status::LOAD_FAIL);
        onLoadData(false);
        hide();
        return;
    }
    // The state must change before onLoadData runs, because a listener queued by
    // addShowAdsToQueue() calls show(), which demands LOAD_SUCCESS. If that listener has already
    // shown the promotion, the show() below stops at its state check.
    setState(Status::LOAD_SUCCESS);
    onLoadData(true);
    if (sceneChecker && sceneChecker->isShowable()) show();
}

// ---------------------------------------------------------------- static entry points

void CrossPromotion::showAds(bool) {
    if (auto* cp = instance.get()) cp->show();
    else Logger::error("Null Instance. showAds() will NOT be executed.");
}

void CrossPromotion::addShowAdsToQueue() {
    // The listener ignores the result: after a failed load the state is LOAD_FAIL, so show() goes
    // no further than recording the request.
    if (auto* cp = instance.get()) cp->onLoadData.add([](bool) { showAds(true); });
    else Logger::error("Null Instance. addShowAdsToQueue() will NOT be executed.");
}

void CrossPromotion::addCheckForceUpdateToQueue() {
    auto* cp = instance.get();
    if (!cp) {
        Logger::error("Null Instance. addCheckForceUpdateToQueue() will NOT be executed.");
        return;
    }
    auto* window = cp->forceUpdatePopup.get();
    if (!window) return;
    window->set_active(true);
    // Captures the handle and looks the window up again when the data arrives, as it may be gone
    // by then.
    cp->onLoadData.add([handle = cp->forceUpdatePopup](bool ok) {
        if (auto* w = handle.get())
            if (auto* check = w->get_in_children<publisher::ForceUpdate>()) check->CheckForceUpdate(ok);
    });
}

void CrossPromotion::showPrivacyWindow(bool isFirstScreen) {
    auto* cp = instance.get();
    if (!cp) {
        Logger::error("Null Instance. showPrivacyWindow() will NOT be executed.");
        return;
    }
    auto* popup = cp->privacyPopup.get();
    if (!popup) {
        Logger::error("Privacy window is missing. showPrivacyWindow() will NOT be executed.");
        return;
    }
    popup->open(isFirstScreen);
}

// Without a service or gate the answer is true, so a missing object does not hold interstitials
// back.
bool CrossPromotion::isInterstitialShowable() {
    auto* cp = instance.get();
    if (!cp || !cp->interstitial) {
        Logger::error("Null Instance. isInterstitialShowable() returns true.");
        return true;
    }
    return cp->interstitial->isShowable();
}

void CrossPromotion::reportShowInterstitial() {
    if (auto* cp = instance.get(); cp && cp->interstitial) cp->interstitial->stampLastShowTime();
}

bool CrossPromotion::IsEURegion() { return PrivacyPopup::isEURegionCode(Util::getRegion()); }

Company CrossPromotion::getCompany() {
    if (auto* cp = instance.get()) return cp->company;
    Logger::error("Null Instance. getCompany() returns Quendal.");
    return Company::Quendal;
}

// ---------------------------------------------------------------- picture life cycle

void TextureLifeCycle::load() {
    // Reports carrying an older generation number are ignored, so pictures still arriving from an
    // earlier load cannot count towards this one.
    ++m_generation;
    invokeFailAction = false;
    const auto& data = PromotionData::crossPromotionData;
    // An IMAGE promotion shows one picture: the rest of its list never loads.
    restJob = static_cast<int>(data.type == PromotionType::IMAGE ? std::min<size_t>(data.resourceUrl.size(), 1)
                                                                 : data.resourceUrl.size());
    state = Status::LOAD;
    onStateChange(state);
}

// Only the first failure is passed on. A failure does not lower restJob, so with three pictures,
// one failed and two loaded, the count stops at 1 and no success follows.
void TextureLifeCycle::onEachTextureLoad(bool isSuccess, int forGeneration) {
    if (forGeneration != m_generation || state != Status::LOAD) return;
    if (!isSuccess) {
        if (invokeFailAction) return;
        invokeFailAction = true;
        if (onAllTextureLoad) onAllTextureLoad(false);
        return;
    }
    if (--restJob > 0) return;
    state = Status::LOAD_ALL;
    onStateChange(state);
    if (onAllTextureLoad) onAllTextureLoad(true);
}

// ---------------------------------------------------------------- window buttons

void CrossPromotionUIEventHandler::awake() {
    if (!crossPromotion) crossPromotion = CrossPromotion::instance.get();
    clickTracker = object().get<ClickTracker>();
    if (!clickTracker) clickTracker = &object().add<ClickTracker>();
    op("onHide", [this] { onHide(); });
    op("onImageTypeClick", [this] { onImageTypeClick(); });
    op("onSlideTypeClick", [this] { onSlideTypeClick(); });
}

// Uses the static handle rather than the crossPromotion field, and does nothing once the service
// is gone.
void CrossPromotionUIEventHandler::onHide() {
    if (auto* cp = CrossPromotion::instance.get()) cp->hide();
}

// The promotion data is read at the click, so the store page and the tracked game are those of the
// current promotion. The slide handler differs only in the type it reports.
void CrossPromotionUIEventHandler::onImageTypeClick() {
    const auto& data = PromotionData::crossPromotionData;
    Util::goMarket(rt(), data.storeUrl);
    clickTracker->trigger(PromotionType::IMAGE, data.gameId);
}

void CrossPromotionUIEventHandler::onSlideTypeClick() {
    const auto& data = PromotionData::crossPromotionData;
    Util::goMarket(rt(), data.storeUrl);
    clickTracker->trigger(PromotionType::SLIDE, data.gameId);
}

}  // namespace publisher

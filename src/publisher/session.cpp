/*
 * Runs the publisher's start sequence: obtain an identifier, request the promotion data with it,
 * then tell the cross promotion how that went. A valid stored identifier leads straight to the
 * access request; otherwise the identifier request goes first and its callback continues the
 * sequence. The referrer report waits for both its text and a newly issued identifier, in
 * whichever order they arrive. The steps share the identifier through UUIDLoader's statics and the
 * preferences.
 */
#include "publisher/session.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "publisher/config.h"
#include "publisher/cross_promotion.h"
#include "publisher/json_read.h"
#include "publisher/logger.h"
#include "publisher/util.h"

namespace publisher {

using K = QuendalHttpConfig;

namespace {
// Null while no runtime is current; the static UUIDLoader methods then act as if nothing were
// stored.
pk::Prefs* prefs() {
    auto* rt = pk::Runtime::current();
    return rt ? &rt->prefs() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- identifier

bool UUIDLoader::isValidUUID(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// A stored value that fails the format check counts as absent, so begin() requests a new one.
bool UUIDLoader::hasUUID() {
    auto* p = prefs();
    return p && p->has_key(PREF_UUID) && isValidUUID(p->get_string(PREF_UUID, ""));
}

std::string UUIDLoader::tryGetUUID() {
    if (!hasUUID()) return {};
    // Copies the stored text only while the static is empty, though hasUUID() consults the
    // preferences on each call.
    if (uuid.empty()) setUUID();
    return uuid;
}

void UUIDLoader::setUUID() {
    if (auto* p = prefs(); p && p->has_key(PREF_UUID)) {
        std::string stored = p->get_string(PREF_UUID, "");
        if (isValidUUID(stored)) uuid = std::move(stored);
    }
}

void UUIDLoader::request(std::function<void(bool)> callback) {
    onGETResponse = std::move(callback);
    std::string u = resolve(K::GET_REQ_LOG);
    addResource(u, Config::GAME_ID);
    addResource(u, K::REQ_RESOURCE_INSTALL);
    addResource(u, Util::getPlatform());
    addResource(u, Util::getRegion());
    // The device's own identifier is sent only when tracking is enabled and an identifier is
    // known. Otherwise the default value fills its place, so the address keeps the same parts.
    addResource(u, isTrackingEnabled && !advertisingId.empty() ? advertisingId
                                                               : std::string(VALUE_DEFAULT_ADVERTISING_ID));
    sendGETRequest(u, true);
}

void UUIDLoader::onGETResponseSuccess(const nlohmann::json& json) {
    auto issued = json_string(json, "uuid");
    // Checked before anything is written: a missing or malformed uuid returns from here with the
    // static and the preference untouched.
    if (!issued || !isValidUUID(*issued)) {
        Logger::error("Identifier response holds no usable uuid.");
        onGETResponseFail();
        return;
    }
    // Stored before the callback runs, because the session's callback goes on to the access
    // request, which reads the identifier back through tryGetUUID().
    uuid = *issued;
    rt().prefs().set_string(PREF_UUID, uuid);
    if (onGETResponse) onGETResponse(true);
}

// ---------------------------------------------------------------- access

void AccessDataLoader::request(std::function<void(bool)> callback) {
    onReceiveAccess = std::move(callback);
    std::string u = resolve(K::GET_REQ_LOG);
    addResource(u, Config::GAME_ID);
    addResource(u, UUIDLoader::tryGetUUID());
    addResource(u, K::REQ_RESOURCE_ACCESS);
    sendGETRequest(u, true);
}

void AccessDataLoader::onGETResponseSuccess(const nlohmann::json& json) {
    auto* cp = CrossPromotion::instance.get();
    PromotionData::setData(json, cp ? cp->interstitial : nullptr);
    // True means a promotion arrived, not just an answer: a reply without a usable gameId reports
    // false, and the session turns that into ACCESS_FAIL.
    if (onReceiveAccess) onReceiveAccess(!PromotionData::isPromotionDataNull());
}

void AccessDataLoader::onGETResponseFail() {
    if (onReceiveAccess) onReceiveAccess(false);
}

// ---------------------------------------------------------------- referrer

void AndroidReferrerRequester::onNativeMessageReceive(const std::string& text) {
    // Kept before the listener is told, since the listener may call request() at once and that
    // sends this text.
    message = text;
    if (onMessageReceive) onMessageReceive();
}

void AndroidReferrerRequester::request() {
    std::string u = resolve(K::GET_REQ_LOG);
    addResource(u, Config::GAME_ID);
    addResource(u, UUIDLoader::tryGetUUID());
    addResource(u, K::REQ_RESOURCE_REFERRER);
    sendGETRequest(Parameter(u).addParamater("referrer", message).getUrl(), false);
}

// ---------------------------------------------------------------- session

void SessionLifeCycle::awake() {
    instance = handle_as<SessionLifeCycle>();
    if (!uuidLoader) uuidLoader = object().get<UUIDLoader>();
    if (!accessDataLoader) accessDataLoader = object().get<AccessDataLoader>();
    if (!referrerRequester) referrerRequester = object().get<AndroidReferrerRequester>();
    // Must be connected before start(), which may deliver the referrer text immediately.
    if (referrerRequester) referrerRequester->onMessageReceive = [this] { onGetReferrer(); };
}

void SessionLifeCycle::start() {
    if (!crossPromotion) crossPromotion = CrossPromotion::instance.get();
    // The platform's install-referrer query: the device delivers its text once per run.
    if (referrerRequester && !rt().device().install_referrer.empty())
        referrerRequester->onNativeMessageReceive(rt().device().install_referrer);
}

void SessionLifeCycle::on_destroy() {
    // Only the registered session clears the handle, so destroying another one does not unregister
    // it.
    if (instance.get() == this) instance.reset();
}

void SessionLifeCycle::setState(Status s) {
    state = s;
    onStateChange(s);
}

void SessionLifeCycle::initializeCrossPromotionSession() {
    auto* session = instance.get();
    if (!session) {
        Logger::error("SessionLifeCycle Null Reference");
        return;
    }
    if (!Config::didCrossPromotionIDSet()) return;
    session->begin();
}

void SessionLifeCycle::begin() {
    ++m_generation;
    setState(Status::INIT);
    if (!crossPromotion) crossPromotion = CrossPromotion::instance.get();
    if (!UUIDLoader::hasUUID()) {
        if (uuidLoader->requesting()) return;  // the answer in flight carries on for this generation
        // This callback carries no generation. When it lands, onSendAccess() captures the current
        // one, so a start that returned early above is served by the same answer.
        uuidLoader->request([this](bool ok) { onReceiveUUID(ok); });
        return;
    }
    UUIDLoader::setUUID();
    onSendAccess();
}

void SessionLifeCycle::onReceiveUUID(bool ok) {
    if (!ok) {
        setState(Status::UUID_FAIL);
        return;
    }
    setState(Status::UUID_SUCCESS);
    // Set only here and not when a stored identifier is used, which is what limits the referrer
    // report to the run that obtained the identifier.
    isGotUUID = true;
    onSendAccess();
    if (isGotReferrer) onSendReferrer();
}

void SessionLifeCycle::onGetReferrer() {
    isGotReferrer = true;
    if (isGotUUID) onSendReferrer();
}

void SessionLifeCycle::trySendReferrer() {
    if (isGotUUID && isGotReferrer) onSendReferrer();
}

void SessionLifeCycle::onSendReferrer() {
    // Once per run: a second session start in the same run does not report the install again.
    if (m_referrer_sent || !referrerRequester) return;
    m_referrer_sent = true;
    referrerRequester->request();
}

void SessionLifeCycle::onSendAccess() {
    // Captured by value for the comparison in the callback: if begin() raises m_generation from 1
    // to 2 while a request is in flight, its answer compares 1 with 2 and is dropped.
    const int generation = m_generation;
    accessDataLoader->request([this, generation](bool ok) {
        if (generation == m_generation) onReceiveAccess(ok);
    });
}

void SessionLifeCycle::onReceiveAccess(bool ok) {
    // State listeners hear the result before the cross promotion acts on it.
    setState(ok ? Status::ACCESS_SUCCESS : Status::ACCESS_FAIL);
    if (crossPromotion) crossPromotion->onPromotionDataLoad(ok);
}

// ---------------------------------------------------------------- frame rate

void TargetFrameControl::awake() {
    if (!crossPromotion) crossPromotion = CrossPromotion::instance.get();
    if (crossPromotion)
        m_listener = crossPromotion->onStateChange.add([this](CrossPromotion::Status s) {
            if (s == CrossPromotion::Status::HIDE) invoke("RestoreFrameRate", 2.f);
        });
    // The name must match the one the listener above invokes, or the delayed restore finds no
    // operation.
    op("RestoreFrameRate", [this] { rt().device().target_frame_rate = gameTargetFrame; });
}

void TargetFrameControl::start() {
    // Read before the next line overwrites it, so the restore puts back the rate the game had.
    gameTargetFrame = rt().device().target_frame_rate;
    rt().device().target_frame_rate = Config::VALUE_TARGET_FRAME_RATE;
}

void TargetFrameControl::on_destroy() {
    // The listener captures this component, so it has to be removed before the component is gone.
    if (auto* cp = CrossPromotion::instance.get()) cp->onStateChange.remove(m_listener);
}

}  // namespace publisher

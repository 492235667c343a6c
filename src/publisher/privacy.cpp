/*
 * Runs the privacy window: decides whether to ask, loads the policy text, leads the player through
 * the wait and instructions windows and stores the answer. Opening either closes at once on a
 * stored answer or requests the text and shows the window when the reply comes. Closing ends in
 * hideSelf, which m_closed limits to one run per opening and which starts the promotion session.
 * Named operations, repeating checks and a tween's end event drive the steps, and both windows
 * compare against the tracking flag held in UUIDLoader.
 */
#include "publisher/privacy.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/cross_promotion.h"
#include "publisher/json_read.h"
#include "publisher/loaders.h"
#include "publisher/logger.h"
#include "publisher/session.h"
#include "publisher/tweens.h"
#include "publisher/util.h"

namespace publisher {

// The count must match the list: a larger one would leave empty entries at the end, and an empty
// region would then match.
const std::array<std::string_view, 32> PrivacyPopup::EU_CODES = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",  "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "AE", "BGN", "HRK", "EUR", "RON"};

// The match is exact and case-sensitive: "DE" is found, "de" is not.
bool PrivacyPopup::isEURegionCode(std::string_view region) {
    return std::find(EU_CODES.begin(), EU_CODES.end(), region) != EU_CODES.end();
}

// The first call on a fresh plugin only marks it loaded and returns false; the next one copies the
// device's values into UUIDLoader. Callers therefore poll until it returns true, or set loaded
// beforehand as prepare does.
bool AdvertisingIdPlugin::query(pk::Runtime& rt) {
    if (!loaded) {
        loaded = true;
        return false;
    }
    UUIDLoader::advertisingId = rt.device().advertising_id;
    UUIDLoader::isTrackingEnabled = rt.device().tracking_allowed;
    Logger::debug(std::string("android uuid enabled? ") + (UUIDLoader::isTrackingEnabled ? "True" : "False"));
    return true;
}

// ---------------------------------------------------------------- the window

void PrivacyPopup::awake() {
    op("hideWindowWithAgreement", [this] { hideWindowWithAgreement(); });
    op("showWaitWindow", [this] { showWaitWindow(); });
    op("showFrameWindow", [this] { showFrameWindow(); });
    op("QueryAdvertisingId", [this] { queryAdvertisingId(); });
    op("Deactivate", [this] { object().set_active(false); });
    if (showFrameScaleTweener)
        showFrameScaleTweener->onEnd.add([this] {
            // The frame also shrinks when it gives way to the wait or instructions window, so the
            // end of a reversed tween closes the popup only when invokeHide has set the flag.
            if (showFrameScaleTweener->reversed() && m_hide_after_frame) {
                m_hide_after_frame = false;
                hideSelf(true);
            }
        });
}

void PrivacyPopup::prepare() {
    if (m_prepared) return;
    m_prepared = true;
    AdvertisingIdPlugin device;
    device.loaded = true;
    device.query(rt());
    auto& prefs = rt().prefs();
    if (prefs.has_key(PRIVACY_POLICY_VERSION)) privacyPolicyVersion = prefs.get_int(PRIVACY_POLICY_VERSION, 0);
    textTool = std::make_unique<TextTool>();
    if (textLoader) {
        textLoader->privacyPopup = this;
        // The local text goes in first, so the window has something to show if the request brings
        // nothing.
        replaceDescription(textLoader->readDeafultDescription());
    }
    if (turnOnOffWindow) turnOnOffWindow->hideInstantly();
}

void PrivacyPopup::open(bool isFirstScreen) {
    stop_all_sequences();  // a close still fading out must not hide the reopened window
    object().set_active(true);
    // The contents stay hidden until the reply is in; playShowWindow turns them on.
    if (windowRoot) windowRoot->set_active(false);
    prepare();
    // Must be reset before showWindow or hideSelf runs: while it is set, hideSelf returns at once
    // and the text callback gives up.
    m_closed = false;
    auto& prefs = rt().prefs();
    if (isFirstScreen && prefs.has_key(CrossPromotion::PREF_AGREEMENT)) {
        // An answer stored before the choice was kept reads as agreed, as it did.
        CrossPromotion::setAgreed(prefs.get_int(CrossPromotion::PREF_AGREED, 1) != 0);
        // Passes false because the answer was just read from the preferences and need not be
        // written again.
        hideSelf(false);
        return;
    }
    showWindow();
}

void PrivacyPopup::showWindow() {
    if (!textLoader) {
        // Closes without storing an answer, so a later first-screen opening does not take this one
        // as answered.
        hideSelf(false);
        return;
    }
    textLoader->request([this](bool ok) {
        if (m_closed) return;  // outside the region: already closed by parseData
        // Reached outside the region when the request failed, since parseData never ran to close
        // the window.
        if (!CrossPromotion::IsEURegion()) {
            hideSelf(true);
            return;
        }
        if (!ok) {
            // Offline inside the region: the player still answers, with the text held locally.
            if (privacyPolicyVersion > 0) {
                std::string cached = textTool->loadTextFromCache(PRIVACY_POLICY);
                if (!cached.empty()) replaceDescription(cached);
            }
        }
        playShowWindow();
    });
}

void PrivacyPopup::parseData(const nlohmann::json& json) {
    if (CrossPromotion::IsEURegion()) extractDescription(json);
    else hideSelf(true);  // nothing to ask outside the region: that is the answer
}

void PrivacyPopup::playShowWindow() {
    cancel_invoke();
    CrossPromotion::setAgreed(true);
    m_shown = true;
    if (windowRoot) windowRoot->set_active(true);
    if (scrollView) scrollView->set_normalized_position(1);
    if (waitPopupGO) waitPopupGO->set_active(false);
    if (showBackgroundColorTweener) showBackgroundColorTweener->play();
    if (showFrameScaleTweener) showFrameScaleTweener->open();
}

void PrivacyPopup::hideWindowWithAgreement() {
    // A fresh plugin makes the tick at 0 seconds return false, so the device is read on the
    // following tick, 0.1 seconds later.
    m_plugin = {};
    invoke_repeating("QueryAdvertisingId", 0, 0.1f);
}

void PrivacyPopup::queryAdvertisingId() {
    if (!m_plugin.query(rt())) return;
    cancel_invoke("QueryAdvertisingId");
    checkTrackability();
}

void PrivacyPopup::checkTrackability() {
    if (UUIDLoader::isTrackingEnabled) {
        CrossPromotion::setAgreed(true);
        invokeHide();
        return;
    }
    if (turnOnOffWindow) turnOnOffWindow->showTurnOnWindow();
    // m_hide_after_frame is not set here, so the popup stays open behind the instructions window
    // once the frame has shrunk.
    if (showFrameScaleTweener) showFrameScaleTweener->playReverse();
}

void PrivacyPopup::showWaitWindow() {
    if (waitPopupGO) waitPopupGO->set_active(true);
    if (showWaitFrameScaleTweener) showWaitFrameScaleTweener->open();
    if (showFrameScaleTweener) showFrameScaleTweener->playReverse();
    // Held in memory only; storeAnswer writes it later.
    CrossPromotion::setAgreed(false);
}

void PrivacyPopup::showFrameWindow() {
    if (showWaitFrameScaleTweener) showWaitFrameScaleTweener->playReverse();
    if (showFrameScaleTweener) showFrameScaleTweener->open();
}

void PrivacyPopup::invokeHide() {
    if (!showFrameScaleTweener) {
        hideSelf(true);
        return;
    }
    // Set before the tween is reversed, so its end event finds the flag.
    m_hide_after_frame = true;
    if (showWaitFrameScaleTweener && waitPopupGO && waitPopupGO->active_self()) showWaitFrameScaleTweener->playReverse();
    if (showBackgroundColorTweener) showBackgroundColorTweener->playReverse();
    // A frame that is inactive or already shrunk, as after showWaitWindow, has no closing tween
    // left to wait for, so the other branch closes directly.
    if (showFrameScaleTweener->object().active_self() && showFrameScaleTweener->object().local_scale.x > 0.001f) {
        showFrameScaleTweener->playReverse();
    } else {
        m_hide_after_frame = false;
        hideSelf(true);
    }
}

void PrivacyPopup::hideSelf(bool answered) {
    if (m_closed) return;
    m_closed = true;
    m_shown = false;
    if (answered) storeAnswer();
    if (turnOnOffWindow) turnOnOffWindow->hideInstantly();
    if (thirdParties) thirdParties->set_active(true);
    SessionLifeCycle::initializeCrossPromotionSession();
    // The popup is passed as a parameter because parameters are copied into the coroutine's frame.
    // A capture would live in the temporary lambda, which is gone by the time the wait ends.
    start_sequence([](PrivacyPopup* self) -> pk::Seq {
        co_await pk::wait_real_seconds(0.5);
        self->object().set_active(false);
    }(this));
}

// Writes whatever hasAgreed holds at this moment, so the choice must be set before the call.
void PrivacyPopup::storeAnswer() {
    auto& prefs = rt().prefs();
    pk::PrefsBatch batch(prefs);
    prefs.set_int(CrossPromotion::PREF_AGREEMENT, 1);
    prefs.set_int(CrossPromotion::PREF_AGREED, CrossPromotion::hasAgreed ? 1 : 0);
}

void PrivacyPopup::extractDescription(const nlohmann::json& json) {
    auto version = json_int(json, "version");
    if (!version) return;
    // The version already held needs no new text: the cached copy is used, or the present
    // description stays if the cache gives nothing.
    if (*version == privacyPolicyVersion) {
        std::string cached = textTool->loadTextFromCache(PRIVACY_POLICY);
        if (!cached.empty()) replaceDescription(cached);
        return;
    }
    auto text = json_string(json, PRIVACY_POLICY);
    // The held version is left alone here, so the next request reports the old number again.
    if (!text) return;
    privacyPolicyVersion = *version;
    if (text->empty()) {
        // An empty text withdraws the version. Holding 3 and receiving 4 with text stores 4;
        // receiving 4 with an empty text stores 0 and leaves the description on screen unchanged.
        privacyPolicyVersion = 0;
    } else {
        const std::string kept = text->substr(0, k_max_policy_bytes);
        replaceDescription(kept);
        textTool->saveText(PRIVACY_POLICY, kept);
    }
    rt().prefs().set_int(PRIVACY_POLICY_VERSION, privacyPolicyVersion);
}

// Resolves backslash escapes left in the text and drops control characters. A backslash followed
// by n becomes a line break, one followed by r disappears, one before another character yields
// that character, and a lone one at the very end is kept.
std::string PrivacyPopup::plainText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            if (n == 'n') out.push_back('\n');
            else if (n == 't') out.push_back('\t');
            else if (n == 'r') continue;
            else out.push_back(n);
            continue;
        }
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') continue;
        if (c == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

// Breaks lines at spaces, counting bytes, and keeps the breaks already present. With 7 columns
// "aaa bbb ccc" becomes "aaa bbb" and "ccc"; with 3 columns "abcdefgh" becomes "abc", "def" and
// "gh".
std::string PrivacyPopup::wrapText(std::string_view text, int columns) {
    // Without a positive width the text is returned unwrapped; a limit of 0 would divide by zero
    // below.
    if (columns <= 0) return std::string(text);
    const auto limit = static_cast<size_t>(columns);
    std::string out;
    out.reserve(text.size() + text.size() / limit + 1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (line.size() > limit) {
            // The search includes the position just past the limit, so a word that exactly fills
            // the line stays on it.
            size_t cut = line.rfind(' ', limit);
            // A cut at 0 would put out an empty line, so a line whose only usable space leads it
            // is cut at the limit instead.
            if (cut == std::string_view::npos || cut == 0) cut = limit;
            out.append(line.substr(0, cut));
            out.push_back('\n');
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        out.append(line);
        if (end == text.size()) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

void PrivacyPopup::replaceDescription(const std::string& text) {
    const std::string shown = wrapText(plainText(std::string_view(text).substr(0, k_max_policy_bytes)), wrapColumns);
    // Three breaks make four lines, so the height is four times lineHeight. Wrapping must come
    // first, as it adds breaks.
    const float lines = 1.f + static_cast<float>(std::count(shown.begin(), shown.end(), '\n'));
    const float height = lines * lineHeight;
    if (descriptionText) {
        descriptionText->text = shown;
        descriptionText->size.y = height;
        descriptionText->object().local_position.y = -height / 2;  // the top of the text at the content's top
    }
    if (scrollView) scrollView->content_height = height + 500;
}

// ---------------------------------------------------------------- instructions window

void TurnOnOffWindow::awake() {
    op("showTurnOffWindow", [this] { showTurnOffWindow(); });
    op("backToPreviousWindow", [this] { backToPreviousWindow(); });
    op("checkAdvertisingId", [this] { checkAdvertisingId(); });
    op("openSettingsPage", [this] { RedirectToSettings::openSettingsPage(rt()); });
}

// Unlike hideWindow, this plays no tween and tells the popup nothing, so it can reset the window
// without ending the dialogue.
void TurnOnOffWindow::hideInstantly() {
    cancel_invoke("checkAdvertisingId");
    if (loading) loading->enableRotation(false);
    object().local_scale = {0, 0, 1};
    object().set_active(false);
    m_open = false;
}

void TurnOnOffWindow::showWindow(bool isOn) {
    // 0 asks the player to turn tracking on, 1 to turn it off. The index picks the texts and tells
    // hideOnMatch which device state to wait for.
    index = isOn ? 0 : 1;
    object().set_active(true);
    if (title) title->text = titleTexts[static_cast<size_t>(index)];
    if (description) description->text = PrivacyPopup::wrapText(descriptionTexts[static_cast<size_t>(index)], 40);
    if (instruction) instruction->text = PrivacyPopup::wrapText(instructionTexts[static_cast<size_t>(index)], 34);
    if (loading) loading->enableRotation(true);
    m_plugin = {};
    m_open = true;
    invoke_repeating("checkAdvertisingId", 0, 0.5f);
}

void TurnOnOffWindow::showTurnOnWindow() {
    showWindow(true);
    // The opening tween starts only if the wanted state is not already met; otherwise hideWindow
    // has just started the closing one.
    if (!hideOnMatch() && scaleTweener) scaleTweener->open();
}

void TurnOnOffWindow::showTurnOffWindow() {
    showWindow(false);
    if (!hideOnMatch() && scaleTweener) scaleTweener->open();
}

bool TurnOnOffWindow::hideOnMatch() {
    // Keeps a check that comes after closing from hiding the window and storing the answer again.
    if (!m_open) return false;
    if (UUIDLoader::isTrackingEnabled && index == 0) {
        Logger::debug("is on, good to go");
    } else if (!UUIDLoader::isTrackingEnabled && index == 1) {
        Logger::debug("is off, good to go");
    } else {
        return false;
    }
    hideWindow(true);
    return true;
}

void TurnOnOffWindow::checkAdvertisingId() {
    // Tests the flag already held, then reads the device and tests again, so a change made in the
    // settings is noticed at a later half-second tick.
    if (hideOnMatch()) return;
    if (m_plugin.query(rt())) hideOnMatch();
}

void TurnOnOffWindow::hideWindow(bool hasFinished) {
    cancel_invoke("checkAdvertisingId");
    if (loading) loading->enableRotation(false);
    m_open = false;
    if (scaleTweener) scaleTweener->playReverse();
    if (hasFinished && privatyPopup) {
        // Stored before the closing animation starts, so the answer does not depend on that
        // animation reaching its end.
        privatyPopup->storeAnswer();
        privatyPopup->invokeHide();
    }
}

void TurnOnOffWindow::backToPreviousWindow() {
    const int from = index;
    hideWindow(false);
    if (!privatyPopup) return;
    // Index 1 goes back to the wait window, index 0 to the main frame.
    if (from == 1) {
        if (privatyPopup->showWaitFrameScaleTweener) privatyPopup->showWaitFrameScaleTweener->open();
    } else {
        privatyPopup->showFrameWindow();
    }
}

void RedirectToSettings::openSettingsPage(pk::Runtime& rt) {
    Logger::info("Opening the device's ad privacy settings");
    // An intent address names an Android action instead of a web page, so opening it leads to a
    // system screen.
    rt.device().open_url("intent:#Intent;action=" + std::string(ACTION) + ";end");
}

// ---------------------------------------------------------------- settings button

void PrivacyButton::awake() { op("showPrivacy", [this] { showPrivacy(); }); }

// Outside the region the button's object is switched off when it starts.
void PrivacyButton::start() { object().set_active(CrossPromotion::IsEURegion()); }

void PrivacyButton::showPrivacy() { CrossPromotion::showPrivacyWindow(false); }

}  // namespace publisher

#pragma once
// The privacy consent window: shown to players in the European region until they answer.
//
// - The answer is stored once the player answered ("GDPRAgreement" = 1, with the choice in
//   "GDPRAgreed"), and every later start begins from it: the window closes at once and the
//   agreement is the stored one, a decline included. A player in the region who starts offline
//   sees the window with the cached or shipped text and is asked again next time. Outside the
//   region there is nothing to ask: the window closes at once and stores the default answer.
// - The policy text is shown as plain text: escapes such as \n become characters, control
//   characters are dropped, and nothing in it is interpreted; at most 256 KiB is kept.
// - Agreeing is tied to the device's ad-tracking setting, read through the advertising-
//   identifier query (the device values in this build).
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "publisher/caches.h"

namespace pk {
class Object;
class Text;
class ScrollView;
}

namespace publisher {

class ColorTween;
class RotateTween;
class ScaleTween;
class TextLoader;
class TurnOnOffWindow;

// The publisher's advertising-identifier plug-in: the first query only loads it, later ones
// return the device's identifier and tracking flag.
struct AdvertisingIdPlugin {
    bool loaded = false;
    // The device's advertising id and tracking choice, read into UUIDLoader. A fresh query's
    // first call only starts it (false); a later one reads, stores and logs them (true).
    bool query(pk::Runtime& rt);
};

class PrivacyPopup : public pk::Component {
public:
    static constexpr std::string_view PRIVACY_POLICY_VERSION = "PrivacyPolicyVersion";
    static constexpr std::string_view PRIVACY_POLICY = "privacyPolicy";
    static constexpr size_t k_max_policy_bytes = 256u << 10;
    static const std::array<std::string_view, 32> EU_CODES;
    static bool isEURegionCode(std::string_view region);

    ColorTween* showBackgroundColorTweener = nullptr;
    ScaleTween* showFrameScaleTweener = nullptr;
    ScaleTween* showWaitFrameScaleTweener = nullptr;
    pk::Object* waitPopupGO = nullptr;
    // The modal that holds the frames: open only while the window is really shown, so a player
    // outside the region (or waiting on the network) is never blocked by an invisible window.
    pk::Object* windowRoot = nullptr;
    TurnOnOffWindow* turnOnOffWindow = nullptr;
    pk::Text* descriptionText = nullptr;
    pk::Object* scrollMe = nullptr;
    pk::ScrollView* scrollView = nullptr;
    TextLoader* textLoader = nullptr;
    pk::Object* thirdParties = nullptr;
    std::unique_ptr<TextTool> textTool;
    int privacyPolicyVersion = 0;
    // Layout of the shown text: lines are broken at words to this many characters (0: as
    // sent), each line this high; the description grows to the text and starts at the top.
    int wrapColumns = 0;
    float lineHeight = 44;

    void awake() override;
    // What CrossPromotion::showPrivacyWindow does.
    void open(bool isFirstScreen);
    void showWindow();
    void parseData(const nlohmann::json& json);
    void playShowWindow();
    void hideWindowWithAgreement();
    void checkTrackability();
    void showWaitWindow();
    void showFrameWindow();
    void invokeHide();
    void hideSelf(bool answered);
    void extractDescription(const nlohmann::json& json);
    void replaceDescription(const std::string& text);
    // Backslash escapes to characters, other control characters dropped.
    static std::string plainText(std::string_view text);
    // Breaks lines at spaces so none is longer than `columns` characters (longer words split).
    static std::string wrapText(std::string_view text, int columns);

    bool shown() const { return m_shown; }
    bool closed() const { return m_closed; }

    // Stores the answer held in CrossPromotion::hasAgreed, with the flag that it was given.
    void storeAnswer();

private:
    void prepare();
    void queryAdvertisingId();
    bool m_prepared = false;
    bool m_shown = false;
    bool m_closed = false;
    bool m_hide_after_frame = false;
    AdvertisingIdPlugin m_plugin;
};

class TurnOnOffWindow : public pk::Component {
public:
    static constexpr std::array<std::string_view, 2> titleTexts = {"TURN ON", "TURN OFF"};
    static constexpr std::array<std::string_view, 2> descriptionTexts = {
        "You can agree or disagree on our privacy policy. You can change the status anytime if you need to change it.",
        "You can agree or disagree on our privacy policy. You can change the status anytime if you need to change it."};
    static constexpr std::array<std::string_view, 2> instructionTexts = {
        "Google Setting > Ads > Disable opt out of interest based ads",
        "Google Setting > Ads > Enable opt out of interest based ads"};

    pk::Text* title = nullptr;
    pk::Text* description = nullptr;
    pk::Text* instruction = nullptr;
    RotateTween* loading = nullptr;
    PrivacyPopup* privatyPopup = nullptr;
    ScaleTween* butWaitScaleTweener = nullptr;
    int index = 0;
    ScaleTween* scaleTweener = nullptr;

    void awake() override;
    void showWindow(bool isOn);
    void showTurnOnWindow();
    void showTurnOffWindow();
    bool hideOnMatch();
    void checkAdvertisingId();
    void hideWindow(bool hasFinished);
    void backToPreviousWindow();
    void hideInstantly();
    bool open() const { return m_open; }

private:
    AdvertisingIdPlugin m_plugin;
    bool m_open = false;
};

struct RedirectToSettings {
    static constexpr std::string_view ACTION = "com.google.android.gms.settings.ADS_PRIVACY";
    static void openSettingsPage(pk::Runtime& rt);
};

// A settings-page button: shown only inside the European region; opens the window again.
class PrivacyButton : public pk::Component {
public:
    void awake() override;
    void start() override;
    void showPrivacy();
};

}  // namespace publisher

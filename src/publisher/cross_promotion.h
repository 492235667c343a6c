#pragma once
// Cross promotion: loads the promotion's pictures after the access request, shows the window
// when the game asked for it on the same screen, reports exposures and clicks, and holds the
// publisher's interstitial time gate.
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "publisher/config.h"
#include "publisher/listeners.h"
#include "publisher/promotion_data.h"
#include "publisher/trackers.h"

namespace publisher {

class PrivacyPopup;
class TextureLifeCycle;

class SceneChecker : public pk::Component {
public:
    int levelOfCallShow = -1;
    int currentLevel = -2;

    void awake() override { follow(); }  // the screen it starts on counts as loaded
    void update() override { follow(); }
    void requestShow() { levelOfCallShow = currentLevel; }
    bool isShowable() const { return levelOfCallShow != -1 && levelOfCallShow == currentLevel; }

private:
    void follow();
};

class Interstitial : public pk::Component {
public:
    static constexpr std::string_view PREF_LAST_INTERVAL_FROM_SERVER = "quendalLastInterval";
    int interval = Config::VALUE_DEFAULT_INTERSTITIAL_INTERVAL_SEC;
    float lastShowTimeSec = 0;

    void awake() override;
    void setInterval(int value);
    bool isShowable() const;
    void stampLastShowTime();
};

class CrossPromotion : public pk::Component {
public:
    enum class Status : int32_t { INIT = 0, LOAD_SUCCESS = 1, LOAD_FAIL = 2, SHOW = 3, HIDE = 4, DESTROY = 5 };
    static constexpr std::string_view PREF_AGREEMENT = "GDPRAgreement";
    // The answer itself, stored with PREF_AGREEMENT: 1 agreed, 0 declined.
    static constexpr std::string_view PREF_AGREED = "GDPRAgreed";
    static inline bool hasAgreed = true;
    // Told whenever the privacy answer is set (the ad service's location support follows it).
    static inline std::function<void()> onAgreementChanged;
    static void setAgreed(bool agreed) {
        hasAgreed = agreed;
        if (onAgreementChanged) onAgreementChanged();
    }
    static inline pk::Handle<CrossPromotion> instance;

    Company company = Company::Quendal;
    pk::Handle<PrivacyPopup> privacyPopup;
    pk::Handle<pk::Object> forceUpdatePopup;
    Listeners<> onShow, onClose, onDestroy;
    Listeners<bool> onLoadData;
    Status state = Status::INIT;
    Listeners<Status> onStateChange;
    TextureLifeCycle* textureLifeCycle = nullptr;
    SceneChecker* sceneChecker = nullptr;
    Interstitial* interstitial = nullptr;

    void awake() override;
    void start() override;
    void on_destroy() override;

    bool initialized() const { return m_initialized; }
    void show();
    void hide();
    void onPromotionDataLoad(bool isSuccess);
    void onTextureLoad(bool isSuccess);
    void setState(Status s);

    // The game's entry points; each writes an error line and does nothing without an instance.
    static void showAds(bool placeHolder);
    static void addShowAdsToQueue();
    static void addCheckForceUpdateToQueue();
    static void showPrivacyWindow(bool isFirstScreen);
    static bool isInterstitialShowable();
    static void reportShowInterstitial();
    static bool IsEURegion();
    static Company getCompany();
    static const std::optional<nlohmann::json>& ExtraData() { return PromotionData::extraData; }
    static const std::optional<nlohmann::json>& ForceUpdate() { return PromotionData::forceUpdate; }

private:
    bool m_initialized = false;
};

class TextureLifeCycle : public pk::Component {
public:
    enum class Status : int32_t { INIT = 0, LOAD = 1, LOAD_ALL = 2 };
    CrossPromotion* crossPromotion = nullptr;
    Status state = Status::INIT;
    Listeners<Status> onStateChange;
    bool invokeFailAction = false;
    int restJob = 0;
    std::function<void(bool)> onAllTextureLoad;

    void load();
    // `generation` is the load a picture belongs to (generation() when it started): outcomes
    // of an earlier load are dropped.
    void onEachTextureLoad(bool isSuccess, int forGeneration);
    int generation() const { return m_generation; }

private:
    int m_generation = 0;
};

class CrossPromotionUIEventHandler : public pk::Component {
public:
    CrossPromotion* crossPromotion = nullptr;
    ClickTracker* clickTracker = nullptr;

    void awake() override;
    void onHide();
    void onImageTypeClick();
    void onSlideTypeClick();
};

}  // namespace publisher

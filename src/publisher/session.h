#pragma once
// The publisher session: the device identifier (once per installation), the install
// referrer (only in the run that obtained the identifier) and the access request whose
// promotion data drives the cross promotion.
//
// - Every session start opens a new generation; an access answer of an earlier generation is
//   dropped, so a late reply never reloads a promotion the game has moved past.
// - At most one identifier request is in flight: a session started while one runs waits for it.
// - A server identifier is kept only when it matches [A-Za-z0-9-]{1,64}; anything else is a
//   failure that stores nothing.
#include <string>
#include <string_view>

#include "platform/component.h"
#include "publisher/https_client.h"
#include "publisher/listeners.h"

namespace publisher {

class CrossPromotion;

class UUIDLoader : public HttpsClient {
public:
    static inline std::string uuid;
    static constexpr std::string_view PREF_UUID = "quendalUUID";
    static constexpr std::string_view VALUE_DEFAULT_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";
    static inline bool isTrackingEnabled = false;
    static inline std::string advertisingId;

    static bool isValidUUID(std::string_view text);
    static bool hasUUID();
    static std::string tryGetUUID();
    static void setUUID();
    void request(std::function<void(bool)> callback);

    void onGETResponseSuccess(const nlohmann::json& json) override;
};

class AccessDataLoader : public HttpsClient {
public:
    std::function<void(bool)> onReceiveAccess;
    void request(std::function<void(bool)> callback);
    void onGETResponseSuccess(const nlohmann::json& json) override;
    void onGETResponseFail() override;
};

class AndroidReferrerRequester : public HttpsClient {
public:
    std::function<void()> onMessageReceive;
    std::string message;
    void onNativeMessageReceive(const std::string& text);
    void request();
};

class SessionLifeCycle : public pk::Component {
public:
    enum class Status : int32_t { INIT = 0, UUID_SUCCESS = 1, UUID_FAIL = 2, ACCESS_SUCCESS = 3, ACCESS_FAIL = 4 };
    static inline pk::Handle<SessionLifeCycle> instance;

    CrossPromotion* crossPromotion = nullptr;
    UUIDLoader* uuidLoader = nullptr;
    AccessDataLoader* accessDataLoader = nullptr;
    AndroidReferrerRequester* referrerRequester = nullptr;
    Status state = Status::INIT;
    Listeners<Status> onStateChange;
    bool isGotUUID = false;
    bool isGotReferrer = false;

    void awake() override;
    void start() override;
    void on_destroy() override;

    static void initializeCrossPromotionSession();
    void onReceiveUUID(bool ok);
    void onReceiveAccess(bool ok);
    void onGetReferrer();
    void trySendReferrer();
    void onSendReferrer();
    void onSendAccess();
    int generation() const { return m_generation; }

private:
    void setState(Status s);
    void begin();
    int m_generation = 0;
    bool m_referrer_sent = false;
};

class TargetFrameControl : public pk::Component {
public:
    CrossPromotion* crossPromotion = nullptr;
    int gameTargetFrame = 60;
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    int m_listener = 0;
};

}  // namespace publisher

#pragma once
// A badge: a small icon advertising one of the publisher's games, picked from the badge pool
// (the server's, or the last one stored), with its icon from the file cache when possible.
#include <string_view>
#include <vector>

#include "publisher/caches.h"
#include "publisher/https_client.h"
#include "publisher/promotion_data.h"

namespace pk {
class Image;
}

namespace pk {
class Prefs;
}

namespace publisher {

class ClickTracker;
class ColorTween;

struct BadgePoolCacher {
    static constexpr std::string_view PREF_POOL_LENGTH = "quendalBadgePoolLength";
    static constexpr std::string_view PREF_BADGE_GAME_ID = "quendalBadgeGameId";
    static constexpr std::string_view PREF_BADGE_ICON_URL = "quendalBadgeIconUrl";
    static constexpr std::string_view PREF_BADGE_STORE_URL = "quendalBadgeStoreUrl";
    // The badge at index i lives under the three keys followed by i ("quendalBadgeGameId0").
    // The store is the badge's own runtime's: a save is never skipped for want of a global one.
    static void save(pk::Prefs& prefs);
    static std::vector<BadgeData> load(const pk::Prefs& prefs);
};

class Badge : public HttpsClient {
public:
    static constexpr int VALUE_MAX_LOAD_TEXTURE_RETRY = 20;
    bool refreshOnEnable = true;
    pk::Image* targetRenderer = nullptr;
    std::unique_ptr<ImageTool> imageTool;
    ColorTween* showTween = nullptr;
    ClickTracker* clickTracker = nullptr;
    BadgeData pickedBadge;
    bool isLocalCache = false;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
    void onClick();
    void onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap> image) override;

    bool waiting() const { return m_waiting; }

private:
    void pick_and_load();
    bool m_waiting = false;
    int m_frames = 0;
};

// Debug only (made with --debug): wipes the publisher's stored keys and the file cache. The
// game's own progress keys are never touched.
class Deleter : public pk::Component {
public:
    bool playerPref = false;
    bool imageCache = false;
    void awake() override;
    // Every key the publisher services store (the badge keys by prefix).
    static bool isPublisherKey(std::string_view key);
};

}  // namespace publisher

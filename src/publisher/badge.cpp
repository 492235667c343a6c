/*
 * Waits a limited number of frames for the badge pool, picks an entry at random and requests its
 * icon from the file cache or the network. The pool is the static PromotionData::badgePool, which
 * the cacher writes to the preferences and reads back when none has arrived. Enabling the badge
 * arms the wait, update() ends it, and the texture response shows the icon and may store the pool.
 * A separate debug component wipes the stored keys and cached pictures.
 */
#include "publisher/badge.h"

#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/cross_promotion.h"
#include "publisher/logger.h"
#include "publisher/trackers.h"
#include "publisher/util.h"
#include "publisher/views.h"

namespace publisher {

namespace {
std::string key(std::string_view base, size_t i) { return std::string(base) + std::to_string(i); }
}  // namespace

// ---------------------------------------------------------------- stored pool

void BadgePoolCacher::save(pk::Prefs& prefs) {
    pk::PrefsBatch batch(prefs);
    const auto& pool = PromotionData::badgePool;
    const size_t n = std::min(pool.size(), PromotionData::k_max_badges);
    // A shorter pool leaves the higher-numbered keys of a longer one behind, but load() stops at
    // this length and does not read them.
    prefs.set_int(PREF_POOL_LENGTH, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        prefs.set_int(key(PREF_BADGE_GAME_ID, i), pool[i].gameId);
        prefs.set_string(key(PREF_BADGE_ICON_URL, i), pool[i].iconUrl);
        prefs.set_string(key(PREF_BADGE_STORE_URL, i), pool[i].storeUrl);
    }
}

std::vector<BadgeData> BadgePoolCacher::load(const pk::Prefs& prefs) {
    std::vector<BadgeData> out;
    // A missing or negative length gives an empty pool, and one that is too large is cut to
    // k_max_badges.
    const int n = std::clamp(prefs.get_int(PREF_POOL_LENGTH, 0), 0, static_cast<int>(PromotionData::k_max_badges));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        out.push_back({prefs.get_int(key(PREF_BADGE_GAME_ID, at), 0), prefs.get_string(key(PREF_BADGE_ICON_URL, at), ""),
                       prefs.get_string(key(PREF_BADGE_STORE_URL, at), "")});
    }
    return out;
}

// ---------------------------------------------------------------- badge

void Badge::awake() {
    // A renderer or tween assigned before awake() is kept; only null ones are looked up on the
    // object.
    if (!targetRenderer) targetRenderer = object().get<pk::Image>();
    imageTool = std::make_unique<ImageTool>();
    if (!showTween) showTween = object().get<ColorTween>();
    clickTracker = &object().add<ClickTracker>();
    op("onClick", [this] { onClick(); });
}

void Badge::on_enable() {
    if (!refreshOnEnable) return;
    m_waiting = true;
    m_frames = 0;
}

void Badge::on_disable() {
    m_waiting = false;
    if (showTween) showTween->resetToBegining();
}

void Badge::update() {
    if (!m_waiting) return;
    ++m_frames;
    // With a limit of 20, frames 1 to 19 return while there is no pool, and frame 20 falls through
    // to the stored one.
    if (m_frames < VALUE_MAX_LOAD_TEXTURE_RETRY && PromotionData::isBadgePoolNull()) return;
    m_waiting = false;
    if (PromotionData::isBadgePoolNull()) PromotionData::badgePool = BadgePoolCacher::load(rt().prefs());
    // The stored pool can be empty too; the badge then switches itself off, since pick_and_load()
    // needs an entry to index.
    if (PromotionData::isBadgePoolNull()) {
        object().set_active(false);
        return;
    }
    pick_and_load();
}

void Badge::pick_and_load() {
    const auto& pool = PromotionData::badgePool;
    pickedBadge = pool[static_cast<size_t>(rt().random().range(0, static_cast<int>(pool.size())))];
    const std::string file = cache_name_for(pickedBadge.iconUrl) + std::string(ImageTool::EX_PNG);
    if (imageTool->isFileExist(file))
        sendCachedTextureRequest(pickedBadge.iconUrl, file,
                                 "Load badge cache texture from local is FAIL. Try to download via https : " + pickedBadge.iconUrl);
    else
        sendTextureRequest(pickedBadge.iconUrl, file);
}

void Badge::onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap> image) {
    if (targetRenderer) {
        targetRenderer->texture = std::move(image);
        targetRenderer->color = {1, 1, 1, 1};
    }
    if (showTween) showTween->play();
    // isLocalCache is set only further down, so the first icon answered from the cache still saves
    // the pool and later ones skip it.
    if (!isLocalCache) BadgePoolCacher::save(rt().prefs());
    if (onTextureResponse) onTextureResponse(true);
    if (answeredFromCache()) isLocalCache = true;
}

void Badge::onClick() {
    Util::goMarket(rt(), pickedBadge.storeUrl);
    clickTracker->trigger(PromotionType::BADGE, pickedBadge.gameId);
}

// ---------------------------------------------------------------- debug wipe

bool Deleter::isPublisherKey(std::string_view k) {
    // The prefix covers numbered keys such as "quendalBadgeGameId7". A new publisher key without
    // that prefix must be added here, or the wipe leaves it behind.
    return k == "quendalUUID" || k == CrossPromotion::PREF_AGREEMENT || k == CrossPromotion::PREF_AGREED ||
           k == "PrivacyPolicyVersion" ||
           k == Interstitial::PREF_LAST_INTERVAL_FROM_SERVER || k.starts_with("quendalBadge");
}

void Deleter::awake() {
    if (playerPref) {
        auto& prefs = rt().prefs();
        pk::PrefsBatch batch(prefs);
        for (const auto& [k, v] : prefs.all())
            if (isPublisherKey(k)) prefs.delete_key(k);
    }
    if (imageCache) ImageTool::deleteAllCache();
}

}  // namespace publisher

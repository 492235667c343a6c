// Screens that show the publisher windows without a server: the promotion pictures are put in
// the picture cache first (so the windows load them the way a later run does), the privacy
// windows run offline inside the European region.
#include <cmath>

#include "demo/publisher_demo.h"
#include "platform/files.h"
#include "platform/https.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/badge.h"
#include "publisher/caches.h"
#include "publisher/cross_promotion.h"
#include "publisher/privacy.h"
#include "publisher/session.h"
#include "scenes/publisher_scene.h"
#include "scenes/widgets.h"

namespace scenes {

using namespace publisher;

namespace {

constexpr int k_demo_screen = 40;
// Only a name for the cached pictures: no server is set, so nothing is ever fetched from it.
constexpr const char* k_demo_host = "https://promo.invalid";

// A promotion card: a two-colour sky, hills and a sun, so the screenshot shows a picture.
pk::Bitmap demo_picture(int w, int h, int variant) {
    pk::Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const float hues[3][6] = {{0.25f, 0.45f, 0.9f, 0.95f, 0.6f, 0.4f},
                              {0.5f, 0.2f, 0.55f, 1.0f, 0.55f, 0.3f},
                              {0.1f, 0.5f, 0.45f, 0.9f, 0.85f, 0.5f}};
    const float* c = hues[variant % 3];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float t = static_cast<float>(y) / static_cast<float>(h);
            float r = c[0] + (c[3] - c[0]) * t, g = c[1] + (c[4] - c[1]) * t, bl = c[2] + (c[5] - c[2]) * t;
            const float fx = static_cast<float>(x) / static_cast<float>(w);
            const float hill = 0.72f - 0.12f * std::sin(fx * 6.2831853f * 1.5f + static_cast<float>(variant));
            if (t > hill) {
                r = 0.18f + 0.1f * variant;
                g = 0.45f;
                bl = 0.25f;
            }
            const float dx = fx - 0.72f, dy = t - 0.3f;
            if (dx * dx * 2.2f + dy * dy < 0.012f) {
                r = 1.0f;
                g = 0.86f;
                bl = 0.35f;
            }
            const bool frame = x < 10 || y < 10 || x >= w - 10 || y >= h - 10;
            uint8_t* p = &b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(frame ? 255 : std::min(1.f, r) * 255);
            p[1] = static_cast<uint8_t>(frame ? 255 : std::min(1.f, g) * 255);
            p[2] = static_cast<uint8_t>(frame ? 255 : std::min(1.f, bl) * 255);
            p[3] = 255;
        }
    }
    return b;
}

void cache_picture(const std::string& url, int w, int h, int variant) {
    ImageTool().saveTexture(cache_name_for(url), demo_picture(w, h, variant));
}

enum class Demo { image, slide, badge, privacy, wait, instructions };

struct DemoEntry {
    std::string_view name;
    Demo demo;
};
constexpr DemoEntry k_entries[] = {
    {"publisher-image", Demo::image},         {"publisher-slide", Demo::slide},
    {"publisher-badge", Demo::badge},         {"privacy", Demo::privacy},
    {"privacy-wait", Demo::wait},             {"privacy-instructions", Demo::instructions},
};

// Plays the chosen window's story on its first frame.
class PublisherDemo : public pk::Component {
public:
    Demo demo = Demo::image;
    void awake() override {
        op("Begin", [this] { begin(); });
        op("Next", [this] { next(); });
    }
    // A moment after the screen is up, as a real session answers later than the first frame.
    void start() override { invoke("Begin", 0.2f); }
    // The cached pictures are decoded off the frame; a staged screen waits for them, so its
    // screenshot after N frames shows them however fast the frames ran.
    void update() override { rt().https().finish_cached(2.0); }

private:
    void begin() {
        auto* cp = CrossPromotion::instance.get();
        auto* session = SessionLifeCycle::instance.get();
        if (!cp || !session) return;
        switch (demo) {
            case Demo::image:
            case Demo::slide: promotion(*cp, *session, demo == Demo::slide); break;
            case Demo::badge: break;
            case Demo::privacy:
            case Demo::wait:
            case Demo::instructions: privacy(*cp); break;
        }
    }

    void promotion(CrossPromotion& cp, SessionLifeCycle& session, bool slide) {
        session.onStateChange(SessionLifeCycle::Status::INIT);  // the session start builds the windows
        auto& data = PromotionData::crossPromotionData;
        data = {};
        data.gameId = 20000002;
        data.type = slide ? PromotionType::SLIDE : PromotionType::IMAGE;
        data.storeUrl = "https://store.example/app2";
        data.rId = 77;
        for (int i = 0; i < (slide ? 3 : 1); ++i) {
            const std::string url = std::string(k_demo_host) + "/img/demo_" + std::to_string(i) + ".png";
            cache_picture(url, 900, 600, i);
            data.resourceUrl.push_back(url);
        }
        CrossPromotion::addShowAdsToQueue();
        cp.onPromotionDataLoad(true);
    }
    void privacy(CrossPromotion&) {
        CrossPromotion::showPrivacyWindow(false);
        if (demo == Demo::privacy) return;
        invoke("Next", 0.6f);
    }
    void next() {
        auto* window = rt().find("PrivacyPopup");
        auto* popup = window ? window->get<PrivacyPopup>() : nullptr;
        if (!popup) return;
        if (demo == Demo::wait) popup->showWaitWindow();
        else popup->hideWindowWithAgreement();  // tracking is off: the switch-on instructions
    }
};

void build_demo(pk::Runtime& rt, Demo demo) {
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    make_image(rt, canvas, "Background", "bg_menu", {0, 0}, {pk::k_canvas_width, pk::k_canvas_height});
    make_text(rt, canvas, "Title", "Pipkeep", {0, 520}, 150, {1000, 220});
    if (demo == Demo::badge) {
        PromotionData::badgePool = {{20000011, std::string(k_demo_host) + "/img/badge_1.png", "https://store.example/app11"}};
        cache_picture(PromotionData::badgePool[0].iconUrl, 160, 160, 2);
        make_text(rt, canvas, "BadgeLabel", "More games", {0, 40}, 40, {400, 60});
        make_badge(rt, canvas, {0, 160});
    }
    build_publisher_services(rt);
    canvas.add<PublisherDemo>().demo = demo;
}

}  // namespace

std::vector<std::string_view> publisher_demo_names() {
    std::vector<std::string_view> names;
    for (const auto& e : k_entries) names.push_back(e.name);
    return names;
}

int prepare_publisher_demo(pk::Runtime& rt, std::string_view name) {
    const DemoEntry* entry = nullptr;
    for (const auto& e : k_entries)
        if (e.name == name) entry = &e;
    if (!entry) return -1;
    if (!rt.files()) pk::log_line("publisher demo: without --data-dir the pictures cannot be cached and stay blank");
    if (!Config::didCrossPromotionIDSet()) Config::GAME_ID = 12345678;
    if (entry->demo == Demo::privacy || entry->demo == Demo::wait || entry->demo == Demo::instructions) {
        rt.device().region = "DE";
        rt.device().tracking_allowed = false;
    }
    const Demo demo = entry->demo;
    rt.register_screen(k_demo_screen, [demo](pk::Runtime& r) { build_demo(r, demo); });
    return k_demo_screen;
}

}  // namespace scenes

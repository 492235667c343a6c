// The browser page: the game on the web backend.
// - A player's page boots the start-up screen with a seed from the clock.
// - A test driver's page (index.html?drive) waits for pipkeep.start(script): the script's seed,
//   clock and start, frames of exactly 1/60 s stepped by the driver, and each input step handed
//   to the driver, which gives it to the page as real pointer, touch and key events; so the
//   same script ends in the same state and the same save as the headless player.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "art/atlas_cache.h"
#include "audio/clip_synthesis.h"
#include "audio/sound_managers.h"
#include "data/prefs_json.h"
#include "demo/gallery_screen.h"
#include "platform/ad_network_sim.h"
#include "platform/files.h"
#include "platform/glyph_atlas.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/web/prefs_web.h"
#include "platform/web/web_app.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_page.h"
#include "scenes/startup_screen.h"

namespace {

constexpr const char* k_store_key = "pipkeep.prefs";
constexpr float k_frame = 1.f / 60.f;

// Test only (the purchase-kill test): the next batch of writes hangs the page after its first
// write, so a driver can kill the tab in the middle of it.
class HangInBatch final : public pk::Prefs {
public:
    explicit HangInBatch(std::unique_ptr<pk::Prefs> inner) : m_inner(std::move(inner)) {}
    bool armed = false;

    int get_int(std::string_view k, int f) const override { return m_inner->get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m_inner->get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m_inner->get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m_inner->get_string(k, f); }
    void set_int(std::string_view k, int v) override { m_inner->set_int(k, v); wrote(); }
    void set_float(std::string_view k, float v) override { m_inner->set_float(k, v); wrote(); }
    void set_bool(std::string_view k, bool v) override { m_inner->set_bool(k, v); wrote(); }
    void set_string(std::string_view k, std::string_view v) override { m_inner->set_string(k, v); wrote(); }
    bool has_key(std::string_view k) const override { return m_inner->has_key(k); }
    void delete_key(std::string_view k) override { m_inner->delete_key(k); wrote(); }
    void delete_all() override { m_inner->delete_all(); }
    std::map<std::string, pk::PrefValue> all() const override { return m_inner->all(); }
    void begin_batch() override { ++m_depth; m_inner->begin_batch(); }
    void commit_batch() override { --m_depth; m_inner->commit_batch(); }

private:
    void wrote() {
        if (!armed || m_depth == 0) return;
        pk::web::hang_page();
    }
    std::unique_ptr<pk::Prefs> m_inner;
    int m_depth = 0;
};

struct Game {
    pk::TextureAtlas atlas;
    pk::GlyphAtlas glyphs;
    std::unique_ptr<pk::web::Page> page;
    std::unique_ptr<pk::Runtime> rt;
    pk::web::WebAudio* sound = nullptr;
    HangInBatch* prefs = nullptr;
    pk::Script script;
    std::unique_ptr<pk::ScriptPlayer> player;
    bool sounds_started = false;
    int clips_delivered = 0;  // the clip count when every clip last had its samples
    std::string reply;  // the last text handed to the page's script
};

Game& game() {
    static Game g;
    return g;
}

void make_runtime(uint64_t seed) {
    Game& g = game();
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(seed);
    std::string message;
    auto prefs = std::make_unique<HangInBatch>(pk::web::open_browser_prefs(k_store_key, message));
    g.prefs = prefs.get();
    services.prefs = std::move(prefs);
    services.files = std::make_unique<pk::Files>("/data");  // the cache lives as long as the page
    auto sound = std::make_unique<pk::web::WebAudio>();
    g.sound = sound.get();
    services.audio = std::move(sound);
    services.ads = std::make_unique<pk::SimulatedAdNetwork>();
    g.rt = std::make_unique<pk::Runtime>(std::move(services));
    g.rt->device().windowed = true;
    g.rt->device().browser = [](const std::string& url) {
        // Only web addresses, in a new tab.
        if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
            pk::web::open_in_new_tab(url);
        else
            pk::log_line("not opened (not a web address): " + url);
    };
    scenes::register_screens(*g.rt);
    scenes::register_gallery(*g.rt, g.atlas.names);
    g.page->attach(g.rt.get());
}

// Sounds are made after the first frame is shown. Clips registered later (a screen's sound
// managers may come a few frames after the first) are filled in as they appear.
void after_frame() {
    Game& g = game();
    if (!g.rt) return;
    if (!g.sounds_started) {
        g.sounds_started = true;
        start_clip_synthesis();
        return;
    }
    const int clips = g.rt->audio().clip_count();
    if (clips != g.clips_delivered && deliver_sound_clips(g.rt->audio(), true)) g.clips_delivered = clips;
    g.sound->upload_new();
}

bool load(const char* path, std::vector<uint8_t>& bytes) {
    auto read = pk::read_file(path, 64u << 20);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

std::string point_json(pk::Vec2 canvas) {
    const pk::Vec2 p = game().page->page_point(canvas);
    char text[96];
    std::snprintf(text, sizeof text, "[%.3f,%.3f]", double(p.x), double(p.y));
    return text;
}

// The next step for the driver, as one JSON object.
std::string next_step() {
    Game& g = game();
    using nlohmann::json;
    for (;;) {
        std::ostringstream out;
        std::string message;
        int code = pk::k_play_ok;
        const pk::Step* s = nullptr;
        const auto next = g.player->advance(out, message, code, s);
        if (!out.str().empty()) std::fputs(out.str().c_str(), stdout);
        if (next == pk::ScriptPlayer::Next::Failed) return json{{"do", "fail"}, {"code", code}, {"message", message}}.dump();
        if (next == pk::ScriptPlayer::Next::End) return json{{"do", "end"}, {"ending", app::ending(*g.rt)}}.dump();
        json step = {{"line", s->line}};
        switch (s->kind) {
            case pk::StepKind::Press: {
                pk::Vec2 at;
                if (!pk::press_point_of(*g.rt, s->name, at)) {
                    std::string names;
                    for (const auto& n : pk::pressable_buttons(*g.rt)) names += (names.empty() ? "" : ", ") + n;
                    return json{{"do", "fail"}, {"code", pk::k_play_not_pressable},
                                {"message", "line " + std::to_string(s->line) + ": no button named " + s->name +
                                                " is visible and pressable (pressable now: " + (names.empty() ? "none" : names) + ")"}}
                        .dump();
                }
                step["do"] = "tap";
                step["at"] = json::parse(point_json(at));
                return step.dump();
            }
            case pk::StepKind::Tap: case pk::StepKind::Down: case pk::StepKind::Move: case pk::StepKind::Up:
                step["do"] = s->kind == pk::StepKind::Tap ? "tap" : s->kind == pk::StepKind::Down ? "down" : s->kind == pk::StepKind::Move ? "move" : "up";
                step["at"] = json::parse(point_json(s->from));
                return step.dump();
            case pk::StepKind::Drag: {
                // The moves the headless player makes, one a frame, then the release at the end.
                const int frames = std::max(1, int(std::lround(s->seconds / double(k_frame))));
                json moves = json::array();
                for (int i = 1; i <= frames; ++i) moves.push_back(json::parse(point_json(s->from + (s->to - s->from) * (float(i) / float(frames)))));
                step["do"] = "drag";
                step["at"] = json::parse(point_json(s->from));
                step["moves"] = moves;
                step["end"] = json::parse(point_json(s->to));
                return step.dump();
            }
            case pk::StepKind::Back: step["do"] = "back"; return step.dump();
            case pk::StepKind::Screenshot: step["do"] = "screenshot"; step["name"] = s->name; return step.dump();
            case pk::StepKind::Background: g.rt->input().background(); continue;  // no real event makes a page hidden on cue
            case pk::StepKind::Foreground: g.rt->input().push({pk::InputKind::Foreground, {}}); continue;
            default: continue;
        }
    }
}

}  // namespace

extern "C" {

// The driver's calls (index.html?drive): see pipkeep_page.js.
PK_WEB_EXPORT const char* pk_web_start(const char* script_text) {
    Game& g = game();
    try {
    std::string error;
    if (!pk::parse_script(script_text, g.script, error)) return (g.reply = "error: " + error).c_str();
    make_runtime(g.script.seed ? *g.script.seed : 1);
    g.page->driven = true;
    g.player = std::make_unique<pk::ScriptPlayer>(*g.rt, g.script);
    g.player->prepare();
    if (!app::boot_first_screen(*g.rt, {g.script.screen, g.script.battle, g.script.hard})) return (g.reply = "error: unknown screen").c_str();
    } catch (const std::exception& e) {
        return (g.reply = std::string("error: ") + e.what()).c_str();
    }
    return (g.reply = "ok").c_str();
}
// A driven page's sounds are filled in as its steps run too: its frames come from the driver,
// however few the browser's own frames are meanwhile.
PK_WEB_EXPORT const char* pk_web_next() {
    try {
        game().reply = next_step();
        after_frame();
    } catch (const std::exception& e) {
        game().reply = nlohmann::json{{"do", "fail"}, {"code", 70}, {"message", std::string("stopped by an unexpected error: ") + e.what()}}.dump();
    }
    return game().reply.c_str();
}
PK_WEB_EXPORT void pk_web_step(int frames) {
    game().page->step(frames);
    after_frame();
}
// The driver lets the page run on the browser's frames again (the frame-rate test).
PK_WEB_EXPORT void pk_web_run_free() { game().page->driven = false; }
PK_WEB_EXPORT const char* pk_web_frame_stats() {
    Game& g = game();
    g.reply = nlohmann::json{{"frames", g.page->frames_run()}, {"ms", g.page->frame_ms()}, {"objects", g.rt ? g.rt->object_count() : 0}}.dump();
    return g.reply.c_str();
}
PK_WEB_EXPORT int pk_web_events() { return game().page->input_events(); }
PK_WEB_EXPORT int pk_web_screen() { return game().rt ? game().rt->current_screen() : -1; }
PK_WEB_EXPORT void pk_web_back() { game().page->back(); }
PK_WEB_EXPORT void pk_web_hang_in_next_batch() { if (game().prefs) game().prefs->armed = true; }
// The save as `pipkeep save --dump` prints it.
PK_WEB_EXPORT const char* pk_web_save_json() {
    Game& g = game();
    std::vector<std::string> left_out;
    g.reply = g.rt ? pk::dump_json(g.rt->prefs().all(), left_out) : "{}";
    for (const auto& line : left_out) pk::log_line("not in the save: " + line);
    return g.reply.c_str();
}
// The settings page is the one in view (the page offers the save download then).
PK_WEB_EXPORT int pk_web_settings_shown() {
    const pk::Object* content = game().rt ? game().rt->find("Setting_Content") : nullptr;
    return content && content->active_in_hierarchy() && std::abs(content->world_position().x) < 2.f;
}
PK_WEB_EXPORT const char* pk_web_ending() { return (game().reply = game().rt ? app::ending(*game().rt) : "").c_str(); }

}  // extern "C"

int main() {
    Game& g = game();
    // The atlas shipped beside the tables; one thread would take seconds to paint it.
    if (auto atlas = pk::art::load_shipped_atlas()) g.atlas = std::move(*atlas);
    else pk::log_line("the sprite atlas is missing, damaged or of other art: nothing to draw with");
    std::vector<uint8_t> bytes;
    if (load((pk::asset_dir() / "glyphs.raw").c_str(), bytes))
        if (auto glyphs = pk::decode_glyph_atlas(bytes)) g.glyphs = std::move(*glyphs);
    if (g.glyphs.width == 0) pk::log_line("the glyph atlas is missing or damaged: no text");
    g.page = std::make_unique<pk::web::Page>(g.atlas, g.glyphs);
    std::string error;
    if (!g.page->open(error)) {
        pk::log_line("cannot draw: " + error);
        pk::web::page_failed(error);
        return 1;
    }
    g.page->frame_shown = after_frame;
    if (!pk::web::page_driven()) {
        make_runtime(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        app::boot_first_screen(*g.rt, {});
    }
    g.page->start();
    pk::web::page_ready();
    return 0;
}

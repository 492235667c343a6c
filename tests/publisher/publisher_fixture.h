#pragma once
// One run of the game's publisher services against the stand-in server: a runtime with a
// store and a data folder that outlive it (so a second run is a "later run"), the services
// built by the real scene builder and started the way the hub starts them.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "publisher/config.h"
#include "publisher/cross_promotion.h"
#include "publisher/run_state.h"
#include "publisher/session.h"
#include "scenes/publisher_scene.h"
#include "support/stub_env.h"

namespace pk_test {

// A store that forwards to the installation's, so it outlives each run's runtime.
class ForwardPrefs : public pk::Prefs {
public:
    explicit ForwardPrefs(pk::Prefs& p) : m(p) {}
    int get_int(std::string_view k, int f) const override { return m.get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m.get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m.get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m.get_string(k, f); }
    void set_int(std::string_view k, int v) override { m.set_int(k, v); }
    void set_float(std::string_view k, float v) override { m.set_float(k, v); }
    void set_bool(std::string_view k, bool v) override { m.set_bool(k, v); }
    void set_string(std::string_view k, std::string_view v) override { m.set_string(k, v); }
    bool has_key(std::string_view k) const override { return m.has_key(k); }
    void delete_key(std::string_view k) override { m.delete_key(k); }
    void delete_all() override { m.delete_all(); }
    std::map<std::string, pk::PrefValue> all() const override { return m.all(); }

private:
    pk::Prefs& m;
};

// The folder and store of one installation, kept across runs.
struct Install {
    std::filesystem::path dir;
    std::unique_ptr<pk::Prefs> prefs = pk::make_memory_prefs();
    Install() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipkeep-pub-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~Install() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Every file under the folder, relative to it.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), dir).string());
        return out;
    }
};

class GameRun {
public:
    struct Options {
        std::string region = "KR";
        std::string referrer;
        bool tracking = true;
        long total_timeout_ms = 2000;
        int game_id = 12345678;
        bool start_chain = true;
        int frame_rate = 60;  // the game's target frame rate before the services start
    };

    GameRun(Install& install, const std::string& host, const std::string& ca, Options o) : m_install(install) {
        publisher::reset_run_state();
        publisher::QuendalHttpConfig::HOST = host;
        publisher::Config::GAME_ID = o.game_id;
        pk::Services services;
        services.prefs = std::make_unique<ForwardPrefs>(*install.prefs);
        services.files = std::make_unique<pk::Files>(install.dir);
        rt = std::make_unique<pk::Runtime>(std::move(services));
        pk::HttpsSettings settings;
        settings.ca_file = ca;
        settings.connect_timeout_ms = 1500;
        settings.total_timeout_ms = o.total_timeout_ms;
        rt->https().set_settings(settings);
        rt->device().region = o.region;
        rt->device().target_frame_rate = o.frame_rate;
        rt->device().install_referrer = o.referrer;
        rt->device().tracking_allowed = o.tracking;
        rt->device().advertising_id = "38400000-8cf0-11bd-b23e-10b96e40000d";
        rt->register_screen(1, [](pk::Runtime& r) { scenes::build_publisher_services(r); });
        rt->boot(1);
        rt->tick(1.f / 60.f);  // first frame: the services start
        if (o.start_chain) scenes::start_publisher_chain();
    }
    ~GameRun() {
        rt.reset();
        publisher::reset_run_state();
        publisher::QuendalHttpConfig::HOST.clear();
        publisher::Config::GAME_ID = -1;
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    publisher::CrossPromotion* cross() const { return publisher::CrossPromotion::instance.get(); }
    publisher::SessionLifeCycle* session() const { return publisher::SessionLifeCycle::instance.get(); }
    pk::Prefs& prefs() { return rt->prefs(); }

    // Frames until the chain has settled: the promotion shown or given up, or the session failed.
    bool settle(double seconds = 8) {
        using CS = publisher::CrossPromotion::Status;
        using SS = publisher::SessionLifeCycle::Status;
        return pump(*rt, [&] {
            auto* s = session();
            auto* c = cross();
            if (!s || !c) return true;
            if (s->state == SS::UUID_FAIL) return true;
            return rt->https().in_flight() == 0 && (c->state == CS::SHOW || c->state == CS::HIDE || c->state == CS::LOAD_FAIL || c->state == CS::LOAD_SUCCESS ||
                                                    (s->state == SS::ACCESS_SUCCESS && c->state == CS::INIT));
        }, seconds);
    }

    std::unique_ptr<pk::Runtime> rt;

private:
    Install& m_install;
};

}  // namespace pk_test

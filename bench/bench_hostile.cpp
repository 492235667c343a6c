// Hostile publisher content against the real game, headless: the stand-in server answers the
// promotion with a 2048 x 2048 noise picture, ten slides of it, or a 4 MiB body of empty
// objects, while the main screen or a battle runs. Per run: the largest frame (the wall time of
// one tick) and how far resident memory grew past where it stood after the first frame.
//
// - Every run is a forked child, and the stand-in another, so the game's memory is its own.
// - A picture runs twice in one data folder and at one address (the cache names a picture by
//   its whole URL): downloaded first, then from the file cache.
// - Frames are paced to 60 Hz of real time, so the network and the picture worker run beside
//   them as in the game. Nothing is drawn: the drawer's texture upload is not part of this.
// - A run ends once the network has been idle for a second after the promotion was asked for
//   (at most 20 s). Lines starting "figure" are read by bench/run.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "data/data_manager.h"
#include "data/screen_index.h"
#include "platform/files.h"
#include "platform/https.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "publisher/config.h"
#include "publisher/cross_promotion.h"
#include "scenes/startup_screen.h"
#include "stub_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float k_frame = 1.f / 60.f;
constexpr double k_max_frame_goal_ms = 50;
constexpr double k_growth_goal_mb = 64;
constexpr int k_idle_frames = 60;
constexpr double k_run_cap_s = 20;

struct Body {
    const char* name;  // in the figure names
    const char* mode;  // the stand-in's access mode
    bool picture;      // run a second time, from the cache
};

constexpr Body k_bodies[] = {
    {"picture", "noise", true},
    {"slides", "noise-slides", true},
    {"braces", "braces-4mib", false},
};

struct Certs {
    fs::path dir;
    std::string ca, cert, key;
};

// A loopback port free right now, for both runs of one data folder.
int free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

double resident_mb() {
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(f, "%ld %ld", &size, &pages) != 2) pages = 0;
        std::fclose(f);
    }
    return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void figure(const std::string& name, double value, const char* unit, const std::string& goal) {
    std::printf("figure %s %.1f %s %s\n", name.c_str(), value, unit, goal.c_str());
}

// The stand-in in a process of its own. It serves until stop(), then prints what it was asked.
class StandIn {
public:
    bool start(const Certs& certs, int port, const char* mode) {
        int ready[2], quit[2];
        if (pipe(ready) != 0 || pipe(quit) != 0) return false;
        std::fflush(stdout);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(quit[1]);
            stub::StubServer server(certs.cert, certs.key);
            const char ok = server.start(port) ? 1 : 0;
            if (ok) server.set_mode("access", mode);
            (void)!write(ready[1], &ok, 1);
            char byte;
            (void)!read(quit[0], &byte, 1);  // until the pipe closes
            std::string requests;
            for (const auto& line : server.log()) requests += " " + line.substr(line.find(' ') + 1);
            std::printf("  requests:%s\n", requests.c_str());
            std::fflush(stdout);
            _exit(0);
        }
        close(ready[1]);
        close(quit[0]);
        m_quit = quit[1];
        char ok = 0;
        const bool answered = m_pid > 0 && read(ready[0], &ok, 1) == 1;
        close(ready[0]);
        return answered && ok;
    }
    void stop() {
        if (m_quit >= 0) close(m_quit);
        m_quit = -1;
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    ~StandIn() { stop(); }

private:
    pid_t m_pid = -1;
    int m_quit = -1;
};

// One run of the game against the stand-in at `port` (in a child process).
int run(const Body& body, bool battle, const char* pass, const fs::path& data, int port, const Certs& certs) {
    const std::string prefix = std::string("hostile.") + body.name + "." + (battle ? "battle" : "main") + "." + pass;
    pk::Services services;
    services.prefs = pk::open_sqlite_prefs(data / "prefs.sqlite3").prefs;
    services.files = std::make_unique<pk::Files>(data);
    pk::Runtime rt(std::move(services));
    publisher::QuendalHttpConfig::HOST = "https://127.0.0.1:" + std::to_string(port);
    publisher::Config::GAME_ID = 12345678;
    pk::HttpsSettings settings = rt.https().settings();
    settings.ca_file = certs.ca;
    rt.https().set_settings(settings);
    rt.device().region = "KR";  // outside the privacy window's region: the chain starts at once
    scenes::register_screens(rt);

    // As the game starts: the main screen (whose hub asks for the promotion), or straight into
    // a battle of world 1 from there.
    rt.boot(scenes::k_main_screen);
    rt.tick(k_frame);
    if (battle) {
        Data_Manager::_Inst->SelectWorld = 1;
        Data_Manager::_Inst->Tutorial_Use = true;
        rt.load_screen(world_screen(1));
        rt.tick(k_frame);
    }
    const double base_mb = resident_mb();
    double peak_mb = base_mb, worst_ms = 0;
    int frames = 0, idle = 0;
    const auto start = Clock::now();
    auto next = start;
    while (idle < k_idle_frames && std::chrono::duration<double>(Clock::now() - start).count() < k_run_cap_s) {
        const auto t0 = Clock::now();
        rt.tick(k_frame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        worst_ms = std::max(worst_ms, ms);
        peak_mb = std::max(peak_mb, resident_mb());
        ++frames;
        idle = rt.https().sent() > 0 && rt.https().in_flight() == 0 ? idle + 1 : 0;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    const auto* cp = publisher::CrossPromotion::instance.get();
    const auto* picture = rt.find("Picture");
    std::printf("%s: %d frames, screen %d, promotion state %d, picture %s\n", prefix.c_str(), frames, rt.current_screen(),
                cp ? int(cp->state) : -1, picture && picture->get<pk::Image>()->texture ? "shown" : "none");
    figure(prefix + ".max_frame", worst_ms, "ms", "<=" + std::to_string(int(k_max_frame_goal_ms)));
    figure(prefix + ".rss_growth", peak_mb - base_mb, "MB", "<=" + std::to_string(int(k_growth_goal_mb)));
    return idle >= k_idle_frames ? 0 : 1;
}

int in_child(const Body& body, bool battle, const char* pass, const fs::path& data, int port, const Certs& certs) {
    StandIn stand_in;
    if (!stand_in.start(certs, port, body.mode)) {
        std::printf("bench_hostile: the stand-in could not start on port %d\n", port);
        return 1;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int code = run(body, battle, pass, data, port, certs);
        std::fflush(stdout);
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

fs::path temp_folder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

}  // namespace

int main() {
    Certs certs;
    certs.dir = temp_folder("pipkeep-hostile-certs");
    if (certs.dir.empty() || !stub::make_certificates(certs.dir.string(), "Pipkeep bench")) {
        std::printf("bench_hostile: no certificates (openssl?)\n");
        return 1;
    }
    certs.ca = (certs.dir / "ca.pem").string();
    certs.cert = (certs.dir / "server.pem").string();
    certs.key = (certs.dir / "server.key").string();
    int failures = 0;
    for (const Body& body : k_bodies)
        for (bool battle : {false, true}) {
            const fs::path data = temp_folder("pipkeep-hostile");
            const int port = free_port();
            failures += in_child(body, battle, body.picture ? "download" : "refused", data, port, certs) != 0;
            if (body.picture) failures += in_child(body, battle, "cached", data, port, certs) != 0;
            std::error_code ec;
            fs::remove_all(data, ec);
        }
    std::error_code ec;
    fs::remove_all(certs.dir, ec);
    if (failures) std::printf("bench_hostile: %d run(s) did not settle\n", failures);
    return failures ? 1 : 0;
}

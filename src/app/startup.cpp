#include "app/startup.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "art/atlas_cache.h"
#include "audio/clip_synthesis.h"
#include "data/table_preload.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scenes/startup_screen.h"

namespace app {

StartupJobs::StartupJobs(const std::filesystem::path& data_dir) {
    start_clip_synthesis();
    pk::tables::preload_table_texts(pk::asset_dir() / "tables");
    auto atlas = [data_dir] {
        pk::Files files(data_dir);
        return pk::art::load_or_build_atlas(&files);
    };
    try {
        m_atlas = std::async(std::launch::async, atlas);
    } catch (const std::system_error&) {
        m_atlas = std::async(std::launch::deferred, atlas);
    }
}

pk::art::Atlas StartupJobs::take_atlas() { return m_atlas.get(); }

double seconds_since_process_start() {
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot, which is what
    // CLOCK_BOOTTIME counts.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::strtod(field.c_str(), nullptr) / double(sysconf(_SC_CLK_TCK));
    return std::max(0.0, double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started);
}

FrameTrace::FrameTrace()
    : m_startup(std::getenv("PIPKEEP_TRACE_STARTUP") != nullptr), m_stats(std::getenv("PIPKEEP_FRAME_STATS") != nullptr) {
    if (m_stats) m_shown.reserve(1 << 16);
}

void FrameTrace::frame_shown(const pk::Runtime& rt) {
    if (!m_startup && !m_stats) return;
    const double now = seconds_since_process_start();
    if (m_startup && m_first) std::printf("startup first-frame %.1f\n", now * 1000);
    if (m_startup && !m_main && rt.current_screen() == scenes::k_main_screen) {
        m_main = true;
        std::printf("startup main-screen %.1f\n", now * 1000);
    }
    if (m_startup) std::fflush(stdout);
    m_first = false;
    if (m_stats) m_shown.push_back(now);
}

FrameTrace::~FrameTrace() {
    // The first second is start-up: the rate is that of the frames after it.
    if (!m_stats || m_shown.size() < 3) return;
    const double from = m_shown.front() + 1.0;
    std::vector<double> gaps;
    size_t first = 0;
    while (first < m_shown.size() && m_shown[first] < from) ++first;
    for (size_t i = first + 1; i < m_shown.size(); ++i) gaps.push_back((m_shown[i] - m_shown[i - 1]) * 1000);
    if (gaps.size() < 2) return;
    const double span = m_shown.back() - m_shown[first];
    std::sort(gaps.begin(), gaps.end());
    std::printf("frames %zu fps %.2f interval p1 %.2f p50 %.2f p99 %.2f max %.2f ms\n", gaps.size(), double(gaps.size()) / span,
                gaps[gaps.size() / 100], gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back());
    std::fflush(stdout);
}

}  // namespace app

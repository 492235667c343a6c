/*
 * Moves slow start-up work off the path to the first frame, and measures that path. A worker
 * thread obtains the sprite atlas while the caller opens its window, and a future hands the result
 * over. Sound waits until a frame has been shown, then clips are delivered frame by frame until
 * they are settled. The frame trace is driven by the same per-frame calls and prints its
 * statistics when destroyed.
 */
#include "app/startup.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "art/atlas_cache.h"
#include "audio/clip_synthesis.h"
#include "audio/sound_managers.h"
#include "data/table_preload.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/startup_trace.h"
#include "scenes/startup_screen.h"

namespace app {

StartupJobs::StartupJobs(const std::filesystem::path& data_dir) {
    pk::tables::preload_table_texts(pk::asset_dir() / "tables");
    std::promise<pk::art::Atlas> promise;
    m_atlas = promise.get_future();
    // The folder is captured by value because the thread outlives the constructor's reference
    // parameter.
    auto work = [data_dir](std::promise<pk::art::Atlas> atlas) {
        pk::Files files(data_dir);
        std::vector<uint8_t> encoded;
        try {
            if (auto shipped = pk::art::load_shipped_atlas()) {
                atlas.set_value(std::move(*shipped));
                return;
            }
            if (auto cached = pk::art::load_cached_atlas(files)) {
                atlas.set_value(std::move(*cached));
                return;
            }
            pk::art::Atlas painted = pk::art::build_atlas();
            // Encoding must come before the move below, which gives the pixels away; the bytes
            // live outside the try block so they can be stored after the hand-over.
            encoded = pk::art::encode_atlas(painted, pk::art::executable_build_id());
            atlas.set_value(std::move(painted));
        } catch (...) {
            // A failure here is rethrown in whichever thread calls take_atlas.
            atlas.set_exception(std::current_exception());
            return;
        }
        pk::art::store_atlas_cache(files, encoded);  // the window is not kept waiting for the disk
    };
    try {
        m_atlas_worker = std::thread(work, std::move(promise));
    } catch (const std::system_error&) {
        // No thread to be had: the atlas is read or painted when the first frame asks for it.
        m_atlas = std::async(std::launch::deferred, [data_dir] {
            pk::Files files(data_dir);
            return pk::art::load_or_build_atlas(&files);
        });
    }
}

StartupJobs::~StartupJobs() {
    // Destroying a joinable thread would terminate the program, so this waits, even for an
    // unfinished cache write.
    if (m_atlas_worker.joinable()) m_atlas_worker.join();
}

// Blocks until the atlas is ready. Call it once: get() leaves the future without a result.
pk::art::Atlas StartupJobs::take_atlas() { return m_atlas.get(); }

void StartupJobs::frame_shown(pk::Runtime& rt, pk::sdl::SdlAudio* sound) {
    if (m_sounds_settled) return;
    if (!m_first_shown) {
        m_first_shown = true;
        start_clip_synthesis();
        if (sound) sound->open_device();
        pk::startup_mark("sound-device");
    }
    m_sounds_settled = deliver_sound_clips(rt.audio());
    if (m_sounds_settled) pk::startup_mark("sounds-delivered");
}

FrameTrace::FrameTrace()
    : m_startup(std::getenv("PIPKEEP_TRACE_STARTUP") != nullptr), m_stats(std::getenv("PIPKEEP_FRAME_STATS") != nullptr) {
    // Room for 65536 frames, about 18 minutes at 60 fps, before a push has to reallocate.
    if (m_stats) m_shown.reserve(1 << 16);
}

void FrameTrace::frame_shown(const pk::Runtime& rt) {
    if (!m_startup && !m_stats) return;
    const double now = pk::seconds_since_process_start();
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
    // Also covers a run shorter than a second, where first equals the size and must not be used as
    // an index below.
    if (gaps.size() < 2) return;
    const double span = m_shown.back() - m_shown[first];
    std::sort(gaps.begin(), gaps.end());
    // Rate is gaps over span: 120 gaps in 2 s give 60 fps. With 200 sorted gaps, p1, p50 and p99
    // are entries 2, 100 and 198.
    std::printf("frames %zu fps %.2f interval p1 %.2f p50 %.2f p99 %.2f max %.2f ms\n", gaps.size(), double(gaps.size()) / span,
                gaps[gaps.size() / 100], gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back());
    std::fflush(stdout);
}

}  // namespace app

/*
 * Builds the three clip lists once per process, each behind a shared future that callers can poll
 * or wait on. Where no worker thread is available, a list is built by the first caller that asks
 * for it.
 */
#include "audio/clip_synthesis.h"

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <system_error>

#include "audio/clips.h"
#include "platform/startup_trace.h"
#include "platform/threads.h"

namespace {

using List = std::vector<pk::AudioClip>;

std::once_flag g_started;
std::atomic<bool> g_started_flag{false};
std::array<std::shared_future<List>, 3> g_lists;

std::shared_future<List> launch(List (*make)(), const char* mark) {
    auto job = [make, mark] {
        pk::lower_thread_priority();
        List list = make();
        pk::startup_mark(mark);
        return list;
    };
    if constexpr (!pk::k_worker_threads) return std::async(std::launch::deferred, job).share();
    try {
        return std::async(std::launch::async, job).share();
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, job).share();  // no thread to be had: made on first use
    }
}

}  // namespace

void start_clip_synthesis() {
    std::call_once(g_started, [] {
        g_lists = {launch(make_music_clips, "clips-music"), launch(make_effect_clips_1, "clips-effects-1"),
                   launch(make_effect_clips_2, "clips-effects-2")};
        // Set only after g_lists is filled, so a polling caller that sees true can read the
        // futures.
        g_started_flag = true;
    });
}

const std::vector<pk::AudioClip>* synthesized_clips(int list, bool wait) {
    if (list < 0 || list >= int(g_lists.size())) return nullptr;
    if (wait) start_clip_synthesis();
    else if (!g_started_flag) return nullptr;
    const std::shared_future<List> f = g_lists[size_t(list)];  // a copy per caller: safe from any thread
    // A deferred list reports deferred, not timeout, so even a polling call goes on to get() and
    // builds it on its own thread.
    if (!wait && f.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
    // The pointer outlives f because g_lists keeps the shared state.
    return &f.get();
}

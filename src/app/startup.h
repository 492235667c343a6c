#pragma once
// Start-up work done on worker threads while the main thread opens the store, the window and
// the renderer: the atlas is read from the shipped file or the cache (or painted) and the tables read. Each piece is
// waited for only where it is first needed (the tables by the main screen's record, the atlas
// by the first frame drawn). Sounds are not needed for the first frame, so nothing of them
// competes with it: after the first frame the sound device opens and the clips are synthesized
// at a lower priority, reaching the device as each list is done.
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "art/atlas.h"

namespace pk {
class Runtime;
namespace sdl {
class SdlAudio;
}
}  // namespace pk

namespace app {

class StartupJobs {
public:
    // data_dir: where the atlas cache of this build is kept (its cache folder).
    explicit StartupJobs(const std::filesystem::path& data_dir);
    ~StartupJobs();
    StartupJobs(const StartupJobs&) = delete;
    StartupJobs& operator=(const StartupJobs&) = delete;
    pk::art::Atlas take_atlas();
    // After each frame shown, until the start-up is over: opens the sound device after the
    // first, then hands the clips to it as they are synthesized.
    void frame_shown(pk::Runtime& rt, pk::sdl::SdlAudio* sound);

private:
    std::future<pk::art::Atlas> m_atlas;
    std::thread m_atlas_worker;  // a painted atlas is handed over first, then written to the cache
    bool m_first_shown = false, m_sounds_settled = false;
};

// PIPKEEP_TRACE_STARTUP=1 prints "startup first-frame MS" and "startup main-screen MS" (ms since
// the process started) as the first frame and the first frame of the main screen are shown.
// PIPKEEP_FRAME_STATS=1 prints the shown frames' rate and interval spread at exit.
class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    void frame_shown(const pk::Runtime& rt);

private:
    bool m_startup = false, m_stats = false, m_first = true, m_main = false;
    std::vector<double> m_shown;  // seconds since the process started
};

}  // namespace app

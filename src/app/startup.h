#pragma once
// Start-up work done on worker threads while the main thread opens the store, the window and
// the renderer: the atlas is read from the cache (or painted), the three clip lists
// synthesized and the tables read.
// Each piece is waited for only where it is first needed (the atlas by the first frame, the
// clips and tables when the main screen builds its sound players and record).
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

#include "art/atlas.h"

namespace pk {
class Runtime;
}

namespace app {

class StartupJobs {
public:
    // data_dir: where the atlas cache of this build is kept (its cache folder).
    explicit StartupJobs(const std::filesystem::path& data_dir);
    pk::art::Atlas take_atlas();

private:
    std::future<pk::art::Atlas> m_atlas;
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

// Seconds since the process started (its start time as the kernel recorded it).
double seconds_since_process_start();

}  // namespace app

// Cost of one committed preference write: the game saves after every reward, so this must stay
// in the tens of microseconds (WAL journal, synchronous=NORMAL: an append, no fsync).
// The store lives in the system temp folder; set TMPDIR to measure another disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs.h"

namespace {

static void BM_PrefsSetIntCommit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "pipkeep-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    {
        auto opened = pk::open_sqlite_prefs(std::filesystem::path(folder) / "prefs.db");
        if (!opened.message.empty()) {
            state.SkipWithError(opened.message.c_str());
        } else {
            int value = 0;
            for (auto _ : state) opened.prefs->set_int("coins", ++value);
            state.SetItemsProcessed(state.iterations());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsSetIntCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

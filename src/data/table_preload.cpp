/*
 * Reads a folder's tables on one background thread and hands their texts out on request. A single
 * Preload record joins the two calls: preload_table_texts stores the folder and a future under the
 * mutex, and take_preloaded_text waits on that future and copies out one table. Without a valid
 * future the answer is empty and the caller has to read the file.
 */
#include "data/table_preload.h"

#include <array>
#include <future>
#include <mutex>
#include <system_error>

#include "data/monster_tables.h"
#include "data/table_reader.h"
#include "platform/files.h"
#include "platform/startup_trace.h"
#include "platform/threads.h"

namespace pk::tables {

namespace {

struct Texts {
    std::array<std::optional<std::string>, k_table_count> text;
    std::array<std::string, k_table_count> why;
};

struct Preload {
    std::mutex mutex;
    std::filesystem::path dir;
    std::shared_future<Texts> texts;
};

Preload& preload() {
    static Preload p;
    return p;
}

Texts read_all(const std::filesystem::path& dir) {
    Texts texts;
    for (size_t i = 0; i < size_t(k_table_count); ++i)
        texts.text[i] = read_text_file(table_path(dir, k_table_names[i]), 16u << 20, &texts.why[i]);
    startup_mark("tables-read");
    return texts;
}

}  // namespace

void preload_table_texts(const std::filesystem::path& dir) {
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    // Once a read has started, later calls change nothing, even for another folder. A failed start
    // leaves the future invalid, so a later call can try again.
    if (p.texts.valid()) return;
    p.dir = dir;
    if constexpr (!k_worker_threads) return;  // read where they are used
    try {
        p.texts = std::async(std::launch::async, read_all, dir).share();
    } catch (const std::system_error&) {
        // No thread to be had: the tables are read where they are used.
    }
}

std::optional<std::optional<std::string>> take_preloaded_text(const std::filesystem::path& dir, std::string_view name,
                                                              std::string* why) {
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (!p.texts.valid() || p.dir != dir) return std::nullopt;
    for (int i = 0; i < k_table_count; ++i) {
        if (k_table_names[size_t(i)] != name) continue;
        // get() may wait here with the mutex held. read_all never takes that mutex, so the reader
        // can still finish.
        const Texts& texts = p.texts.get();
        if (why) *why = texts.why[size_t(i)];
        return texts.text[size_t(i)];
    }
    return std::nullopt;
}

}  // namespace pk::tables

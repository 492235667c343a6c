#pragma once
// Persistent key-value store for progress: integers, reals, booleans and texts.
// Every write is committed before the call returns. A value stored under another type reads
// as the caller's default.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pk {

using PrefValue = std::variant<int, float, bool, std::string>;

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int get_int(std::string_view key, int fallback) const = 0;
    virtual float get_float(std::string_view key, float fallback) const = 0;
    virtual bool get_bool(std::string_view key, bool fallback) const = 0;
    virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_bool(std::string_view key, bool value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual bool has_key(std::string_view key) const = 0;
    virtual void delete_key(std::string_view key) = 0;
    virtual void delete_all() = 0;
    // Every key and value, ordered by key (support dumps, tests).
    virtual std::map<std::string, PrefValue> all() const = 0;
    // Folds the write-ahead log back into the main file and starts the log over, before it
    // returns (a fold started by checkpoint_soon() is finished first).
    virtual void checkpoint() {}
    // The same on a worker thread with a connection of its own, so the caller (the frame
    // thread, at a screen change) never waits for the disk; commits go on meanwhile.
    virtual void checkpoint_soon() { checkpoint(); }
    // Waits for a fold checkpoint_soon() started (tests, and before the store closes).
    virtual void finish_checkpoint() {}
    // Writes between begin_batch() and the matching commit_batch() reach the file together or
    // not at all (a kill in between keeps none of them). Batches nest; the outermost commits.
    // A store without a file has nothing to group, hence the empty defaults.
    virtual void begin_batch() {}
    virtual void commit_batch() {}
};

// One batch for the lifetime of the object: `PrefsBatch batch(prefs);` before a save of
// several keys.
class PrefsBatch {
public:
    explicit PrefsBatch(Prefs& prefs) : m_prefs(&prefs) { m_prefs->begin_batch(); }
    ~PrefsBatch() {
        if (m_prefs) m_prefs->commit_batch();
    }
    PrefsBatch(PrefsBatch&& other) noexcept : m_prefs(std::exchange(other.m_prefs, nullptr)) {}
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
    PrefsBatch& operator=(PrefsBatch&&) = delete;

private:
    Prefs* m_prefs;
};

// In-memory store for tests and for a session whose file could not be opened.
std::unique_ptr<Prefs> make_memory_prefs();

struct PrefsOpenResult {
    std::unique_ptr<Prefs> prefs;
    std::string message;  // empty on a clean open; otherwise what happened (file moved aside, ...)
};

// Opens (or creates) the SQLite store at `file`. A damaged file is renamed to
// "<file>.damaged-<n>" with a message and a fresh store is created; if even that fails the
// result is an in-memory store and the message says progress will not be kept.
PrefsOpenResult open_sqlite_prefs(const std::filesystem::path& file);

// One row of a store file: the value the store reads from it, or why the store skips it.
struct StoredRow {
    std::string key;
    std::optional<PrefValue> value;  // nullopt: the row reads as absent
    std::string problem;             // when it does: why, with the row as stored
};

struct StoredRows {
    std::vector<StoredRow> rows;  // in key order
    std::string error;            // non-empty: the file could not be read (missing, damaged, ...)
};

// Reads every row of the SQLite store at `file` without changing anything on disk: no folder
// or file is created (not even the log or index beside it), nothing is moved or repaired.
StoredRows read_sqlite_prefs(const std::filesystem::path& file);

// A key or text for a message: printable ASCII as it is, quotes and backslashes escaped, every
// other byte as \xNN, so nothing (invalid UTF-8 included) is lost or breaks the line.
std::string quoted_bytes(std::string_view bytes);

}  // namespace pk

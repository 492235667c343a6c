// SQLite-backed preference store.
// - One table prefs(key TEXT PRIMARY KEY, type INTEGER, value). Each write is a single
//   autocommitted statement, so it is durable once the call returns, unless it is part of a
//   batch, whose writes are one transaction committed by the outermost commit_batch(); WAL with
//   synchronous=NORMAL keeps that to one append to the log (no fsync per write) and still
//   survives the process being killed at any point.
// - Statements are prepared once and reused (batches and checkpoints included), and SQLite
//   allocates from its own pool (platform/sqlite_memory), so a commit in a running battle calls
//   no system allocator; keys and values are always bound parameters.
// - Reads come from an in-memory copy loaded at open, so a query never runs inside a frame.
// - No automatic checkpoint: folding the log back into the file takes milliseconds, and it
//   would land on whichever commit crossed the threshold, mid-battle. The runtime checkpoints
//   at screen changes and closing the store does at exit. At a screen change a worker thread
//   does it on a connection of its own (checkpoint_soon()), so the frame thread never waits
//   for the disk: a passive checkpoint, which commits do not wait for, then, once the log is
//   folded back completely, a write that changes nothing, which starts the log over, so that
//   no save of the next screen waits on the disk for the log's new header. The log keeps its
//   size, and the next screen's commits overwrite space the file already has rather than
//   growing it. A log that grows past k_wal_pages_limit within one screen is folded back by
//   the same worker. A commit is durable in the log alone, so none of this changes what
//   survives a kill.
// - Only damage (not a database, failed quick_check, a foreign schema) moves the file aside.
//   A file that is merely locked or unreadable is left alone and the session runs in memory.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <set>
#include <string>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sqlite_memory.h"

namespace pk {

namespace {

enum class PrefType : int { Int = 0, Float = 1, Bool = 2, String = 3 };

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a reused statement ready for the next call whatever path the caller takes.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* s) : m_statement(s) {}
    ~ResetOnExit() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// 128 MB of 4 KB pages: far beyond a session (a battle commits a few hundred times), a guard
// against a log without bounds, not a schedule. While the worker folds, commits can wait on
// the file for a few milliseconds, which is why it is not the ordinary way.
constexpr int k_wal_pages_limit = 32768;

bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string column_text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

int bind_text(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC is safe: every statement is stepped and reset before `text` goes away.
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Every statement the store runs after it has opened.
struct Statements {
    Statement upsert, remove, remove_all;
    Statement begin, commit, rollback;
    Statement fold;         // the log back into the file, then the log starts over
    Statement restart_log;  // a commit that changes nothing: the file's version number as it is
};

// Steps a statement that answers no rows (or whose rows do not matter) and leaves it reset.
bool run(sqlite3_stmt* s) {
    ResetOnExit reset(s);
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    return rc == SQLITE_DONE;
}

// The first column of the first row of a pragma that answers a number, as text.
bool query_int_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Statement s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
    out = std::to_string(sqlite3_column_int64(s.get(), 0));
    return true;
}

// The keys written in the open batch, in one buffer that keeps its memory between batches, so
// that a batch saved in a running wave allocates nothing (a set of strings took a node and often
// a string per key).
class BatchKeys {
public:
    BatchKeys() {
        m_chars.reserve(4096);
        m_spans.reserve(256);
    }
    void add(std::string_view key) {
        for (size_t i = 0; i < m_spans.size(); ++i)
            if ((*this)[i] == key) return;
        m_spans.push_back({m_chars.size(), key.size()});
        m_chars.append(key);
    }
    void clear() {
        m_chars.clear();
        m_spans.clear();
    }
    size_t size() const { return m_spans.size(); }
    std::string_view operator[](size_t i) const {
        return std::string_view(m_chars).substr(m_spans[i].first, m_spans[i].second);
    }

private:
    std::string m_chars;
    std::vector<std::pair<size_t, size_t>> m_spans;  // offset and length in m_chars
};

class SqlitePrefs final : public Prefs {
public:
    SqlitePrefs(Db db, Statements statements, std::unique_ptr<Prefs> cache)
        : m_db(std::move(db)), m_sql(std::move(statements)), m_cache(std::move(cache)) {
        sqlite3_wal_hook(m_db.get(), on_wal_commit, this);  // replaces the automatic checkpoint
    }

    int get_int(std::string_view key, int fallback) const override { return m_cache->get_int(key, fallback); }
    float get_float(std::string_view key, float fallback) const override { return m_cache->get_float(key, fallback); }
    bool get_bool(std::string_view key, bool fallback) const override { return m_cache->get_bool(key, fallback); }
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        return m_cache->get_string(key, fallback);
    }
    bool has_key(std::string_view key) const override { return m_cache->has_key(key); }
    std::map<std::string, PrefValue> all() const override { return m_cache->all(); }

    void set_int(std::string_view key, int value) override {
        m_cache->set_int(key, value);
        save(key, PrefValue(value));
    }
    void set_float(std::string_view key, float value) override {
        m_cache->set_float(key, value);
        save(key, PrefValue(value));
    }
    void set_bool(std::string_view key, bool value) override {
        m_cache->set_bool(key, value);
        save(key, PrefValue(value));
    }
    void set_string(std::string_view key, std::string_view value) override {
        m_cache->set_string(key, value);
        save(key, PrefValue(std::string(value)));
    }

    void delete_key(std::string_view key) override {
        m_cache->delete_key(key);
        save(key, std::nullopt);
    }

    void delete_all() override {
        const auto before = m_cache->all();
        m_cache->delete_all();
        if (!m_unsaved.empty()) retry_unsaved();
        if (run(m_sql.remove_all.get())) {
            m_unsaved.clear();
            return;
        }
        report("delete all", {});
        for (const auto& entry : before) m_unsaved.insert(entry.first);
    }

    void begin_batch() override {
        if (m_batch_depth++ > 0) return;
        m_batch_keys.clear();
        if (!run(m_sql.begin.get())) report("begin a batch", {});
    }

    void commit_batch() override {
        if (m_batch_depth == 0 || --m_batch_depth > 0) return;
        if (sqlite3_get_autocommit(m_db.get())) return;  // the begin failed: every write stood alone
        if (run(m_sql.commit.get())) {
            for (size_t i = 0; i < m_batch_keys.size(); ++i) mark_saved(m_batch_keys[i]);
            m_batch_keys.clear();
            return;
        }
        report("commit a batch", {});
        run(m_sql.rollback.get());
        for (size_t i = 0; i < m_batch_keys.size(); ++i) m_unsaved.emplace(m_batch_keys[i]);
        m_batch_keys.clear();
    }

    std::string unsaved() const override { return m_unsaved.empty() ? std::string() : m_failure; }

    // RESTART, not TRUNCATE: the log keeps the space it has. Once it is folded back completely,
    // the first write after it rewrites the log's header and syncs it to the disk (between a
    // fraction of a millisecond and several); the write that changes nothing makes that happen
    // here, while the screen changes, instead of in the first save of the next screen.
    void checkpoint_soon() override { fold_in_background(true); }

    void finish_checkpoint() override {
        if (m_folding.valid()) m_folding.wait();
    }

    void checkpoint() override {
        finish_checkpoint();
        bool folded = false;
        {
            sqlite3_stmt* fold = m_sql.fold.get();
            ResetOnExit reset(fold);
            if (sqlite3_step(fold) != SQLITE_ROW) {
                log_line(std::string("prefs: checkpoint failed: ") + sqlite3_errmsg(m_db.get()));
                return;
            }
            folded = sqlite3_column_int(fold, 0) == 0;  // 1: a reader elsewhere kept part of the log
        }
        if (folded && !run(m_sql.restart_log.get())) report("start the log over", {});
    }

private:
    // A failed write keeps the value for this session (the copy has it already) and the key on
    // the unsaved list; every later save writes the listed keys again first, from the copy, so
    // a full disk that gets space back loses nothing. The log says it once a failure.
    void save(std::string_view key, const std::optional<PrefValue>& value) {
        if (!m_unsaved.empty()) retry_unsaved();
        if (write(key, value)) {
            if (m_batch_depth > 0) m_batch_keys.add(key);
            else mark_saved(key);
            return;
        }
        report("save", key);
        m_unsaved.emplace(key);
    }

    void retry_unsaved() {
        const std::map<std::string, PrefValue> copy = m_cache->all();
        for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
            const auto found = copy.find(*it);
            if (!write(*it, found == copy.end() ? std::nullopt : std::optional<PrefValue>(found->second)))
                return;  // still failing: the rest waits too
            if (m_batch_depth > 0) {
                m_batch_keys.add(*it);
                ++it;
            } else {
                it = m_unsaved.erase(it);
            }
        }
    }

    // Found first: erasing by a string_view would build a std::string for the key.
    void mark_saved(std::string_view key) {
        if (const auto it = m_unsaved.find(key); it != m_unsaved.end()) m_unsaved.erase(it);
    }

    // A value into the file, or with none the key out of it.
    bool write(std::string_view key, const std::optional<PrefValue>& value) {
        if (!value) {
            sqlite3_stmt* s = m_sql.remove.get();
            ResetOnExit reset(s);
            return bind_text(s, 1, key) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
        }
        sqlite3_stmt* s = m_sql.upsert.get();
        ResetOnExit reset(s);
        const auto bind_value = [&]() -> int {
            return std::visit(
                [&](const auto& v) -> int {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) return sqlite3_bind_int64(s, 3, v);
                    else if constexpr (std::is_same_v<T, float>) return sqlite3_bind_double(s, 3, v);
                    else if constexpr (std::is_same_v<T, bool>) return sqlite3_bind_int(s, 3, v ? 1 : 0);
                    else return bind_text(s, 3, v);
                },
                *value);
        };
        const PrefType type = std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) return PrefType::Int;
                else if constexpr (std::is_same_v<T, float>) return PrefType::Float;
                else if constexpr (std::is_same_v<T, bool>) return PrefType::Bool;
                else return PrefType::String;
            },
            *value);
        return bind_text(s, 1, key) == SQLITE_OK && sqlite3_bind_int(s, 2, static_cast<int>(type)) == SQLITE_OK &&
               bind_value() == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    }

    void report(std::string_view what, std::string_view key) {
        std::string line = "prefs: could not " + std::string(what);
        if (!key.empty()) line += " '" + std::string(key) + "'";
        m_failure = sqlite3_errmsg(m_db.get());
        // One line while the same failure goes on, not one a save (a full disk wrote 25).
        if (m_unsaved.empty() || m_failure != m_reported) log_line(line + ": " + m_failure + "; it is written again at the next save");
        m_reported = m_failure;
    }

    static int on_wal_commit(void* self, sqlite3*, const char*, int pages) {
        if (pages >= k_wal_pages_limit) static_cast<SqlitePrefs*>(self)->fold_in_background(false);
        return SQLITE_OK;
    }

    // A passive checkpoint never blocks the writer: commits go on appending meanwhile. With
    // `restart`, a log folded back completely is started over by a write that changes nothing
    // (the file's version number as it is), so that its header is rewritten and synced here and
    // not in the next save; otherwise the log starts over at the first commit after the fold.
    // A fold still running is left to finish: the next screen change folds what came since.
    void fold_in_background(bool restart) {
        if (m_folding.valid() && m_folding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        const char* name = sqlite3_db_filename(m_db.get(), "main");
        if (!name || !*name) {
            if (restart) checkpoint();  // no file to open a second connection on
            return;
        }
        try {
            m_folding = std::async(std::launch::async, [path = std::string(name), restart] { fold_on_own_connection(path, restart); });
        } catch (const std::system_error&) {
            // No thread to be had: the next screen change folds the log back.
        }
    }

    static void fold_on_own_connection(const std::string& path, bool restart) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 2000);
        // A read first: a connection learns that the file keeps a write-ahead log only when it
        // reads it, and a checkpoint before that has no log to fold.
        std::string version;
        if (!query_int_text(db, "PRAGMA user_version", version)) {
            log_line(std::string("prefs: checkpoint failed: ") + sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        int log = 0, folded = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded);
        if (rc != SQLITE_OK) log_line(std::string("prefs: checkpoint failed: ") + sqlite3_errmsg(db));
        if (rc == SQLITE_OK && restart && log > 0 && folded == log) {
            const std::string same = "PRAGMA user_version = " + version;
            if (sqlite3_exec(db, same.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                log_line(std::string("prefs: could not start the log over: ") + sqlite3_errmsg(db));
        }
        sqlite3_close(db);
    }

    Db m_db;
    Statements m_sql;
    std::unique_ptr<Prefs> m_cache;
    int m_batch_depth = 0;
    std::set<std::string, std::less<>> m_unsaved;     // keys the file does not hold as the copy does
    BatchKeys m_batch_keys;
    std::string m_failure, m_reported;
    std::future<void> m_folding;  // last: waited for before the connection closes
};

enum class OpenFailure { Damaged, Unavailable };

struct OpenAttempt {
    std::unique_ptr<Prefs> prefs;
    OpenFailure failure = OpenFailure::Unavailable;
    std::string reason;
};

OpenAttempt failed(OpenFailure failure, std::string reason) { return {nullptr, failure, std::move(reason)}; }

OpenAttempt failed_from(sqlite3* db, int rc, std::string_view step) {
    std::string reason = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return failed(is_damage(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable, std::move(reason));
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Runs a statement whose first row's first column is text (pragmas that answer one word).
int query_text(sqlite3* db, const char* sql, std::string& out) {
    int rc = SQLITE_OK;
    Statement s = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = column_text(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// quick_check answers with a multi-line report; the message keeps the start of it on one line.
std::string one_line(std::string text) {
    constexpr size_t k_max_length = 160;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
    if (text.size() > k_max_length) text = text.substr(0, k_max_length) + "...";
    return text;
}

enum class SchemaState { Empty, Ours, Foreign };

int read_schema(sqlite3* db, SchemaState& state) {
    int rc = SQLITE_OK;
    Statement objects = prepare(db, "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'prefs' THEN 1 END) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return rc;
    if ((rc = sqlite3_step(objects.get())) != SQLITE_ROW) return rc;
    const int total = sqlite3_column_int(objects.get(), 0);
    const int ours = sqlite3_column_int(objects.get(), 1);
    if (total == 0) {
        state = SchemaState::Empty;
        return SQLITE_OK;
    }
    if (ours != 1) {
        state = SchemaState::Foreign;
        return SQLITE_OK;
    }
    // The table must have exactly our three columns with the key as its primary key.
    Statement columns = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", rc);
    if (rc != SQLITE_OK) return rc;
    static constexpr const char* k_columns[] = {"key", "type", "value"};
    int index = 0;
    bool matches = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const bool expected_pk = index == 0;
        if (index >= 3 || column_text(columns.get(), 0) != k_columns[index] ||
            (sqlite3_column_int(columns.get(), 1) == 1) != expected_pk) {
            matches = false;
        }
        ++index;
    }
    if (rc != SQLITE_DONE) return rc;
    state = matches && index == 3 ? SchemaState::Ours : SchemaState::Foreign;
    return SQLITE_OK;
}

// What the stored value is, for a message about a row the store skips.
std::string describe_value(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return "integer " + std::to_string(sqlite3_column_int64(s, column));
    case SQLITE_FLOAT: return "real " + std::to_string(sqlite3_column_double(s, column));
    case SQLITE_TEXT: return "text " + quoted_bytes(column_text(s, column));
    case SQLITE_BLOB: return "blob of " + std::to_string(sqlite3_column_bytes(s, column)) + " bytes";
    default: return "no value";
    }
}

// A number as stored: an integer, a real, or text that spells one whole (another program, or
// an older one, may have written "5000").
struct StoredNumber {
    bool whole = false;
    sqlite3_int64 integer = 0;
    double real = 0;
};

std::optional<StoredNumber> stored_number(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return StoredNumber{true, sqlite3_column_int64(s, column), 0};
    case SQLITE_FLOAT: return StoredNumber{false, 0, sqlite3_column_double(s, column)};
    case SQLITE_TEXT: {
        const std::string text = column_text(s, column);
        const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        if (first == std::string::npos) return std::nullopt;
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        if (*begin == '+') ++begin;  // from_chars takes no plus sign
        StoredNumber n;
        if (auto [p, ec] = std::from_chars(begin, end, n.integer); ec == std::errc() && p == end) {
            n.whole = true;
            return n;
        }
        // Digits beyond 64 bits: still a whole number, clamped like any other out of range.
        const bool negative = *begin == '-';
        const char* digits = begin + (negative ? 1 : 0);
        if (digits < end && std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; })) {
            n.whole = true;
            n.integer = negative ? std::numeric_limits<sqlite3_int64>::min() : std::numeric_limits<sqlite3_int64>::max();
            return n;
        }
        if (auto [p, ec] = std::from_chars(begin, end, n.real); ec == std::errc() && p == end && std::isfinite(n.real))
            return n;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// A row is read whenever its value can be: a number beyond its type's range is clamped into it
// (3 000 000 000 gold is the most an int holds, a boolean 2 is true), a number stored as text
// is read as the number. Rows of an unknown type, or a value that is no number where one is
// needed (a blob, NULL, words), are skipped with the reason: they read as absent.
StoredRow decode_row(sqlite3_stmt* s) {
    StoredRow row;
    row.key = column_text(s, 0);
    const int storage = sqlite3_column_type(s, 2);
    const bool typed = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    const int type = sqlite3_column_int(s, 1);
    const char* type_name = "unknown type";
    const std::optional<StoredNumber> number =
        typed && type >= 0 && type <= 2 ? stored_number(s, 2) : std::nullopt;
    switch (typed ? static_cast<PrefType>(type) : PrefType{-1}) {
    case PrefType::Int:
        type_name = "integer";
        if (number && number->whole)
            row.value = static_cast<int>(std::clamp<sqlite3_int64>(number->integer, std::numeric_limits<int>::min(),
                                                                   std::numeric_limits<int>::max()));
        break;
    case PrefType::Float: {
        type_name = "real";
        if (!number) break;
        const double v = number->whole ? static_cast<double>(number->integer) : number->real;
        constexpr double k_max = std::numeric_limits<float>::max();
        // Infinities and NaN are floats as they are; a finite double beyond a float is clamped.
        row.value = static_cast<float>(std::isfinite(v) ? std::clamp(v, -k_max, k_max) : v);
        break;
    }
    case PrefType::Bool:
        type_name = "boolean";
        if (number && number->whole) row.value = number->integer > 0;
        break;
    case PrefType::String:
        type_name = "text";
        if (storage == SQLITE_TEXT) row.value = column_text(s, 2);
        break;
    }
    if (!row.value) {
        const std::string type_text = typed ? std::to_string(type) : describe_value(s, 1);
        row.problem = std::string(type_name) + " row (type " + type_text + ") holding " + describe_value(s, 2);
    }
    return row;
}

int load_rows(sqlite3* db, Prefs& cache) {
    int rc = SQLITE_OK;
    Statement s = prepare(db, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const StoredRow row = decode_row(s.get());
        if (!row.value) {
            // The row stays as it is in the file until the game stores that key again.
            log_line("prefs: stored " + quoted_bytes(row.key) + " cannot be read (" + row.problem +
                     "); the game uses its default and leaves the row until it saves that key");
            continue;
        }
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) cache.set_int(row.key, v);
                else if constexpr (std::is_same_v<T, float>) cache.set_float(row.key, v);
                else if constexpr (std::is_same_v<T, bool>) cache.set_bool(row.key, v);
                else cache.set_string(row.key, v);
            },
            *row.value);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenAttempt try_open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return failed_from(db.get(), rc, "open");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);

    // quick_check reads every page, so it also catches a file that is not a database at all.
    std::string answer;
    if ((rc = query_text(db.get(), "PRAGMA quick_check", answer)) != SQLITE_OK) return failed_from(db.get(), rc, "check");
    if (answer != "ok") return failed(OpenFailure::Damaged, "check: " + one_line(answer));

    SchemaState schema = SchemaState::Empty;
    if ((rc = read_schema(db.get(), schema)) != SQLITE_OK) return failed_from(db.get(), rc, "schema");
    if (schema == SchemaState::Foreign) return failed(OpenFailure::Damaged, "not a preferences database");

    if ((rc = query_text(db.get(), "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) {
        return failed_from(db.get(), rc, "journal mode");
    }
    if (answer != "wal") return failed(OpenFailure::Unavailable, "journal mode: write-ahead log not available");
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed_from(db.get(), rc, "synchronous");
    if (schema == SchemaState::Empty) {
        rc = sqlite3_exec(db.get(), "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed_from(db.get(), rc, "create");
    }

    // A pragma takes no parameters: the header's own value is written into the statement.
    if ((rc = query_text(db.get(), "PRAGMA user_version", answer)) != SQLITE_OK) return failed_from(db.get(), rc, "version");
    const std::string same_version = "PRAGMA user_version = " + std::to_string(std::atoi(answer.c_str()));
    Statements sql;
    const std::pair<Statement*, const char*> statements[] = {
        {&sql.upsert,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&sql.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&sql.remove_all, "DELETE FROM prefs"},
        {&sql.begin, "BEGIN IMMEDIATE"},
        {&sql.commit, "COMMIT"},
        {&sql.rollback, "ROLLBACK"},
        {&sql.fold, "PRAGMA wal_checkpoint(RESTART)"},
        {&sql.restart_log, same_version.c_str()},
    };
    for (const auto& [statement, text] : statements) {
        *statement = prepare(db.get(), text, rc);
        if (rc != SQLITE_OK) return failed_from(db.get(), rc, "prepare");
    }

    auto cache = make_memory_prefs();
    if ((rc = load_rows(db.get(), *cache)) != SQLITE_OK) return failed_from(db.get(), rc, "load");

    auto prefs = std::make_unique<SqlitePrefs>(std::move(db), std::move(sql), std::move(cache));
    return {std::move(prefs), OpenFailure::Unavailable, {}};
}

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

// Renames the file (and its write-ahead log, which belongs to it) to the first free
// "<file>.damaged-<n>"; the shared-memory index is only a cache and is dropped.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = with_suffix(file, ".damaged-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec)) || fs::exists(fs::symlink_status(with_suffix(aside, "-wal"), ec))) {
            continue;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        for (const char* sidecar : {"-wal", "-journal"}) {
            const fs::path from = with_suffix(file, sidecar);
            std::error_code sidecar_ec;
            if (!fs::exists(fs::symlink_status(from, sidecar_ec))) continue;
            fs::rename(from, with_suffix(aside, sidecar), sidecar_ec);
            // A stale log left next to the fresh file would be replayed into it: drop it instead.
            if (sidecar_ec) fs::remove(from, sidecar_ec);
        }
        fs::remove(with_suffix(file, "-shm"), ec);
        return aside;
    }
    error = "too many damaged copies already";
    return std::nullopt;
}

PrefsOpenResult in_memory(const std::filesystem::path& file, const std::string& reason) {
    const std::string message = "Preferences could not be opened at " + file.string() + " (" + reason +
                                "); progress won't be kept after this session.";
    log_line(message);
    return {make_unkept_prefs("no store file in use at " + file.string() + " (" + reason + ")"), message};
}

}  // namespace

PrefsOpenResult open_sqlite_prefs(const std::filesystem::path& file) {
    install_sqlite_memory();
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return in_memory(file, "cannot create folder: " + ec.message());
    }

    OpenAttempt first = try_open(file);
    if (first.prefs) return {std::move(first.prefs), {}};
    if (first.failure != OpenFailure::Damaged) return in_memory(file, first.reason);

    std::string error;
    const auto aside = move_aside(file, error);
    if (!aside) return in_memory(file, "damaged (" + first.reason + ") and could not be moved aside: " + error);

    OpenAttempt fresh = try_open(file);
    if (!fresh.prefs) return in_memory(file, "damaged file moved to " + aside->string() + ", new one failed: " + fresh.reason);
    const std::string message = "Saved preferences in " + file.string() + " were damaged (" + first.reason +
                                "); the file was moved to " + aside->string() + " and fresh preferences were started.";
    log_line(message);
    return {std::move(fresh.prefs), message};
}


// ---- reading a store file without touching it

namespace {

StoredRows read_failure(std::string error) { return {{}, one_line(std::move(error))}; }

// A path as an SQLite URI: every byte but letters, digits and "/-._~" percent-encoded.
std::string file_uri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char k_hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += k_hex[c >> 4];
            uri += k_hex[c & 15];
        }
    }
    return uri + "?" + std::string(query);
}

StoredRows read_rows(sqlite3* db, const std::filesystem::path& file) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    const std::string where = file.string();
    std::string answer;
    int rc = query_text(db, "PRAGMA quick_check", answer);
    if (rc != SQLITE_OK) {
        return read_failure(where + (is_damage(rc) ? " is damaged: " : " cannot be read: ") + sqlite3_errmsg(db));
    }
    if (answer != "ok") return read_failure(where + " is damaged: " + answer);
    SchemaState schema = SchemaState::Empty;
    if ((rc = read_schema(db, schema)) != SQLITE_OK) return read_failure(where + " cannot be read: " + sqlite3_errmsg(db));
    if (schema == SchemaState::Foreign) return read_failure(where + " is not a preferences database");
    StoredRows out;
    if (schema == SchemaState::Empty) return out;
    Statement s = prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", rc);
    if (rc != SQLITE_OK) return read_failure(where + " cannot be read: " + sqlite3_errmsg(db));
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out.rows.push_back(decode_row(s.get()));
    if (rc != SQLITE_DONE) return read_failure(where + " cannot be read: " + sqlite3_errmsg(db));
    return out;
}

StoredRows read_opened(const std::string& name, int flags, const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        return read_failure(file.string() + " cannot be opened: " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
    }
    return read_rows(db.get(), file);
}

// Writes still in the log can only be read through its index, which SQLite would create or
// rewrite beside the file even on a read-only connection: the file and its log are read from
// a private copy instead. The log is copied first, so a checkpoint that runs in between only
// makes the copied file newer than the log, and replaying the log over it changes nothing.
// $TMPDIR when it names a folder, else /tmp: with a TMPDIR that does not exist the library's
// answer is empty, and the copy went to the current folder.
std::filesystem::path temp_root() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && fs::path(tmpdir).is_absolute() && fs::is_directory(tmpdir, ec)) return tmpdir;
    return "/tmp";
}

StoredRows read_copy(const std::filesystem::path& file, const std::filesystem::path& wal) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = temp_root();
    std::string pattern = (root / "pipkeep-dump-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return read_failure("no private folder in " + root.string() + " to read " + file.string() + " from: " +
                            std::error_code(errno, std::generic_category()).message());
    const fs::path dir = pattern;
    const fs::path copy = dir / "prefs";
    StoredRows out;
    if (fs::copy_file(wal, with_suffix(copy, "-wal"), ec) && fs::copy_file(file, copy, ec)) {
        out = read_opened(copy.string(), SQLITE_OPEN_READWRITE, file);
    } else {
        out = read_failure(file.string() + " cannot be read: " + ec.message());
    }
    fs::remove_all(dir, ec);
    return out;
}

}  // namespace

StoredRows read_sqlite_prefs(const std::filesystem::path& file) {
    install_sqlite_memory();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return read_failure("no store at " + file.string());
    if (!fs::is_regular_file(status)) return read_failure(file.string() + " is not a file");
    const fs::path wal = with_suffix(file, "-wal");
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return read_copy(file, wal);
    // Nothing in the log: the file alone is the store, read as unchangeable so that SQLite
    // creates no log or index beside it.
    return read_opened(file_uri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file);
}

}  // namespace pk

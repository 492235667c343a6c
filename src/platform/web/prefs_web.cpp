/*
 * Keeps preferences in a memory store and mirrors all of it, as JSON text, to a single
 * localStorage entry. Opening reads that entry once and fills the memory store; from then on reads
 * are answered from memory alone. A change marks the store dirty and is written at once, or when
 * the outermost open batch is committed. to_json and from_json are the two halves of the stored
 * format and have to change together.
 */
#include "platform/web/prefs_web.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log.h"

// 0: stored; 1: the browser refused (quota, private mode). The text comes back malloc'ed, or null.
EM_JS(int, pk_storage_set, (const char* key, const char* value), {
    try { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 0; } catch (e) { return 1; }
});
// An absent key and a refused read both return null, so the caller starts with an empty store in
// either case. lengthBytesUTF8 leaves out the terminator, hence the extra byte: "abc" takes 4.
EM_JS(char*, pk_storage_get, (const char* key), {
    let v = null;
    try { v = localStorage.getItem(UTF8ToString(key)); } catch (e) { return 0; }
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// A refusal counts as absent, which also ends the search for a free name in open_browser_prefs.
EM_JS(int, pk_storage_has, (const char* key), {
    try { return localStorage.getItem(UTF8ToString(key)) === null ? 0 : 1; } catch (e) { return 0; }
});

namespace pk::web {

namespace {

using nlohmann::json;

// The JSON library throws a type_error when it dumps text that is not valid UTF-8, so a trial dump
// serves as the test.
bool is_utf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

std::string to_hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes above 127 give an index from 0 to 15: 0xE9
    // becomes "e9".
    for (unsigned char c : bytes) { out += digits[c >> 4]; out += digits[c & 15]; }
    return out;
}

std::optional<std::string> from_hex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = hex.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character it cannot use, so "4g" ends after one character and
        // the whole text is refused.
        if (end != pair.c_str() + 2) return std::nullopt;
        out += char(v);
    }
    return out;
}

json to_json(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return {{"i", *i}};
    // Widening a float to double is exact, so the cast back in from_json gives the same float.
    if (const float* f = std::get_if<float>(&v)) return {{"f", double(*f)}};
    if (const bool* b = std::get_if<bool>(&v)) return {{"b", *b}};
    const std::string& s = std::get<std::string>(v);
    return is_utf8(s) ? json{{"s", s}} : json{{"x", to_hex(s)}};
}

std::optional<PrefValue> from_json(const json& j) {
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    const auto entry = j.begin();
    const std::string& kind = entry.key();
    const json& v = entry.value();
    if (kind == "i" && v.is_number_integer()) {
        // Read as 64 bits first so that the range can be tested: 3000000000 falls through to
        // nullopt instead of wrapping to a negative int.
        const auto n = v.get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return PrefValue(int(n));
    } else if (kind == "f" && v.is_number()) {
        return PrefValue(float(v.get<double>()));
    } else if (kind == "b" && v.is_boolean()) {
        return PrefValue(v.get<bool>());
    } else if (kind == "s" && v.is_string()) {
        return PrefValue(v.get<std::string>());
    } else if (kind == "x" && v.is_string()) {
        if (auto s = from_hex(v.get<std::string>())) return PrefValue(*s);
    }
    return std::nullopt;
}

// The values live in a memory store; each commit writes all of them to the page's storage.
class BrowserPrefs final : public Prefs {
public:
    explicit BrowserPrefs(std::string key) : m_key(std::move(key)), m_values(make_memory_prefs()) {}

    // False when the stored value is damaged (nothing is taken from it).
    bool load(const std::string& text) {
        // With exceptions switched off, broken text comes back as a discarded value, which the
        // next line tests.
        const json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) return false;
        for (const auto& [k, v] : doc["values"].items()) {
            // A single value of an unknown shape reads as absent, as a skipped row would.
            const auto value = from_json(v);
            if (!value) { log_line("stored value skipped: " + k); continue; }
            // Writes to the memory store directly rather than through this class's own setters,
            // which would send the entry back to the storage for each value loaded. The type held
            // by the variant picks the set_value overload.
            std::visit([&, &key = k](const auto& x) { set_value(*m_values, key, x); }, *value);
        }
        return true;
    }

    int get_int(std::string_view key, int fallback) const override { return m_values->get_int(key, fallback); }
    float get_float(std::string_view key, float fallback) const override { return m_values->get_float(key, fallback); }
    bool get_bool(std::string_view key, bool fallback) const override { return m_values->get_bool(key, fallback); }
    std::string get_string(std::string_view key, std::string_view fallback) const override { return m_values->get_string(key, fallback); }
    // Outside a batch each setter rewrites the whole entry, so a group of changes belongs between
    // begin_batch and commit_batch.
    void set_int(std::string_view key, int value) override { m_values->set_int(key, value); changed(); }
    void set_float(std::string_view key, float value) override { m_values->set_float(key, value); changed(); }
    void set_bool(std::string_view key, bool value) override { m_values->set_bool(key, value); changed(); }
    void set_string(std::string_view key, std::string_view value) override { m_values->set_string(key, value); changed(); }
    bool has_key(std::string_view key) const override { return m_values->has_key(key); }
    void delete_key(std::string_view key) override {
        // Deleting an absent key returns early and so costs no write.
        if (!m_values->has_key(key)) return;
        m_values->delete_key(key);
        changed();
    }
    void delete_all() override {
        m_values->delete_all();
        changed();
    }
    std::map<std::string, PrefValue> all() const override { return m_values->all(); }
    void begin_batch() override { ++m_depth; }
    void commit_batch() override {
        // Batches nest: after two begins, only the second commit writes. A commit without a begin
        // does nothing, and neither does a batch in which nothing changed.
        if (m_depth > 0 && --m_depth == 0 && m_dirty) store();
    }

private:
    static void set_value(Prefs& p, const std::string& k, int v) { p.set_int(k, v); }
    static void set_value(Prefs& p, const std::string& k, float v) { p.set_float(k, v); }
    static void set_value(Prefs& p, const std::string& k, bool v) { p.set_bool(k, v); }
    static void set_value(Prefs& p, const std::string& k, const std::string& v) { p.set_string(k, v); }

    void changed() {
        m_dirty = true;
        if (m_depth == 0) store();
    }

    // The whole store in one write: the storage holds this commit or the one before.
    void store() {
        // Starts as an object, not null, so that an empty store is written as {} and load()
        // accepts it again.
        json values = json::object();
        for (const auto& [k, v] : m_values->all()) values[k] = to_json(v);
        const json doc = {{"format", 1}, {"values", values}};
        // Text values that are not UTF-8 are hex by now, but a key may still hold such bytes; the
        // replace handler substitutes them where the default would throw.
        const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
        m_dirty = false;
        // After a refusal the values stay in memory and the next change tries the whole store
        // again; the log line appears once per store.
        if (pk_storage_set(m_key.c_str(), text.c_str()) != 0 && !m_warned) {
            m_warned = true;
            log_line("the browser keeps no progress (storage refused): this session's progress will be lost");
        }
    }

    std::string m_key;
    std::unique_ptr<Prefs> m_values;
    int m_depth = 0;
    bool m_dirty = false, m_warned = false;
};

}  // namespace

std::unique_ptr<Prefs> open_browser_prefs(const std::string& storage_key, std::string& message) {
    auto prefs = std::make_unique<BrowserPrefs>(storage_key);
    char* stored = pk_storage_get(storage_key.c_str());
    if (!stored) return prefs;
    const std::string text(stored);
    std::free(stored);
    // Single values that were skipped still count as a successful load; only a document of the
    // wrong shape goes on to be set aside.
    if (prefs->load(text)) return prefs;
    // Takes the first free number, so earlier damaged copies are kept: with 1 and 2 taken, this
    // one becomes 3.
    int n = 1;
    while (pk_storage_has((storage_key + ".damaged-" + std::to_string(n)).c_str())) ++n;
    const std::string aside = storage_key + ".damaged-" + std::to_string(n);
    pk_storage_set(aside.c_str(), text.c_str());
    message = "the stored progress could not be read: kept as " + aside + ", starting fresh";
    log_line(message);
    return std::make_unique<BrowserPrefs>(storage_key);
}

}  // namespace pk::web

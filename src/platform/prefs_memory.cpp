/*
 * Keeps preferences in an ordered map that lives only as long as the object. Getters go through
 * read() and setters through write(), so the type of the last value stored under a key decides
 * which getter sees it. The SQLite store fills one of these at open and answers its reads from it;
 * a session without a usable file gets one that carries the reason.
 */
#include <functional>

#include "platform/prefs.h"

namespace pk {

namespace {

class MemoryPrefs final : public Prefs {
public:
    explicit MemoryPrefs(std::string unkept = {}) : m_unkept(std::move(unkept)) {}
    std::string unsaved() const override { return m_unkept; }
    int get_int(std::string_view key, int fallback) const override { return read(key, fallback); }
    float get_float(std::string_view key, float fallback) const override { return read(key, fallback); }
    bool get_bool(std::string_view key, bool fallback) const override { return read(key, fallback); }
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        // The fallback becomes a std::string so that read() deduces the type the variant holds.
        return read(key, std::string(fallback));
    }

    void set_int(std::string_view key, int value) override { write(key, value); }
    void set_float(std::string_view key, float value) override { write(key, value); }
    void set_bool(std::string_view key, bool value) override { write(key, value); }
    void set_string(std::string_view key, std::string_view value) override {
        // Written over the stored text where there is one: its buffer is reused, so saving a
        // text no longer than before allocates nothing.
        if (auto it = m_values.find(key); it != m_values.end()) {
            // Null when the key holds another type; write() below then replaces both value and
            // type.
            if (auto* text = std::get_if<std::string>(&it->second)) {
                text->assign(value);
                return;
            }
        }
        write(key, std::string(value));
    }

    bool has_key(std::string_view key) const override { return m_values.find(key) != m_values.end(); }

    void delete_key(std::string_view key) override {
        if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
    }

    void delete_all() override { m_values.clear(); }

    std::map<std::string, PrefValue> all() const override { return {m_values.begin(), m_values.end()}; }

private:
    // A value stored under another type reads as the fallback, never as a conversion.
    template <typename T>
    T read(std::string_view key, T fallback) const {
        // After set_int("a", 5), get_float("a", 1.5f) finds the entry, but get_if<float> gives
        // null, so 1.5 comes back.
        auto it = m_values.find(key);
        if (it == m_values.end()) return fallback;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return fallback;
    }

    void write(std::string_view key, PrefValue value) {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            m_values.emplace(std::string(key), std::move(value));
        } else {
            // Assigning the whole variant lets a key change type, and no key string is built for
            // an existing entry.
            it->second = std::move(value);
        }
    }

    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, PrefValue, std::less<>> m_values;
    std::string m_unkept;  // why a store that should have been a file is not
};

}  // namespace

std::unique_ptr<Prefs> make_memory_prefs() { return std::make_unique<MemoryPrefs>(); }
std::unique_ptr<Prefs> make_unkept_prefs(std::string why) { return std::make_unique<MemoryPrefs>(std::move(why)); }

}  // namespace pk

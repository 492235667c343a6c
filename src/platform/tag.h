#pragma once
// An object's tag: its text, and the bit of it the trigger pass filters pairs on.
// - Each distinct text gets a bit of its own, in the order first seen, for the first 31 texts;
//   later texts all share the last bit (so their listeners also hear one another's areas).
// - A listener that declares the tags it reacts to (Component::listen_for_tags) is told only
//   of areas with one of them, and a pair no listener of either side can hear is never made.
#include <cstdint>
#include <string>
#include <string_view>

namespace pk {

// The bit of a tag's text; the same text gives the same bit for the whole process.
uint32_t tag_bit(std::string_view text);
inline constexpr uint32_t k_every_tag = 0xFFFFFFFFu;

class Tag {
public:
    Tag() : Tag(std::string_view("Untagged")) {}
    explicit Tag(std::string_view text) : m_text(text), m_bit(tag_bit(text)) {}
    Tag& operator=(std::string_view text) {
        m_text = text;
        m_bit = tag_bit(text);
        return *this;
    }
    Tag& operator=(const char* text) { return *this = std::string_view(text); }
    const std::string& str() const { return m_text; }
    operator const std::string&() const { return m_text; }
    uint32_t bit() const { return m_bit; }
    friend bool operator==(const Tag& t, std::string_view text) { return t.m_text == text; }
    friend bool operator==(const Tag& a, const Tag& b) { return a.m_text == b.m_text; }

private:
    std::string m_text;
    uint32_t m_bit;
};

}  // namespace pk

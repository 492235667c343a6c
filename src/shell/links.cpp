/*
 * Reads the outside addresses from a JSON settings file over built-in defaults, and passes an
 * address to the device only after checking its form. The settings are loaded once, on first use,
 * and shared from then on.
 */
#include "shell/links.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/log.h"

namespace shell {

LinkSettings load_link_settings(const std::filesystem::path& file) {
    LinkSettings s;
    // The read is limited to 64 KiB (64 << 10 = 65536 bytes).
    std::optional<std::string> text = pk::read_text_file(file, 64u << 10);
    if (!text) {
        pk::log_line("links: " + file.string() + " not readable, built-in addresses used");
        return s;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object
    // test below.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        pk::log_line("links: " + file.string() + " is not a JSON object, built-in addresses used");
        return s;
    }
    for (auto [key, field] : {std::pair{"store", &s.store}, {"social", &s.social}, {"video", &s.video}, {"games", &s.games}}) {
        auto it = j.find(key);
        // A missing key is normal and keeps its default silently; only a wrong type is logged.
        if (it == j.end()) continue;
        if (it->is_string()) *field = it->get<std::string>();
        else pk::log_line(std::string("links: \"") + key + "\" is not a text, built-in address used");
    }
    return s;
}

const LinkSettings& link_settings() {
    static const LinkSettings s = load_link_settings(pk::asset_dir() / "settings" / "links.json");
    return s;
}

bool is_web_address(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // No control characters or spaces: the address goes to the desktop's opener as one word.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool open_link(pk::Device& device, const std::string& url) {
    if (!is_web_address(url)) {
        pk::log_line("link refused (not an http or https address): " + url);
        return false;
    }
    device.open_url(url);
    return true;
}

}  // namespace shell

#pragma once
// Outside links: the game's store page and the publisher's three pages. The addresses are
// settings (assets/settings/links.json, with built-in defaults); only http and https
// addresses are ever opened, whatever the file says.
#include <filesystem>
#include <string>
#include <string_view>

namespace pk {
struct Device;
}

namespace shell {

struct LinkSettings {
    std::string store = "https://play.example.com/store/apps/details?id=com.pipkeep.game";
    std::string social = "https://social.example.com/pipkeep.games";
    std::string video = "https://video.example.com/@pipkeepgames";
    std::string games = "https://play.example.com/store/apps/dev?id=pipkeep-games";
};

// Reads the settings file; a missing or unreadable file, or a field that is not a text, keeps
// the default of that field (with one log line).
LinkSettings load_link_settings(const std::filesystem::path& file);
// The shipped settings file.
const LinkSettings& link_settings();

bool is_web_address(std::string_view url);
// Opens the address in the browser (logged; handed to the desktop in the window), or refuses
// with a log line when it is not an http or https address.
bool open_link(pk::Device& device, const std::string& url);

}  // namespace shell

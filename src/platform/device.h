#pragma once
// What the game may ask of the device. The window backend fills it; tests set it by hand.
#include <functional>
#include <string>
#include <vector>

namespace pk {

struct Device {
    int screen_width = 1080;
    int screen_height = 1920;
    bool portrait = true;
    int target_frame_rate = 60;
    bool never_sleep = false;
    bool multi_touch = true;
    std::string region = "KR";            // two-letter locale region
    std::string advertising_id = "00000000-0000-0000-0000-000000000000";
    bool tracking_allowed = false;
    std::string install_referrer;
    bool windowed = false;                // a real window: URLs may open in a browser
    bool quit_requested = false;
    std::vector<std::string> opened_urls; // every URL the game asked to open, in order
    // Set by the window backend: opens a URL in the player's browser (never in tests).
    std::function<void(const std::string&)> browser;

    void open_url(const std::string& url);
    void quit() { quit_requested = true; }
};

}  // namespace pk

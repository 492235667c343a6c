#pragma once
// The windowed game loop and the headless screenshot, both drawing through Drawer.
#include <functional>
#include <string>

#include "platform/runtime.h"
#include "platform/texture_atlas.h"

namespace pk::sdl {

struct WindowOptions {
    int width = 540, height = 960;
    // The window's size, place and full screen as the player left them, kept in the preference
    // store; off when the size is given on the command line (that run changes nothing).
    bool remember_geometry = true;
    std::string title = "Pipkeep";
    float quit_after_seconds = 0;  // > 0: quit by itself (end-to-end tests)
    std::string screenshot;        // written when the window closes
    // A recording watches each input event as it reaches the runtime and each frame before it runs.
    std::function<void(const InputEvent&)> on_input;
    std::function<void(float real_dt)> on_frame;
    // Called once the renderer exists, before the atlas is first read (start-up work finishes
    // there), and after each frame is presented.
    std::function<void()> before_first_frame, frame_shown;
    // F12: where this screenshot goes (a new file name each time); empty: no screenshots.
    std::function<std::string()> next_screenshot_path;
};

// Starts SDL's video on a real display: false when there is none (no DISPLAY or WAYLAND_DISPLAY,
// and no SDL_VIDEODRIVER chosen by hand), so the caller can say so instead of running a window
// nobody sees.
bool start_video();
inline constexpr const char* k_no_display = "no display found; set DISPLAY or run with --headless";

// Opens the window (falling back to a software renderer), runs frames until quit, returns the
// process exit code.
int run_window(Runtime& rt, const TextureAtlas& atlas, const WindowOptions& options);

// Draws the runtime's current frame into an offscreen surface and writes it as PNG.
bool save_screenshot(Runtime& rt, const TextureAtlas& atlas, int width, int height, const std::string& path, std::string& error);

}  // namespace pk::sdl

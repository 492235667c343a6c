/*
 * Runs the game in an SDL window and writes pictures of it as PNG. run_window starts video if the
 * caller has not, opens the window where it was last left, and then repeats one cycle: SDL events
 * become InputEvents in canvas coordinates, the runtime ticks, and the draw list is collected,
 * drawn and presented. save_screenshot needs no window, since it draws the same list into a
 * surface in memory. In both, the Drawer lives in an inner block so that it is gone before its
 * renderer is destroyed.
 */
#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/frame_pacer.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/startup_trace.h"

namespace pk::sdl {

namespace {

Bitmap read_pixels(SDL_Renderer* r, int w, int h) {
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    // The null rectangle asks for the whole target, so w and h must be the renderer's output size:
    // the buffer is sized from them, with rows packed at w * 4 bytes.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), w * 4);
    // Blending can leave any alpha in the target; setting each fourth byte to 255 makes the
    // picture opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool write_png(const Bitmap& img, const std::string& path, std::string& error) {
    if (!write_file_atomic(path, encode_png(img))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The store's keys for the window, beside the game's own.
constexpr const char* k_window_w = "Window_Width";
constexpr const char* k_window_h = "Window_Height";
constexpr const char* k_window_x = "Window_X";
constexpr const char* k_window_y = "Window_Y";
constexpr const char* k_window_full = "Window_FullScreen";
// Means that no place is stored. Zero and negative coordinates are real places on a desktop with
// several monitors, so the mark lies far outside them.
constexpr int k_unplaced = -100000;

// x, y, w and h describe the window when it is not full screen, and keep those values while it is,
// so there is a size to go back to.
struct Geometry {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = 540, h = 960;
    bool full_screen = false;
};

// A stored place is used only where some display still shows the window's top-left part:
// a monitor unplugged since must not leave the window out of sight.
Geometry stored_geometry(const Prefs& prefs, const WindowOptions& opt) {
    Geometry g;
    g.w = opt.width;
    g.h = opt.height;
    if (!opt.remember_geometry) return g;
    // The limits keep a damaged entry from giving an unusable window: a stored width of 0 becomes
    // 160.
    g.w = std::clamp(prefs.get_int(k_window_w, opt.width), 160, 8192);
    g.h = std::clamp(prefs.get_int(k_window_h, opt.height), 160, 8192);
    g.full_screen = prefs.get_bool(k_window_full, false);
    const int x = prefs.get_int(k_window_x, k_unplaced), y = prefs.get_int(k_window_y, k_unplaced);
    if (x == k_unplaced || y == k_unplaced) return g;
    for (int d = 0, n = SDL_GetNumVideoDisplays(); d < n; ++d) {
        SDL_Rect bounds;
        // Any overlap with this 64 px square will do. On a single display 1920 wide, x = 1900
        // still shows 20 px and is accepted, while x = 1920 shows nothing and the window is
        // centred.
        const SDL_Rect corner{x, y, 64, 64};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_HasIntersection(&bounds, &corner)) {
            g.x = x;
            g.y = y;
            break;
        }
    }
    return g;
}

void store_geometry(Prefs& prefs, const Geometry& g) {
    prefs.set_int(k_window_w, g.w);
    prefs.set_int(k_window_h, g.h);
    // SDL_WINDOWPOS_CENTERED is a request to SDL and not a coordinate, so it is not written, and a
    // place stored earlier stays as it was.
    if (g.x != int(SDL_WINDOWPOS_CENTERED)) {
        prefs.set_int(k_window_x, g.x);
        prefs.set_int(k_window_y, g.y);
    }
    prefs.set_bool(k_window_full, g.full_screen);
}

// The battle's shortcut keys (space, 1 to 6, P); 0 for any other key.
char shortcut_of(const SDL_Keysym& k) {
    // Combinations with Ctrl, Alt or the system key are not shortcuts; Shift makes no difference.
    if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return 0;
    if (k.sym == SDLK_SPACE) return ' ';
    if (k.sym == SDLK_p) return 'p';
    // SDL numbers the digit keys in a row, and the keypad's 1 to 6 as well, so the distance from
    // the first gives the digit: SDLK_KP_3 gives '3'.
    if (k.sym >= SDLK_1 && k.sym <= SDLK_6) return char('1' + (k.sym - SDLK_1));
    if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_6) return char('1' + (k.sym - SDLK_KP_1));
    return 0;
}

// Turns output pixels into canvas units, with the origin at the centre and y running up. In a
// viewport at x = 100 and 400 wide, pixel 400 gives 0.75 - 0.5, a quarter of the canvas width
// right of the centre. Points on the letterbox bars are not clamped and land outside the canvas.
Vec2 to_canvas(const Viewport& vp, float x, float y) {
    return {((x - float(vp.x)) / float(vp.w) - 0.5f) * k_canvas_width, (0.5f - (y - float(vp.y)) / float(vp.h)) * k_canvas_height};
}

}  // namespace

// Draws the current state at the size asked for, whatever the window's size. It does not tick the
// runtime, so a picture taken in the middle of a game does not advance it.
bool save_screenshot(Runtime& rt, const TextureAtlas& atlas, int width, int height, const std::string& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) { error = SDL_GetError(); return false; }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) { error = SDL_GetError(); SDL_FreeSurface(surface); return false; }
    bool ok;
    {
        Drawer drawer(renderer, atlas);
        std::vector<DrawItem> items;
        collect_draw_items(rt.roots(), items);
        drawer.draw(items, fit_portrait(width, height));
        SDL_RenderPresent(renderer);
        ok = write_png(read_pixels(renderer, width, height), path, error);
    }
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return ok;
}

// Returns false before touching SDL when the environment names neither a video driver nor a
// display. Calling it ahead of run_window is allowed, as that starts video only if it is not yet
// running.
bool start_video() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A named driver is enough by itself, so SDL's dummy driver can run on a machine without a
    // display.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A software renderer draws straight into the window's own picture: by default SDL would
    // put an OpenGL texture under it, and starting OpenGL on a machine without a GPU costs
    // a tenth of a second before the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    log_chatter(std::string("video: ") + SDL_GetError());
    return false;
}

int run_window(Runtime& rt, const TextureAtlas& atlas, const WindowOptions& opt) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !start_video()) {
        log_line(k_no_display);
        return 1;
    }
    startup_mark("video");
    // Must follow the start of video, because the stored place is compared with the displays SDL
    // reports.
    Geometry geometry = stored_geometry(rt.prefs(), opt);
    SDL_Window* window = SDL_CreateWindow(opt.title.c_str(), geometry.x, geometry.y, geometry.w, geometry.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                              (geometry.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        log_line(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Below half the default size the smallest texts stop being readable; any larger shape is
    // letterboxed to 9:16.
    SDL_SetWindowMinimumSize(window, 270, 480);
    startup_mark("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Only a first guess, since SDL may grant a renderer without the vsync that was asked for. The
    // flags read back below settle it.
    bool vsync = renderer != nullptr;
    if (!renderer) {
        log_line(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log_line(std::string("cannot draw: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Left false, vsync makes the main loop wait on the pacer after each frame; without either,
    // the loop would run as fast as it can.
    if (SDL_RendererInfo info; SDL_GetRendererInfo(renderer, &info) == 0)
        vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    rt.device().windowed = true;
    // Only web addresses reach the browser: a URL from outside must not start a local program.
    rt.device().browser = [](const std::string& url) {
        if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) SDL_OpenURL(url.c_str());
        else log_line("not opened (not a web address): " + url);
    };

    int exit_code = 0;
    startup_mark("renderer");
    // The atlas is awaited before the first update, so the first screen's clock starts with a
    // frame that can be shown.
    if (opt.before_first_frame) opt.before_first_frame();
    startup_mark("atlas-ready");
    {
        Drawer drawer(renderer, atlas);
        startup_mark("atlas-uploaded");
        FramePacer pacer;
        std::vector<DrawItem> items;
        items.reserve(2048);
        Viewport vp;
        bool first_frame = true;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        // Read after the atlas wait and upload, so that neither counts towards the first frame's
        // time or quit_after_seconds.
        Uint64 last = SDL_GetPerformanceCounter();
        const Uint64 start = last;
        bool running = true;
        // Mouse and touch each keep their own state. A move or release without a press before it
        // is dropped, so from either source the game gets PointerDrag and PointerUp only after a
        // PointerDown.
        bool dragging = false;
        SDL_FingerID finger = 0;
        bool finger_down = false;
        // on_input sees the event before it is queued for the runtime.
        auto send = [&](InputEvent e) {
            if (opt.on_input) opt.on_input(e);
            rt.input().push(e);
        };
        auto canvas_at = [&](InputKind kind, float x, float y) { send({kind, to_canvas(vp, x, y)}); };
        // The windowed size and place, followed as the player changes them (not while full screen).
        auto follow_window = [&] {
            // In these states SDL reports a size that is not the one to restore, so the last
            // windowed values are kept.
            if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
            SDL_GetWindowSize(window, &geometry.w, &geometry.h);
            SDL_GetWindowPosition(window, &geometry.x, &geometry.y);
        };
        auto toggle_full_screen = [&] {
            // Has to come before the switch: going to full screen, this is the last moment the
            // windowed size can be read. Coming back, it returns early and leaves the remembered
            // size alone.
            follow_window();
            geometry.full_screen = !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
            SDL_SetWindowFullscreen(window, geometry.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            if (opt.remember_geometry) store_geometry(rt.prefs(), geometry);
        };
        auto take_screenshot = [&] {
            if (!opt.next_screenshot_path) return;
            const std::string path = opt.next_screenshot_path();
            std::string error;
            if (save_screenshot(rt, atlas, int(k_canvas_width), int(k_canvas_height), path, error)) log_line("screenshot: " + path);
            else log_line("screenshot failed: " + error);
        };
        // The loop ends when the window is closed, when the time limit is reached or when the game
        // itself asks to quit; each is noticed after the current frame is finished.
        while (running && !rt.device().quit_requested) {
            int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
            SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
            SDL_GetWindowSize(window, &win_w, &win_h);
            vp = fit_portrait(out_w, out_h);
            // Mouse positions come in window units and drawing is in pixels. A window 540 wide
            // with 1080 pixels gives dpi_x = 2, so mouse x 100 is pixel 200. A size of zero falls
            // back to 1 instead of dividing by it.
            float dpi_x = win_w > 0 ? float(out_w) / float(win_w) : 1.f, dpi_y = win_h > 0 ? float(out_h) / float(win_h) : 1.f;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_KEYDOWN: {
                        const SDL_Keysym& k = e.key.keysym;
                        const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
                        // Tested ahead of the repeat check, so holding the key keeps sending Back.
                        // The other keys act once for each press.
                        if (k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK) send({InputKind::Back, {}});
                        else if (e.key.repeat) break;
                        else if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) toggle_full_screen();
                        else if (k.sym == SDLK_F12) take_screenshot();
                        else if (char key = shortcut_of(k)) send({InputKind::Key, {}, key});
                        break;
                    }
                    case SDL_MOUSEWHEEL: {
                        int mx = 0, my = 0;
                        // The place is asked from the mouse state and is in window units, so it
                        // needs the same scaling as the buttons.
                        SDL_GetMouseState(&mx, &my);
                        // The precise value keeps the fractions a touchpad sends. A flipped
                        // direction means the system has already reversed the sign, so it is
                        // turned back and the same movement gives the same sign everywhere.
                        float notches = e.wheel.preciseY;
                        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                        if (notches != 0) send({InputKind::Wheel, to_canvas(vp, float(mx) * dpi_x, float(my) * dpi_y), 0, notches});
                        break;
                    }
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) follow_window();
                        // Minimising a window usually takes its focus too, so Background can
                        // arrive twice in a row, and Foreground likewise on the way back.
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                            send({InputKind::Background, {}});
                        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                            send({InputKind::Foreground, {}});
                        break;
                    // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID: counted once, as touches.
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                        dragging = true;
                        canvas_at(InputKind::PointerDown, float(e.button.x) * dpi_x, float(e.button.y) * dpi_y);
                        break;
                    case SDL_MOUSEMOTION:
                        if (e.motion.which == SDL_TOUCH_MOUSEID || !dragging) break;
                        canvas_at(InputKind::PointerDrag, float(e.motion.x) * dpi_x, float(e.motion.y) * dpi_y);
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !dragging) break;
                        dragging = false;
                        canvas_at(InputKind::PointerUp, float(e.button.x) * dpi_x, float(e.button.y) * dpi_y);
                        break;
                    case SDL_FINGERDOWN:
                        if (finger_down) break;  // one pointer: further fingers are ignored
                        finger_down = true;
                        finger = e.tfinger.fingerId;
                        // SDL gives finger positions as fractions of the window from 0 to 1, so
                        // they are multiplied by the output size and need no dpi factor: 0.5 of
                        // 1080 is pixel 540.
                        canvas_at(InputKind::PointerDown, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        break;
                    case SDL_FINGERMOTION:
                        if (finger_down && e.tfinger.fingerId == finger)
                            canvas_at(InputKind::PointerDrag, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        break;
                    case SDL_FINGERUP:
                        if (finger_down && e.tfinger.fingerId == finger) {
                            // Frees the pointer for the next finger that goes down. One already
                            // resting on the screen is not taken over, as its down event has
                            // passed.
                            finger_down = false;
                            canvas_at(InputKind::PointerUp, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        }
                        break;
                    default: break;
                }
            }
            Uint64 now = SDL_GetPerformanceCounter();
            // The counters are subtracted as integers before the conversion, so no precision is
            // lost however long the machine has been running.
            float real_dt = float(double(now - last) / double(freq));
            last = now;
            // After a stall of 2 seconds the game moves on by 0.25, so it falls behind the clock
            // instead of jumping ahead. on_frame gets the capped value as well.
            real_dt = std::min(real_dt, 0.25f);
            if (opt.on_frame) opt.on_frame(real_dt);
            rt.tick(real_dt);
            if (first_frame) startup_mark("first-update");
            // Collected after the tick, so the frame shows the state that the tick has just
            // produced.
            collect_draw_items(rt.roots(), items);
            drawer.draw(items, vp);
            if (first_frame) startup_mark("first-draw");
            SDL_RenderPresent(renderer);
            if (first_frame) startup_mark("first-present");
            first_frame = false;
            if (opt.frame_shown) opt.frame_shown();
            // Measured on the real clock, not on the capped steps, and only after presenting, so
            // even a tiny limit shows one frame.
            if (opt.quit_after_seconds > 0 && double(now - start) / double(freq) >= opt.quit_after_seconds) running = false;
            if (!vsync) pacer.wait(rt.device().target_frame_rate);  // where vsync is refused
        }
        if (!opt.screenshot.empty()) {
            int out_w = 0, out_h = 0;
            SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
            // The frame is drawn again because the back buffer's content is undefined once
            // presented; the pixels are read before any further present.
            collect_draw_items(rt.roots(), items);
            drawer.draw(items, vp);
            std::string error;
            if (!write_png(read_pixels(renderer, out_w, out_h), opt.screenshot, error)) {
                log_line(error);
                exit_code = 1;
            }
        }
    }
    // Catches moves and resizes made since the last full-screen switch.
    if (opt.remember_geometry) store_geometry(rt.prefs(), geometry);
    // Taken down in reverse order of creation: the renderer belongs to the window, and both need
    // SDL still running.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return exit_code;
}

}  // namespace pk::sdl

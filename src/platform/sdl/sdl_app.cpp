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
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), w * 4);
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

}  // namespace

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
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return ok;
}

int run_window(Runtime& rt, const TextureAtlas& atlas, const WindowOptions& opt) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A software renderer draws straight into the window's own picture: by default SDL would
    // put an OpenGL texture under it, and starting OpenGL on a machine without a GPU costs
    // a tenth of a second before the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_line(std::string("no display (") + SDL_GetError() + "): running without a visible window");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_line(std::string("cannot start video: ") + SDL_GetError());
            return 1;
        }
    }
    startup_mark("video");
    SDL_Window* window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log_line(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    startup_mark("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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
        Uint64 last = SDL_GetPerformanceCounter();
        const Uint64 start = last;
        bool running = true;
        bool dragging = false;
        SDL_FingerID finger = 0;
        bool finger_down = false;
        auto send = [&](InputEvent e) {
            if (opt.on_input) opt.on_input(e);
            rt.input().push(e);
        };
        auto canvas_at = [&](InputKind kind, float x, float y) { send({kind, canvas_at_pixel(vp, x, y)}); };
        while (running && !rt.device().quit_requested) {
            int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
            SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
            SDL_GetWindowSize(window, &win_w, &win_h);
            vp = fit_portrait(out_w, out_h);
            float dpi_x = win_w > 0 ? float(out_w) / float(win_w) : 1.f, dpi_y = win_h > 0 ? float(out_h) / float(win_h) : 1.f;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_KEYDOWN:
                        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) send({InputKind::Back, {}});
                        break;
                    case SDL_WINDOWEVENT:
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
                        canvas_at(InputKind::PointerDown, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        break;
                    case SDL_FINGERMOTION:
                        if (finger_down && e.tfinger.fingerId == finger)
                            canvas_at(InputKind::PointerDrag, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        break;
                    case SDL_FINGERUP:
                        if (finger_down && e.tfinger.fingerId == finger) {
                            finger_down = false;
                            canvas_at(InputKind::PointerUp, e.tfinger.x * float(out_w), e.tfinger.y * float(out_h));
                        }
                        break;
                    default: break;
                }
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float real_dt = float(double(now - last) / double(freq));
            last = now;
            real_dt = std::min(real_dt, 0.25f);
            if (opt.on_frame) opt.on_frame(real_dt);
            rt.tick(real_dt);
            if (first_frame) startup_mark("first-update");
            collect_draw_items(rt.roots(), items);
            drawer.draw(items, vp);
            if (first_frame) startup_mark("first-draw");
            SDL_RenderPresent(renderer);
            if (first_frame) startup_mark("first-present");
            first_frame = false;
            if (opt.frame_shown) opt.frame_shown();
            if (opt.quit_after_seconds > 0 && double(now - start) / double(freq) >= opt.quit_after_seconds) running = false;
            if (!vsync) pacer.wait(rt.device().target_frame_rate);  // where vsync is refused
        }
        if (!opt.screenshot.empty()) {
            int out_w = 0, out_h = 0;
            SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
            collect_draw_items(rt.roots(), items);
            drawer.draw(items, vp);
            std::string error;
            if (!write_png(read_pixels(renderer, out_w, out_h), opt.screenshot, error)) {
                log_line(error);
                exit_code = 1;
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return exit_code;
}

}  // namespace pk::sdl

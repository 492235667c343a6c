// The drawer leaves out what a later opaque picture hides over the whole view, and nothing else:
// a cover with any gap, see-through pixel, turn or partial fill lets what lies under it draw.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "platform/draw.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/ui.h"

namespace {

// Three 4 x 4 sprites: solid red, solid green, and green with one half-transparent pixel.
pk::TextureAtlas test_atlas() {
    // The sprites start at x = 1, 6 and 11 in rows 1 to 4, so one column or more of clear pixels
    // separates them. names and rects match by position, and index_names() runs once both are
    // filled.
    pk::TextureAtlas a;
    a.width = 16;
    a.height = 8;
    a.rgba.assign(size_t(a.width * a.height * 4), 0);
    auto fill = [&](int x0, uint8_t r, uint8_t g) {
        for (int y = 1; y < 5; ++y)
            for (int x = x0; x < x0 + 4; ++x) {
                uint8_t* p = &a.rgba[size_t((y * a.width + x) * 4)];
                p[0] = r, p[1] = g, p[2] = 0, p[3] = 255;
            }
    };
    fill(1, 255, 0);
    fill(6, 0, 255);
    fill(11, 0, 255);
    // Row 2, column 12 lies inside the third sprite, which spans columns 11 to 14. The + 3 selects
    // the alpha byte, so the colour stays green and only the opacity drops.
    a.rgba[size_t((2 * a.width + 12) * 4 + 3)] = 128;
    a.names = {"test_red", "test_green", "test_green_holed"};
    a.rects = {{1, 1, 4, 4}, {6, 1, 4, 4}, {11, 1, 4, 4}};
    a.index_names();
    return a;
}

// hidden is the drawer's own count of items it left out. pixels holds the canvas row by row, 90 to
// a row, so the pixel at (x, y) is at y * 90 + x.
struct Frame {
    size_t hidden = 0;
    std::vector<uint32_t> pixels;
};

// A red square under a cover over the whole canvas, drawn at 90 x 160 in software.
Frame draw(const pk::TextureAtlas& atlas, const std::function<void(pk::Object&, pk::Image&)>& shape_cover, bool with_under = true) {
    pk::Runtime rt;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    if (with_under) pk::add_image(rt.create("Under", &canvas), "test_red", {400, 400});
    pk::Object& cover = rt.create("Cover", &canvas);
    // The extra 40 units push the cover past the canvas on every side, so a case has to shrink or
    // move it to open a gap.
    pk::Image& image = pk::add_image(cover, "test_green", {pk::k_canvas_width + 40, pk::k_canvas_height + 40});
    // The case changes the cover before the items are collected, so the drawer sees the final
    // shape.
    shape_cover(cover, image);
    rt.wake_pending();
    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(rt.roots(), items);

    Frame f;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope ends the drawer's life while its renderer still exists, so
        // hidden_items() has to be read inside it.
        pk::sdl::Drawer drawer(renderer, atlas);
        drawer.draw(items, pk::sdl::fit_portrait(90, 160));
        // SDL may queue drawing commands; presenting carries them out, so the surface is complete
        // when its pixels are copied below.
        SDL_RenderPresent(renderer);
        f.hidden = drawer.hidden_items();
    }
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    // Copying the surface as one run relies on rows without padding: 90 pixels of 4 bytes give a
    // pitch of 360.
    f.pixels.assign(p, p + 90 * 160);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return f;
}

}  // namespace

TEST(DrawerCover, AnOpaqueFullViewPictureHidesWhatIsUnderItAndTheFrameIsTheSame) {
    const pk::TextureAtlas atlas = test_atlas();
    const auto plain = [](pk::Object&, pk::Image&) {};
    const Frame covered = draw(atlas, plain);
    EXPECT_EQ(covered.hidden, 1u);
    // The reference frame never had the red square, so equality proves that skipping it changed no
    // pixel.
    EXPECT_EQ(covered.pixels, draw(atlas, plain, false).pixels);
    EXPECT_EQ(covered.pixels[80 * 90 + 45] & 0xffffff, 0x00ff00u);
}

TEST(DrawerCover, ACoverThatLetsAnythingThroughHidesNothing) {
    const pk::TextureAtlas atlas = test_atlas();
    // Each case spoils one property of a cover that would otherwise hide the square. A mirrored
    // cover is expected to hide nothing too, although flipping leaves its pixels opaque.
    const struct {
        const char* what;
        std::function<void(pk::Object&, pk::Image&)> shape;
    } cases[] = {
        {"not quite opaque", [](pk::Object&, pk::Image& i) { i.color.a = 0.99f; }},
        {"a see-through pixel", [](pk::Object&, pk::Image& i) { i.set_sprite("test_green_holed"); }},
        {"turned", [](pk::Object& o, pk::Image&) { o.rotation = 0.5f; }},
        {"a pixel short at the right", [](pk::Object& o, pk::Image& i) {
             // At exactly the canvas width, a shift of 13 units to the left uncovers a strip of 13
             // units at the right edge.
             i.size = {pk::k_canvas_width, pk::k_canvas_height + 40};
             o.local_position.x = -13;
         }},
        {"filled part way", [](pk::Object&, pk::Image& i) {
             i.fill_method = pk::FillMethod::Horizontal;
             i.fill_amount = 0.999f;
         }},
        {"mirrored", [](pk::Object&, pk::Image& i) { i.flip_x = true; }},
    };
    for (const auto& c : cases) EXPECT_EQ(draw(atlas, c.shape).hidden, 0u) << c.what;
    // The translucent cover shows the red square through it.
    const Frame seen = draw(atlas, cases[0].shape);
    // In ARGB8888 the red channel sits in bits 16 to 23. An alpha of 0.99 leaves about one
    // hundredth of 255, a step or so either side of 3, so the check asks only for more than zero.
    EXPECT_GT((seen.pixels[80 * 90 + 45] >> 16) & 0xff, 0u);
}

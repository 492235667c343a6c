// The drawer leaves out what a later opaque picture hides over the whole view, and nothing else:
// a cover with any gap, see-through pixel, turn or partial fill lets what lies under it draw.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/draw.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_drawer.h"
#include "platform/ui.h"

namespace {

// Four 4 x 4 sprites: solid red, solid green, green with one half-transparent pixel, and a
// ramp whose every pixel differs (stretching any part of it shows which part).
pk::TextureAtlas test_atlas() {
    pk::TextureAtlas a;
    a.width = 16;
    a.height = 16;
    // Every pixel starts fully transparent, so the columns and rows between the sprites, such as
    // column 5 between red (1 to 4) and green (6 to 9), stay clear.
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
    // Offset 3 is the alpha byte of pixel (12, 2), which lies inside the third sprite's columns 11
    // to 14 and rows 1 to 4. Its colour stays green; only its alpha drops to 128.
    a.rgba[size_t((2 * a.width + 12) * 4 + 3)] = 128;
    for (int y = 9; y < 13; ++y)
        for (int x = 1; x < 5; ++x) {
            uint8_t* p = &a.rgba[size_t((y * a.width + x) * 4)];
            // No channel wraps for x 1 to 4 and y 9 to 12: red runs 60 to 240, green 180 to 240,
            // blue down to 255 - 4 * 12 * 3 = 111, alpha 160 to 250. Since alpha stays below 255,
            // the ramp is see-through everywhere.
            p[0] = uint8_t(x * 60), p[1] = uint8_t(y * 20), p[2] = uint8_t(255 - x * y * 3), p[3] = uint8_t(130 + x * 30);
        }
    a.names = {"test_red", "test_green", "test_green_holed", "test_ramp"};
    // Rect k belongs to name k, so both lists must keep the same order, and each rect must match
    // the pixels written above.
    a.rects = {{1, 1, 4, 4}, {6, 1, 4, 4}, {11, 1, 4, 4}, {1, 9, 4, 4}};
    a.index_names();
    return a;
}

struct Frame {
    size_t hidden = 0;
    std::vector<uint32_t> pixels;
};

// A red square under a cover over the whole canvas, drawn at 90 x 160 in software.
Frame draw(const pk::TextureAtlas& atlas, const std::function<void(pk::Object&, pk::Image&)>& shape_cover, bool with_under = true) {
    // Without the square the result is the reference for what the cover alone looks like.
    pk::Runtime rt;
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    if (with_under) pk::add_image(rt.create("Under", &canvas), "test_red", {400, 400});
    pk::Object& cover = rt.create("Cover", &canvas);
    // The cover is 40 units larger than the canvas each way, so a case that leaves its size alone
    // has slack at the edges.
    pk::Image& image = pk::add_image(cover, "test_green", {pk::k_canvas_width + 40, pk::k_canvas_height + 40});
    // Runs last, so a case can overwrite anything set above, and before the objects are woken and
    // collected.
    shape_cover(cover, image);
    rt.wake_pending();
    std::vector<pk::DrawItem> items;
    pk::collect_draw_items(rt.roots(), items);

    Frame f;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the surface's memory, so the result can be read
    // back without a window.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope destroys the drawer while its renderer still exists; the hidden count
        // has to be read before it ends.
        pk::sdl::Drawer drawer(renderer, atlas);
        drawer.draw(items, pk::sdl::fit_portrait(90, 160));
        SDL_RenderPresent(renderer);
        f.hidden = drawer.hidden_items();
    }
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    // Copies the rows as one run, which holds because a 32-bit row of 90 pixels takes exactly 360
    // bytes with no padding. The copy must come before the surface is freed.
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
    // The second frame never had a red square, so equal pixels show that skipping it changed
    // nothing.
    EXPECT_EQ(covered.pixels, draw(atlas, plain, false).pixels);
    // Row 80, column 45 is the middle of the canvas. The mask drops alpha, leaving pure green.
    EXPECT_EQ(covered.pixels[80 * 90 + 45] & 0xffffff, 0x00ff00u);
}

TEST(DrawerCover, ACoverThatLetsAnythingThroughHidesNothing) {
    const pk::TextureAtlas atlas = test_atlas();
    const struct {
        const char* what;
        std::function<void(pk::Object&, pk::Image&)> shape;
    } cases[] = {
        {"not quite opaque", [](pk::Object&, pk::Image& i) { i.color.a = 0.99f; }},
        {"a see-through pixel", [](pk::Object&, pk::Image& i) { i.set_sprite("test_green_holed"); }},
        {"turned", [](pk::Object& o, pk::Image&) { o.rotation = 0.5f; }},
        {"a pixel short at the right", [](pk::Object& o, pk::Image& i) {
             // Exactly canvas width and shifted 13 units left, the cover leaves a strip open on
             // the right. The height keeps its slack, so that strip is the only gap.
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
    // The shift takes the red channel of ARGB8888. The green cover adds no red itself, and at
    // alpha 0.99 only about 1% of 255 comes through, hence the test for more than zero. This
    // relies on the translucent case staying first in the table.
    EXPECT_GT((seen.pixels[80 * 90 + 45] >> 16) & 0xff, 0u);
}

namespace {

// Draws `frames` frames of a scene both with the drawer's kept work and from scratch, on a
// w x h surface; returns the first frame whose pixels differ, -1 for none.
int first_mismatch(int w, int h, const std::function<void(pk::Runtime&)>& build, const std::function<void(pk::Runtime&, int)>& step,
                   int frames = 6) {
    const pk::TextureAtlas atlas = test_atlas();
    pk::Runtime rt;
    build(rt);
    rt.wake_pending();
    struct Target {
        SDL_Surface* surface;
        SDL_Renderer* renderer;
        pk::sdl::Drawer* drawer;
    };
    Target targets[2];
    for (int k = 0; k < 2; ++k) {
        targets[k].surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        targets[k].renderer = SDL_CreateSoftwareRenderer(targets[k].surface);
        targets[k].drawer = new pk::sdl::Drawer(targets[k].renderer, atlas, SDL_PIXELFORMAT_RGB888);
        // The only difference between the two targets: the first keeps work between frames, the
        // second is the reference.
        targets[k].drawer->keep_work(k == 0);
    }
    int mismatch = -1;
    std::vector<pk::DrawItem> items;
    for (int f = 0; f < frames && mismatch < 0; ++f) {
        // The step also runs before frame 0, so the scene as built is never drawn unless the step
        // leaves it unchanged.
        step(rt, f);
        // Both drawers get the same list, so a difference in pixels can only come from the
        // drawing.
        pk::collect_draw_items(rt.roots(), items);
        for (Target& t : targets) {
            t.drawer->draw(items, pk::sdl::fit_portrait(w, h));
            SDL_RenderPresent(t.renderer);
        }
        // Both surfaces share size and format, hence pitch, so one compare covers all rows,
        // including the byte of each pixel that RGB888 leaves unused.
        if (std::memcmp(targets[0].surface->pixels, targets[1].surface->pixels, size_t(targets[0].surface->pitch) * size_t(h)) != 0)
            mismatch = f;
    }
    for (Target& t : targets) {
        // The drawer goes before its renderer, and the renderer before the surface it draws into.
        delete t.drawer;
        SDL_DestroyRenderer(t.renderer);
        SDL_FreeSurface(t.surface);
    }
    return mismatch;
}

pk::Object* find(pk::Runtime& rt, const char* name) {
    pk::Object* found = nullptr;
    std::function<void(pk::Object&)> walk = [&](pk::Object& o) {
        // The walk does not stop at a match, so with duplicate names the last one visited wins.
        // Callers use the result unchecked, so a step must name an object its scene builds.
        if (o.name == name) found = &o;
        for (pk::Object* c : o.children()) walk(*c);
    };
    for (pk::Object* r : rt.roots()) walk(*r);
    return found;
}

}  // namespace

// A 4 x 4 sprite stretched to odd sizes: kept where SDL stretches the whole sprite, left to SDL
// where a smaller clip makes it stretch a part, stretched afresh where its size changes; a
// backdrop under things that move or change.
TEST(DrawerKeptWork, EveryFrameMatchesOneDrawnFromScratch) {
    const auto backdrop_and = [](std::function<void(pk::Object& canvas)> more) {
        // Captures `more` by copy, because the returned builder runs long after this call has
        // ended.
        return [more](pk::Runtime& rt) {
            pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
            pk::add_image(rt.create("Back", &canvas), "test_green_holed", {pk::k_canvas_width, pk::k_canvas_height});
            pk::add_image(rt.create("Tint", &canvas), "test_ramp", {700, 900}, {1, 1, 1, 0.4f});
            more(canvas);
        };
    };
    const auto moves = [](const char* name, float dx) {
        // Moves on two frames and rests on the third: with dx 37 the six steps add 37, 37, 0, 37,
        // 37, 0. So both a changed and an unchanged position follow a drawn frame.
        return [name, dx](pk::Runtime& rt, int f) { find(rt, name)->local_position.x += f % 3 == 2 ? 0 : dx; };
    };
    const auto still = [](pk::Runtime&, int) {};
    const struct {
        const char* what;
        int w, h;
        std::function<void(pk::Runtime&)> build;
        std::function<void(pk::Runtime&, int)> step;
    } cases[] = {
        {"a stretched sprite that moves", 90, 160,
         backdrop_and([](pk::Object& c) { pk::add_image(c.rt().create("Mover", &c), "test_ramp", {310, 170}); }), moves("Mover", 37)},
        {"a mask cuts a stretched sprite", 90, 160,
         backdrop_and([](pk::Object& c) {
             pk::Object& mask = c.rt().create("Mask", &c);
             pk::add_image(mask, "test_green", {400, 400});
             mask.add<pk::RectMask>();
             pk::Object& cut = c.rt().create("Cut", &mask);
             pk::add_image(cut, "test_ramp", {330, 250});
             // Counted from centres, the sprite reaches 190 + 165 = 355 to the right, past the
             // mask's 200, so only part of it shows.
             cut.local_position = {190, 110, 0};
         }),
         moves("Cut", 11)},
        {"over the target's edge", 90, 160,
         backdrop_and([](pk::Object& c) {
             pk::Object& o = c.rt().create("Edge", &c);
             pk::add_image(o, "test_ramp", {350, 290});
             o.local_position = {470, -860, 0};
         }),
         still},
        {"letterboxed, over the view's edge", 130, 160,
         backdrop_and([](pk::Object& c) {
             pk::Object& o = c.rt().create("Side", &c);
             pk::add_image(o, "test_ramp", {350, 290});
             // A 130 x 160 target is wider than the 9:16 view, which takes 90 columns and leaves
             // 20 on each side. The steps push the sprite further left, over that edge.
             o.local_position = {-480, 300, 0};
         }),
         moves("Side", -9)},
        {"a stretched sprite that grows each frame", 90, 160,
         backdrop_and([](pk::Object& c) { pk::add_image(c.rt().create("Grower", &c), "test_ramp", {200, 140}); }),
         [](pk::Runtime& rt, int) {
             pk::Vec2& size = find(rt, "Grower")->get<pk::Image>()->size;
             // The step comes before the draw, so the sizes drawn run from 223 x 157 to 338 x 242
             // and no frame can reuse the stretch of the one before.
             size = {size.x + 23, size.y + 17};
         }},
        {"the backdrop changes colour", 90, 160, backdrop_and([](pk::Object&) {}),
         [](pk::Runtime& rt, int f) { find(rt, "Tint")->get<pk::Image>()->color.a = f < 4 ? 0.4f : 0.6f; }},
    };
    for (const auto& c : cases) EXPECT_EQ(first_mismatch(c.w, c.h, c.build, c.step), -1) << c.what;
}

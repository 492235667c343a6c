/*
 * Lays out a list of sprites as a grid of framed, labelled pictures on one canvas.
 * register_gallery keeps the list and installs a builder for the screen; build_gallery then groups
 * the names by the part before their last underscore, tries cell sizes in a dry run until the grid
 * fits, and places the cells by the same wrapping rules. A change to the spacing or wrapping has
 * to be made in both passes, or the chosen size no longer matches what is drawn.
 */
#include "demo/gallery_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/ui.h"
#include "scenes/startup_screen.h"

namespace scenes {

namespace {

// "mon_forest_normal_walk0" -> family "mon_forest_normal", label "walk0": rows per family keep
// the labels short enough to read.
std::pair<std::string, std::string> split_name(const std::string& name) {
    auto cut = name.rfind('_');
    // A name with no underscore, or with its only one in front, forms its own family and serves as
    // its own label.
    if (cut == std::string::npos || cut == 0) return {name, name};
    return {name.substr(0, cut), name.substr(cut + 1)};
}

// The first cell of a family shows the whole name, broken at the underscore nearest its middle.
std::string two_lines(const std::string& name) {
    // For "mon_forest_normal_walk0" (23 characters, middle 11) the underscores at 3, 10 and 17 lie
    // 8, 1 and 6 away, so it breaks after "mon_forest". On a tie the earlier underscore wins.
    size_t best = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == '_' && (best == std::string::npos || std::abs(int(i) - int(name.size() / 2)) < std::abs(int(best) - int(name.size() / 2))))
            best = i;
    if (best == std::string::npos || name.size() < 12) return name;
    return name.substr(0, best) + "\n" + name.substr(best + 1);
}

void build_gallery(pk::Runtime& rt, const std::vector<std::string>& names) {
    pk::Object& canvas = pk::make_canvas(rt, "Canvas", 100);
    pk::Object& bg = rt.create("Background", &canvas);
    bg.add<pk::Image>([](pk::Image& i) {
        i.size = {pk::k_canvas_width, pk::k_canvas_height};
        i.set_sprite("ui_white");
        i.color = pk::Color::rgb(0x1E2233);
    });
    // Families in order of first appearance, each a run of cells.
    std::vector<std::pair<std::string, std::vector<std::string>>> families;
    for (const auto& n : names) {
        auto [family, label] = split_name(n);
        auto it = std::find_if(families.begin(), families.end(), [&, &fam = family](auto& f) { return f.first == fam; });
        // push_back can move the vector's storage, so the iterator is taken afresh from the end.
        if (it == families.end()) families.push_back({family, {}}), it = families.end() - 1;
        it->second.push_back(n);
    }
    const float margin = 12, top = pk::k_canvas_height * 0.5f - 70;
    // Pick the largest cell that fits everything on one screen.
    float cell = 150;
    // If no size fits, the loop ends with cell at 40 and the grid is drawn at that size, even if
    // it runs past the bottom.
    for (; cell > 40; cell -= 2) {
        int cols = int((pk::k_canvas_width - 2 * margin) / cell);
        float y = 0;
        float x = 0;
        for (auto& f : families) {
            float w = float(f.second.size()) * cell;
            // A family that would cross the right edge starts a new row. With 10 columns of 100, a
            // family of 3 leaves x at 315; one of 7 would reach 1015, so it moves down.
            if (x > 0 && x + w > cols * cell) { x = 0; y += cell; }
            x += w + cell * 0.15f;
            // A family longer than a row wraps: 25 cells of 100 in 10 columns leave x at 2515,
            // which folds to 515 two rows lower, just where the drawing pass ends.
            while (x > cols * cell) { x -= cols * cell; y += cell; }
        }
        if (y + cell <= top * 2 - 40) break;
    }
    pk::Object& title = rt.create("Title", &canvas);
    title.local_position = {0, pk::k_canvas_height * 0.5f - 36, 0};
    title.add<pk::Text>([&](pk::Text& t) {
        t.text = "Sprite gallery: " + std::to_string(names.size()) + " sprites";
        t.font_size = 36;
        t.size = {1000, 60};
    });
    const int cols = int((pk::k_canvas_width - 2 * margin) / cell);
    const float left = -pk::k_canvas_width * 0.5f + margin;
    float x = 0, y = 0;
    for (auto& [family, members] : families) {
        float w = float(members.size()) * cell;
        if (x > 0 && x + w > cols * cell) { x = 0; y += cell; }
        bool first = true;
        for (const auto& n : members) {
            // The half unit absorbs rounding in the summed x, so the last cell of a full row is
            // not pushed down.
            if (x + cell > cols * cell + 0.5f) { x = 0; y += cell; }
            float cx = left + x + cell * 0.5f, cy = top - y - cell * 0.5f;
            pk::Object& frame = rt.create(n, &canvas);
            frame.local_position = {cx, cy, 0};
            frame.add<pk::Image>([&](pk::Image& i) {
                i.set_sprite("ui_white");
                i.size = {cell - 4, cell - 4};
                i.color = pk::Color::rgb(0x2A3048);
            });
            pk::Object& pic = rt.create("Picture", &frame);
            pic.local_position = {0, cell * 0.14f, 0};
            pic.add<pk::Image>([&](pk::Image& i) {
                i.set_sprite(n);
                i.size = {cell * 0.6f, cell * 0.6f};
            });
            pk::Object& label = rt.create("Label", &frame);
            label.local_position = {0, first ? -cell * 0.3f : -cell * 0.34f, 0};
            label.add<pk::Text>([&](pk::Text& t) {
                auto [fam, suffix] = split_name(n);
                t.text = first ? two_lines(n) : suffix;
                // Two lines of the longest family and member names fit the cell unsqueezed.
                t.font_size = std::max(8.f, cell * 0.09f);
                t.size = {cell - 6, first ? cell * 0.34f : cell * 0.2f};
                t.bold = false;
                t.color = first ? pk::Color::rgb(0xFFD23F) : pk::Color::rgb(0xFFFFFF);
            });
            first = false;
            x += cell;
        }
        x += cell * 0.15f;
    }
}

}  // namespace

void register_gallery(pk::Runtime& rt, std::vector<std::string> sprite_names) {
    // The builder runs after this function has returned, so it shares ownership of the list
    // instead of referring to the parameter.
    auto names = std::make_shared<std::vector<std::string>>(std::move(sprite_names));
    rt.register_screen(k_gallery_screen, [names](pk::Runtime& r) { build_gallery(r, *names); });
}

}  // namespace scenes

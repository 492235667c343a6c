// pipkeep-paint-atlas FILE: paints the sprite atlas and writes it as the file shipped beside the
// tables, so a first launch reads it instead of painting (the build runs this; see
// art/atlas_cache.h for the format).
// pipkeep-paint-atlas --glyphs FILE: paints the glyph atlas of a backend without a font renderer
// (the browser build's), with the fonts the window draws text with (platform/glyph_atlas.h).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "art/atlas_cache.h"
#include "platform/files.h"
#include "platform/glyph_atlas.h"
#include "platform/sdl/glyph_bake.h"

namespace {

int paint_glyphs(const char* path) {
    std::string error;
    const auto glyphs = pk::sdl::bake_glyphs(error);
    if (!glyphs) {
        std::fprintf(stderr, "pipkeep-paint-atlas: %s\n", error.c_str());
        return 1;
    }
    if (pk::write_file_atomic(path, pk::encode_glyph_atlas(*glyphs))) return 0;
    std::fprintf(stderr, "pipkeep-paint-atlas: could not write %s\n", path);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--glyphs") == 0) return paint_glyphs(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pipkeep-paint-atlas FILE | pipkeep-paint-atlas --glyphs FILE\n");
        return 2;
    }
    try {
        if (pk::art::paint_atlas_file(argv[1])) return 0;
        std::fprintf(stderr, "pipkeep-paint-atlas: could not write %s\n", argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pipkeep-paint-atlas: %s\n", e.what());
    }
    return 1;
}

// pipkeep-bake: paints what the browser build cannot paint at start-up (it has one thread and
// no font renderer): the sprite atlas and the glyph atlas, each written as one file.
#include <cstdio>
#include <cstring>
#include <string>

#include "art/atlas.h"
#include "art/atlas_cache.h"
#include "platform/files.h"
#include "platform/glyph_atlas.h"
#include "platform/sdl/glyph_bake.h"

int main(int argc, char** argv) {
    std::string atlas_file, glyphs_file;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--atlas") == 0) atlas_file = argv[i + 1];
        else if (std::strcmp(argv[i], "--glyphs") == 0) glyphs_file = argv[i + 1];
    }
    if (atlas_file.empty() || glyphs_file.empty() || argc != 5) {
        std::fprintf(stderr, "usage: pipkeep-bake --atlas FILE --glyphs FILE\n");
        return 2;
    }
    const pk::art::Atlas atlas = pk::art::build_atlas();
    if (!pk::write_file_atomic(atlas_file, pk::art::encode_atlas(atlas, pk::art::k_baked_atlas_id))) {
        std::fprintf(stderr, "pipkeep-bake: cannot write %s\n", atlas_file.c_str());
        return 1;
    }
    std::string error;
    const auto glyphs = pk::sdl::bake_glyphs(error);
    if (!glyphs) {
        std::fprintf(stderr, "pipkeep-bake: %s\n", error.c_str());
        return 1;
    }
    if (!pk::write_file_atomic(glyphs_file, pk::encode_glyph_atlas(*glyphs))) {
        std::fprintf(stderr, "pipkeep-bake: cannot write %s\n", glyphs_file.c_str());
        return 1;
    }
    std::printf("pipkeep-bake: %zu sprites (%dx%d), glyphs %dx%d\n", atlas.names.size(), atlas.width, atlas.height, glyphs->width,
                glyphs->height);
    return 0;
}

// pipkeep-paint-atlas FILE: paints the sprite atlas and writes it as the file shipped beside the
// tables, so a first launch reads it instead of painting (the build runs this; see
// art/atlas_cache.h for the format).
#include <cstdio>
#include <exception>

#include "art/atlas_cache.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pipkeep-paint-atlas FILE\n");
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

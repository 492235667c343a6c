// paint-icons OUTDIR NAME SIZE...: the desktop icon painted by the game's art at each size, as
// OUTDIR/SIZExSIZE/apps/NAME.png (the hicolor theme's layout). Run by the build.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "art/canvas.h"
#include "art/sprites.h"
#include "platform/files.h"
#include "platform/image.h"

// Checks and paints one size at a time, so icons written before a bad size or a failed write stay
// on disk. Exit code 2 means bad arguments, 1 a failed write.
int main(int argc, char** argv) {
    // Four is the program name, OUTDIR, NAME and at least one SIZE.
    if (argc < 4) {
        std::fprintf(stderr, "usage: paint-icons OUTDIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // from_chars stops at the first character that isn't part of the number, so \"64px\" gives
        // 64 without an error; comparing p with the end of the text is what rejects it.
        if (ec != std::errc() || p != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "paint-icons: size %s is not 16 to 1024\n", argv[i]);
            return 2;
        }
        pk::art::Canvas canvas(size, size);
        pk::art::paint_app_icon(canvas);
        const pk::Bitmap icon{size, size, canvas.to_rgba8()};
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto file = out / folder / "apps" / (name + ".png");
        if (!pk::write_file_atomic(file, pk::encode_png(icon))) {
            std::fprintf(stderr, "paint-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

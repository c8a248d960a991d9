// Writes the default skin's images as BMP files into a folder and the program's icons as PNG
// files into another:
//   make_skin SKIN_FOLDER ICON_FOLDER
// The skin is pixel art drawn in code (skin_images.h lists the files and their sizes).
#include "tools/skin/icons.h"
#include "tools/skin/skin_images.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_skin SKIN_FOLDER ICON_FOLDER\n");
        return 2;
    }
    const std::filesystem::path skinFolder = argv[1];
    const std::filesystem::path iconFolder = argv[2];
    std::error_code error;
    std::filesystem::create_directories(skinFolder, error);
    std::filesystem::create_directories(iconFolder, error);
    int failures = 0;
    for (const SkinImage& image : skinImages) {
        Canvas canvas(image.width, image.height);
        image.draw(canvas);
        const std::string path = (skinFolder / image.file).string();
        if (!canvas.writeBmp(path)) {
            std::fprintf(stderr, "make_skin: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    for (int size : {16, 32, 48, 256}) {
        const std::string path = (iconFolder / ("velotune-" + std::to_string(size) + ".png")).string();
        if (!writeIcon(path, size)) {
            std::fprintf(stderr, "make_skin: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

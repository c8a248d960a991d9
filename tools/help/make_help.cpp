// make_help OUTPUT_DIR [[NAME=]SCREEN.png ...]: writes the help page, OUTPUT_DIR/index.html,
// and its pictures, OUTPUT_DIR/images/NAME.png, copied byte for byte from the screens given
// (the golden images of the tests). Each picture is known by its name (help_text.cpp's
// figures): the one given before '=', else the screen's file name without ".png". A name the
// page does not know is an error, and a known picture not given is left out of the page. Pictures in images/ that were not given are removed, so that the folder is exactly what
// this run made. The menus come from the composer's own menu bar, the tools' help from their
// command table.
#include "app/composer/command_table.h"
#include "platform/headless/headless_services.h"
#include "platform/shell/shell.h"
#include "tools/help/help_text.h"
#include "tools/help/page_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& problem)
{
    std::fprintf(stderr, "make_help: %s\n", problem.c_str());
    return 1;
}

bool knownFigure(const std::string& name)
{
    for (const help::Figure& figure : help::figures())
        if (name == figure.name)
            return true;
    return false;
}

std::string fileContent(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The width and height of a PNG from its header; false when it is not a PNG.
bool pngSize(const std::string& bytes, int& width, int& height)
{
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto number = [&bytes](std::size_t at) {
        int n = 0;
        for (std::size_t i = 0; i < 4; ++i)
            n = n << 8 | static_cast<unsigned char>(bytes[at + i]);
        return n;
    };
    width = number(16);
    height = number(20);
    return width > 0 && height > 0;
}

bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail("usage: make_help OUTPUT_DIR [[NAME=]SCREEN.png ...]");
    const fs::path folder = argv[1];
    const fs::path images = folder / "images";
    std::error_code error;
    fs::create_directories(images, error);
    if (error)
        return fail(images.string() + ": " + error.message());

    std::vector<help::Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        help::Picture picture;
        const std::size_t named = arg.find('=');
        if (named != std::string::npos && arg.find('/') > named) {
            picture.name = arg.substr(0, named);
            arg.erase(0, named + 1);
        }
        const fs::path screen = arg;
        if (picture.name.empty())
            picture.name = screen.stem().string();
        if (screen.extension() != ".png" || !knownFigure(picture.name))
            return fail(screen.string() + ": the page has no place for this picture (help_text.cpp lists them)");
        const std::string bytes = fileContent(screen);
        if (!pngSize(bytes, picture.width, picture.height))
            return fail(screen.string() + ": not a PNG image");
        if (!writeFile(images / (picture.name + ".png"), bytes))
            return fail((images / (picture.name + ".png")).string() + ": could not be written");
        pictures.push_back(picture);
    }
    for (const auto& entry : fs::directory_iterator(images)) {
        const std::string name = entry.path().stem().string();
        bool given = false;
        for (const help::Picture& picture : pictures)
            given = given || (picture.name == name && entry.path().extension() == ".png");
        if (!given)
            fs::remove(entry.path());
    }

    // The composer's menu bar, built as the composer builds it, in a window that is never shown.
    platform::HeadlessServices host;
    platform::install(host);
    platform::MenuBar& menus = host.window().shell().menuBar();
    buildMenuBar(menus);

    std::ostringstream page;
    std::string problem;
    if (!help::writePage(page, menus, pictures, problem))
        return fail(problem);
    if (!writeFile(folder / "index.html", page.str()))
        return fail((folder / "index.html").string() + ": could not be written");
    return 0;
}

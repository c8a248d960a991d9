// Shows the shell's test scene (shell_scene.h). Two ways:
//   shell_scene --png DIR BASE        walks it in the headless window, the songs folder made
//                                     below BASE, and writes each state's screen to DIR/STATE.png
//   shell_scene [--scale N] BASE      shows it in a real window, the songs folder made below
//                                     BASE, and reports on stdout, one line each, what the
//                                     window hears (shell_scene.cpp)
// The window closes on its Close message (the close button, SIGTERM) and the program ends
// with 0.
#include "platform/sdl/scale_option.h"
#include "platform/sdl/sdl_services.h"
#include "tests/platform/shell_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int writePngs(const std::string& folder, const std::string& base)
{
    platform::HeadlessServices host;
    platform::install(host);
    if (!scene::makeSongsFolder(base) || !scene::open(host.window(), base + scene::songsPath(), say))
        return 1;
    bool written = true;
    scene::walk(host, [&](const char* state) {
        written = host.screen.surface().writePng((folder + "/" + state + ".png").c_str()) && written;
    });
    return written ? 0 : 1;
}

int showWindow(int scale, const std::string& base)
{
    platform::SdlServices host(scale);
    platform::install(host);
    if (!scene::makeSongsFolder(base))
        return 1;
    if (!host.open() || !scene::open(host.window(), base + scene::songsPath(), say)) {
        std::fprintf(stderr, "shell_scene: no window: %s\n", platform::SdlServices::lastError());
        return 1;
    }
    host.window().show();
    scene::startTicking();
    platform::Message message;
    while (host.waitMessage(message))
        host.dispatchMessage(message);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int scale = platform::defaultScale;
    std::string error;
    if (!platform::takeScaleOption(argc, argv, scale, error)) {
        std::fprintf(stderr, "shell_scene: %s\n", error.c_str());
        return 2;
    }
    if (argc == 4 && std::strcmp(argv[1], "--png") == 0)
        return writePngs(argv[2], argv[3]);
    if (argc == 2)
        return showWindow(scale, argv[1]);
    std::fprintf(stderr, "usage: shell_scene [--scale N] BASE | shell_scene --png DIR BASE\n");
    return 2;
}

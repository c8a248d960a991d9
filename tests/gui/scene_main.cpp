// Shows the test scene. Two ways:
//   gui_scene --png FILE         paints it in the headless window and writes the screen to FILE
//   gui_scene [--scale N]        paints it in a real window and reports on stdout, one line
//                                each, what the window receives: "painted", "size W H",
//                                "down B X Y", "move X Y", "up B X Y", "key K", "timer",
//                                "close", "destroy"
// The window closes on its Close message (the close button, SIGTERM) and the program ends
// with 0.
#include "platform/draw/device_context.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/sdl_services.h"
#include "platform/window.h"
#include "tests/gui/scene.h"
#include "tests/gui/screen_program.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SceneImages images;

void say(const char* format, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0)
{
    std::printf(format, a, b, c);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void firstTick(std::uint32_t id)
{
    platform::services().stopTimer(id);
    say("timer");
}

std::intptr_t sceneWindow(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    platform::Window& window = platform::services().window();
    switch (message) {
    case platform::msg::Paint:
        if (platform::DeviceContext* dc = window.beginPaint()) {
            drawScene(*dc, images);
            window.endPaint(dc);
            say("painted");
        }
        return 0;
    case platform::msg::EraseBackground:
        return 0;
    case platform::msg::Size:
        say("size %u %u", platform::pointX(lParam), platform::pointY(lParam));
        return 0;
    case platform::msg::LeftButtonDown:
    case platform::msg::RightButtonDown:
        window.setCapture();
        say("down %u %u %u", message == platform::msg::RightButtonDown, platform::pointX(lParam),
            platform::pointY(lParam));
        return 0;
    case platform::msg::MouseMove:
        say("move %u %u", platform::pointX(lParam), platform::pointY(lParam));
        return 0;
    case platform::msg::LeftButtonUp:
    case platform::msg::RightButtonUp:
        if (!window.hasCapture())
            return 1;
        window.releaseCapture();
        say("up %u %u %u", message == platform::msg::RightButtonUp, platform::pointX(lParam), platform::pointY(lParam));
        return 0;
    case platform::msg::KeyDown:
        say("key %u", static_cast<std::uint32_t>(wParam));
        return 0;
    case platform::msg::Close:
        say("close");
        window.destroy();
        return 0;
    case platform::msg::Destroy:
        say("destroy");
        platform::services().postMessage({platform::msg::Quit});
        return 0;
    default:
        return window.defaultProc(platform::Event::read(message, wParam, lParam));
    }
}

// The scene's images, written as BMP files into a folder of their own and loaded from there.
bool loadImages()
{
    const TempFolder folder;
    return images.load(folder.folder());
}

int writePng(const char* path)
{
    platform::HeadlessServices host;
    platform::install(host);
    if (!loadImages() || !host.screen.create("Velotune drawing test", sceneWindow))
        return 1;
    host.screen.update();
    return host.screen.surface().writePng(path) ? 0 : 1;
}

int showWindow(int scale)
{
    platform::SdlServices host(scale);
    platform::install(host);
    if (!loadImages())
        return 1;
    if (!host.open() || !host.window().create("Velotune drawing test", sceneWindow)) {
        std::fprintf(stderr, "gui_scene: no window: %s\n", platform::SdlServices::lastError());
        return 1;
    }
    host.window().show();
    host.startTimer(10, firstTick);
    return runWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    return runScreenProgram(argc, argv, {"gui_scene", writePng, showWindow});
}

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

// A point as the window packs it, in 16-bit halves: a drag past the left or top edge reads near
// 65535.
unsigned half(std::int32_t v) { return static_cast<std::uint16_t>(v); }

std::intptr_t sceneWindow(const platform::Event& event)
{
    using Kind = platform::Event::Kind;
    platform::Window& window = platform::services().window();
    switch (event.kind) {
    case Kind::Paint:
        if (platform::DeviceContext* dc = window.beginPaint()) {
            drawScene(*dc, images);
            window.endPaint(dc);
            say("painted");
        }
        return 0;
    case Kind::EraseBackground:
        return 0;
    case Kind::Size:
        say("size %u %u", half(event.x), half(event.y));
        return 0;
    case Kind::StylusDown:
        window.setCapture();
        say("down %u %u %u", event.button == platform::StylusButton::Right, half(event.x), half(event.y));
        return 0;
    case Kind::StylusMove:
        say("move %u %u", half(event.x), half(event.y));
        return 0;
    case Kind::StylusUp:
        if (!window.hasCapture())
            return 1;
        window.releaseCapture();
        say("up %u %u %u", event.button == platform::StylusButton::Right, half(event.x), half(event.y));
        return 0;
    case Kind::KeyDown:
        say("key %u", event.key);
        return 0;
    case Kind::Close:
        say("close");
        window.destroy();
        return 0;
    case Kind::Destroy:
        say("destroy");
        platform::services().postMessage({platform::msg::Quit});
        return 0;
    default:
        return window.defaultProc(event);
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

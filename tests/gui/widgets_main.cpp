// Shows the widget test screen (tests/gui/widget_screen.h) with the default skin. Two ways:
//   gui_widgets --png FILE       paints it in the headless window and writes the screen to FILE
//   gui_widgets [--scale N]      shows it in a real window and writes one line on stdout for
//                                each paint ("painted") and each notification ("octave select 2")
// The window closes on its Close message (the close button, SIGTERM: the platform's default
// handling destroys it); the program ends with 0.
#include "core/error_report.h"
#include "gui/skin.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/sdl_services.h"
#include "platform/window.h"
#include "tests/gui/screen_program.h"
#include "tests/gui/widget_screen.h"

#include <cstdio>
#include <string>

namespace {

class ShownScreen : public WidgetScreen {
public:
    std::intptr_t windowProc(const WindowEvent& event) override
    {
        const std::intptr_t result = WidgetScreen::windowProc(event);
        switch (event.kind) {
        case WindowEvent::Kind::Paint:
            say("painted");
            break;
        case WindowEvent::Kind::Destroy:
            platform::services().postMessage({platform::msg::Quit});
            break;
        default:
            break;
        }
        for (const Notice& notice : log)
            say((notice.what + " " + std::to_string(notice.value)).c_str());
        log.clear();
        return result;
    }

private:
    static void say(const char* line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
};

int writePng(const char* path)
{
    platform::HeadlessServices host;
    platform::install(host);
    setRunState(Running);
    loadSkin(VELOTUNE_DATA_DIR, "Default");
    ShownScreen screen;
    screen.showSample();
    if (!screen.createWindow("Velotune widgets"))
        return 1;
    host.screen.update();
    return host.screen.surface().writePng(path) ? 0 : 1;
}

int showWindow(int scale)
{
    platform::SdlServices host(scale);
    platform::install(host);
    setRunState(Running);
    loadSkin(VELOTUNE_DATA_DIR, "Default");
    ShownScreen screen;
    screen.showSample();
    if (!host.open() || !screen.createWindow("Velotune widgets")) {
        std::fprintf(stderr, "gui_widgets: no window: %s\n", platform::SdlServices::lastError());
        return 1;
    }
    host.window().show();
    return runWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    return runScreenProgram(argc, argv, {"gui_widgets", writePng, showWindow});
}

// Shows the editors with the golden images' song (tests/gui/editors/editor_screen.h). Two ways:
//   gui_editors --png FILE       paints the playlist in the headless window, writes it to FILE
//   gui_editors [--scale N]      shows it in a real window and writes one line on stdout for
//                                each paint ("painted") and each change of view ("view 1")
// The window closes on its Close message (the close button, SIGTERM) and the program ends
// with 0.
#include "core/error_report.h"
#include "gui/skin.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/sdl_services.h"
#include "platform/window.h"
#include "song/song_engine.h"
#include "tests/gui/editors/editor_screen.h"
#include "tests/gui/screen_program.h"
#include "tests/support/temp_folder.h"

#include <cstdio>

namespace {

class ShownScreen : public EditorScreen {
public:
    using EditorScreen::EditorScreen;

    std::intptr_t windowProc(const WindowEvent& event) override
    {
        const EditorView before = host.view();
        const std::intptr_t result = EditorScreen::windowProc(event);
        if (event.kind == WindowEvent::Kind::Paint)
            std::printf("painted\n");
        if (event.kind == WindowEvent::Kind::Destroy)
            platform::services().postMessage({platform::msg::Quit});
        if (host.view() != before)
            std::printf("view %d\n", static_cast<int>(host.view()));
        std::fflush(stdout);
        return result;
    }
};

// The platform given, installed, with the skin loaded.
struct Installed {
    explicit Installed(platform::Services& platform)
    {
        platform::install(platform);
        setRunState(Running);
        loadSkin(VELOTUNE_DATA_DIR, "Default");
    }
};

// The sample song on the screen; the window is not open yet.
struct Shown : Installed {
    explicit Shown(platform::Services& platform) : Installed(platform)
    {
        screen.showSample(EditorScreen::placeSample(VELOTUNE_DATA_DIR, folder.folder()));
    }

    TempFolder folder;
    SongEngine engine{""};
    ShownScreen screen{engine};
};

int writePng(const char* path)
{
    platform::HeadlessServices host;
    Shown shown(host);
    if (!shown.screen.createWindow("Velotune editors"))
        return 1;
    host.screen.update();
    return host.screen.surface().writePng(path) ? 0 : 1;
}

int showWindow(int scale)
{
    platform::SdlServices host(scale);
    Shown shown(host);
    if (!host.open() || !shown.screen.createWindow("Velotune editors")) {
        std::fprintf(stderr, "gui_editors: no window: %s\n", platform::SdlServices::lastError());
        return 1;
    }
    host.window().show();
    return runWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    return runScreenProgram(argc, argv, {"gui_editors", writePng, showWindow});
}

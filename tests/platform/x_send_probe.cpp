// What SDL's wakeup of a waiting thread can do at the end of a window's life: an event sent to
// the window over a second connection to the X server, handled by the server only after the
// window was destroyed. The desktop platform opens and closes its window, the send comes after,
// and the program must live on: it says so and ends with 0 (Xlib's default handler would end
// it with 1).
#include "platform/sdl/sdl_services.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

std::intptr_t plainWindow(const platform::Event& event)
{
    return platform::services().window().defaultProc(event);
}

} // namespace

int main()
{
    platform::SdlServices host(1);
    if (!host.open()) {
        std::fprintf(stderr, "no SDL: %s\n", platform::SdlServices::lastError());
        return 2;
    }
    platform::install(host);
    auto& window = static_cast<platform::SdlWindow&>(host.window());
    if (!window.create("Velotune X errors test", plainWindow)) {
        std::fprintf(stderr, "no window: %s\n", platform::SdlServices::lastError());
        return 2;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.nativeWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fputs("not a window on X\n", stderr);
        return 2;
    }
    const ::Window gone = info.info.x11.window;
    window.destroy();

    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return 2;
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = gone;
    wakeup.xclient.format = 32;
    XSendEvent(other, gone, False, NoEventMask, &wakeup);
    // The server's answer comes back here.
    XSync(other, False);
    XCloseDisplay(other);
    std::puts("an event sent to a window that is gone");
    return 0;
}

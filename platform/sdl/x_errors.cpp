/*
 * Filters Xlib's process-wide error handler, dropping one harmless error and forwarding the rest.
 */
#include "platform/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler before = nullptr;

int handle(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return before ? before(display, error) : 0;
}

} // namespace

void ignoreSendsToGoneWindows()
{
    // Installing twice would save handle as its own predecessor, and forwarding would recurse
    // endlessly.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    before = XSetErrorHandler(handle);
}

} // namespace platform

#pragma once
// The X errors that must not end the program. SDL wakes the thread that waits for events by
// sending an event to the window over a second connection to the X server (another thread's
// SDL_PushEvent: our timer ticks, the sound output's notices). When the window is destroyed
// before the server has handled such a send, the server answers BadWindow on that connection,
// and Xlib's default handler (which SDL's own calls) prints "X Error of failed request:
// BadWindow" and ends the process with status 1 when SDL closes the connection at the end: a
// composer that was asked to quit and did everything right ended with 1 now and then.
//
// An event sent to a window that is gone has no one to reach; that error is ignored. Every other
// X error goes on to the handler that was there before (Xlib's, which ends the program).
namespace platform {

// Installs the handler; call before SDL's video starts (SDL keeps the handler it finds and
// passes errors on to it). Harmless where the desktop is not X.
void ignoreSendsToGoneWindows();

} // namespace platform

#pragma once
// The one nested message loop of menus, dialogs and message boxes: it runs while an overlay is
// open, until the overlay is finished. Meanwhile
//  - every message is first offered to the head message hook (platform/message_hook.h), so the
//    wave-output notices keep reaching the sound device and playback goes on;
//  - timer ticks, paints, size changes and the wave notices the hook leaves are dispatched as
//    in the program's own loop, so timers, meters and the refresh tick go on;
//  - the user's input (stylus, keys, typed text, wheel) goes to the overlay on top;
//  - anything else (Close, Command, User messages) waits: it is posted again, in order, when
//    the loop ends;
//  - Quit ends the loop (the overlay is cancelled) and is posted again for the loops outside.
// The program's capture is released when the overlay opens: the overlay has the stylus now.
namespace platform {

class Overlay;
class Shell;

void runModal(Shell& shell, Overlay& overlay);

} // namespace platform

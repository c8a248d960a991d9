#pragma once
// One event of the window, typed: a window message read once (Event::read) into a kind and the
// fields that kind has. The stylus as a button and signed client coordinates (a drag held past
// the left or top edge gives negative values), a key with its repeat flag and the modifiers held,
// the new client size, a menu command's id, a posted request's code, a dropped file. Above the
// platform nothing unpacks a message; what the program leaves to the platform goes back as the
// event (Window::defaultProc).
#include <cstdint>

namespace platform {

class DeviceContext;

enum class StylusButton { Left, Right };

struct Event {
    enum class Kind {
        Create,
        Destroy,
        Size,
        Paint,
        EraseBackground,
        Close,
        KeyDown,
        KeyUp,
        // One character typed (the text input's, while the window takes text).
        TextInput,
        StylusDown,
        StylusMove,
        StylusUp,
        // The mouse wheel turned at (x, y): `notches`, sideways or not.
        Wheel,
        // A menu item chosen on the menu bar.
        Command,
        // A request the program posted to its own window (from another thread or process).
        User,
        // A file dropped on the window.
        DropFile,
        // The sound output's notice of a buffer played, when no message hook took it
        // (platform/audio).
        SoundDone,
        // Anything else (timers and notices reach their own handlers before the window).
        Other,
    };

    Kind kind = Kind::Other;
    // StylusDown, StylusUp.
    StylusButton button = StylusButton::Left;
    // StylusDown, StylusMove, StylusUp, DropFile: client coordinates. Size: the client area's
    // size.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // KeyDown, KeyUp: the key code (platform::key), its place on the keyboard (keypos, 0 when
    // not known) and whether it is the key's auto-repeat.
    std::uint32_t key = 0;
    std::uint32_t position = 0;
    bool repeat = false;
    // Wheel: notches (> 0 away from the user, or to the right when sideways).
    std::int32_t notches = 0;
    bool sideways = false;
    // KeyDown, StylusDown, StylusMove, StylusUp: the modifier keys held with it (the stylus:
    // Shift and Control only).
    bool shift = false;
    bool control = false;
    bool alt = false;
    // TextInput: the character's code point.
    std::uint32_t character = 0;
    // Command: the menu item's id. User: the request's code (the message's wParam).
    std::uint32_t command = 0;
    std::uintptr_t request = 0;
    // DropFile: the file's path (UTF-8), valid while the event is handled.
    const char* path = nullptr;
    // EraseBackground: the context to erase with.
    DeviceContext* context = nullptr;

    // A message of the window (platform/window.h says what its parameters hold).
    static Event read(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
};

} // namespace platform

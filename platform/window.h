#pragma once
// The program's one top-level window. Its client area shows the handheld's logical screen
// (240 x 320 at first; the user may resize it); all coordinates are logical pixels.
//
// Everything the window hears comes as a message to its procedure, on the GUI thread, through
// the message loop (services().waitMessage / dispatchMessage) or, for the few that are sent,
// at once from the call that causes them:
//   Create            sent by create(), before it returns
//   Size              sent by create(); posted when the user resizes the window
//   Paint             when the queue is empty and part of the window is invalid
//   EraseBackground   sent by beginPaint() when the window was resized; wParam is the paint
//                     context; answering 0 leaves the background as it is
//   Close             the user closes the window (or the process is asked to end)
//   Destroy           sent by destroy(); no message follows
//   LeftButtonDown/Up, RightButtonDown/Up, MouseMove
//                     the stylus; lParam holds x and y as 16 bits each (pointX, pointY);
//                     wParam the buttons held (button::Left, button::Right) and the keys
//                     held with them (button::Shift, button::Control). Outside the client
//                     area they arrive only while the window holds the capture.
//   KeyDown, KeyUp    wParam is the key (platform::key); lParam bit 30 is set for a repeat and
//                     the modifier bits say which of Shift, Control and Alt were held
//                     (keyflag, keyModifiers); bits 16 to 23 the key's place on the keyboard
//                     (keyPosition), whatever its layout makes of it; a key with a place but
//                     no key code comes with wParam 0
//   TextInput         one character the user typed (a Unicode code point in wParam); comes
//                     only while text input is on (Shell: a focused edit control, or the
//                     keyboard raised), besides the KeyDown of the key
//   MouseWheel        wParam: notches, signed (> 0 away from the user); lParam: the pointer
//   MouseHWheel       the wheel sideways (a tilted wheel, a touchpad, or the wheel turned with
//                     Shift held): wParam notches, signed (> 0 to the right); lParam the pointer
//   Command           wParam: the id of the item the user chose in a menu of the menu bar
//   DropFile          a file dropped on the window (one message per file): wParam the path
//                     (const char*, valid during the call), lParam the point (pointX, pointY);
//                     it waits, like Command, while a menu, box or dialog is open
// Timer, wave-output notices and User messages go through the same queue (platform/messages.h).
//
// The window's shell (platform/shell) draws the menu bar strip, menus, message boxes, dialogs
// and edit controls over the client area. The program's drawing never reaches them, and the
// input meant for them never reaches the program.
#include "platform/draw/draw_types.h"
#include "platform/event.h"
#include "platform/messages.h"

#include <cstdint>

namespace platform {

class DeviceContext;
class Shell;

// Receives every event of the window, each message read once (Event::read); returns the
// message's result.
using WindowProc = std::intptr_t (*)(const Event& event);

namespace key {
constexpr std::uint32_t Back = 0x08;
constexpr std::uint32_t Tab = 0x09;
constexpr std::uint32_t Return = 0x0D;
constexpr std::uint32_t Shift = 0x10;
constexpr std::uint32_t Control = 0x11;
constexpr std::uint32_t Alt = 0x12;
constexpr std::uint32_t Escape = 0x1B;
constexpr std::uint32_t Space = 0x20;
constexpr std::uint32_t PageUp = 0x21;
constexpr std::uint32_t PageDown = 0x22;
constexpr std::uint32_t End = 0x23;
constexpr std::uint32_t Home = 0x24;
constexpr std::uint32_t Left = 0x25;
constexpr std::uint32_t Up = 0x26;
constexpr std::uint32_t Right = 0x27;
constexpr std::uint32_t Down = 0x28;
constexpr std::uint32_t Delete = 0x2E;
constexpr std::uint32_t F4 = 0x73;
constexpr std::uint32_t F10 = 0x79;
// Digits and letters are their upper-case ASCII codes, '0' to '9' and 'A' to 'Z'; the
// function keys F1 to F12 are 0x70 to 0x7B.
} // namespace key

// Bits of a key message's lParam.
namespace keyflag {
constexpr std::intptr_t Shift = std::intptr_t{1} << 25;
constexpr std::intptr_t Control = std::intptr_t{1} << 26;
constexpr std::intptr_t Alt = std::intptr_t{1} << 29;
constexpr std::intptr_t Repeat = std::intptr_t{1} << 30;
constexpr std::intptr_t modifiers = Shift | Control | Alt;
} // namespace keyflag

constexpr std::intptr_t keyModifiers(std::intptr_t lParam) { return lParam & keyflag::modifiers; }

// A key's place on the keyboard, as a USB keyboard numbers it (HID usage page 7, the numbers
// SDL's scancodes use): the same key gives the same place on every layout. 0: not known.
// Letters are 4 ('A' on a US keyboard) to 29 ('Z'), digits 30 ('1') to 39 ('0').
namespace keypos {
constexpr std::uint32_t A = 4;
constexpr std::uint32_t Digit1 = 30;
constexpr std::uint32_t Digit0 = 39;
// The place of a letter or digit key on a US keyboard; 0 for other keys.
constexpr std::uint32_t usPosition(std::uint32_t key)
{
    if (key >= 'A' && key <= 'Z')
        return A + (key - 'A');
    if (key >= '1' && key <= '9')
        return Digit1 + (key - '1');
    return key == '0' ? Digit0 : 0;
}
} // namespace keypos

constexpr std::intptr_t positionParam(std::uint32_t position)
{
    return static_cast<std::intptr_t>(position & 0xFF) << 16;
}
constexpr std::uint32_t keyPosition(std::intptr_t lParam) { return static_cast<std::uint32_t>(lParam >> 16) & 0xFF; }

namespace button {
constexpr std::uintptr_t Left = 0x0001;
constexpr std::uintptr_t Right = 0x0002;
constexpr std::uintptr_t Shift = 0x0004;
constexpr std::uintptr_t Control = 0x0008;
} // namespace button

constexpr std::intptr_t pointParam(std::int32_t x, std::int32_t y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFF) |
                                      (static_cast<std::uint32_t>(y) & 0xFFFF) << 16);
}
// As the handheld passed them: unsigned, so a drag past the left or top edge reads near 65535.
constexpr std::uint32_t pointX(std::intptr_t lParam) { return static_cast<std::uint32_t>(lParam) & 0xFFFF; }
constexpr std::uint32_t pointY(std::intptr_t lParam) { return (static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF; }
constexpr std::intptr_t sizeParam(std::int32_t w, std::int32_t h) { return pointParam(w, h); }
// A stylus point as signed pixels: a drag past the left or top edge reads as negative.
constexpr Point stylusPoint(std::intptr_t lParam)
{
    return {static_cast<std::int16_t>(pointX(lParam)), static_cast<std::int16_t>(pointY(lParam))};
}

class Window {
public:
    // Opens the window (hidden until show()), sends Create and then Size. False when the
    // platform has no window to give (no display).
    virtual bool create(const char* title, WindowProc proc) = 0;
    virtual void show() = 0;
    // Paints at once (sends Paint) when part of the window is invalid.
    virtual void update() = 0;
    // Sends Destroy and closes the window; it receives nothing more.
    virtual void destroy() = 0;
    virtual bool exists() const = 0;

    // Calls the procedure now and returns its result.
    virtual std::intptr_t send(const Event& event) = 0;
    // What happens to an event the program does not handle: Paint validates the window,
    // EraseBackground fills with white, Close destroys the window; all answer 0 but the erase.
    virtual std::intptr_t defaultProc(const Event& event) = 0;

    virtual void setTitle(const char* title) = 0;
    // The window's icon on the desktop, from a PNG file (with its transparency); false when
    // the file cannot be read as one. Ignored before create().
    virtual bool setIcon(const char* pngPath) = 0;
    // (0, 0, width, height) of the client area.
    virtual Rect clientRect() const = 0;
    // Before create(): the client area's size (0: the handheld's 240 x 320) and the scale
    // remembered from the last run (0: none) for a window on a display.
    virtual void setStartSize(std::int32_t w, std::int32_t h, int scale) = 0;
    // Screen pixels per logical pixel, each way; 0 for a window on no display.
    virtual int scale() const = 0;

    // Marks a part (null: all) of the client area to be painted; nothing is erased and nothing
    // is drawn now. Ignored before create().
    virtual void invalidate(const Rect* rect) = 0;
    // As invalidate, for a part whose pixels are no longer the program's drawing (a menu, box or
    // dialog lay over it, the window was resized): the paint must draw it, never move pixels
    // from there (a scroll). The window does this itself for what its shell uncovers.
    virtual void expose(const Rect* rect) = 0;
    // Whether part of rect shows pixels that are not the program's drawing: exposed and not
    // painted since, or being painted by the paint under way.
    virtual bool exposed(const Rect& rect) const = 0;
    // The bounds of what is invalid; false when nothing is.
    virtual bool updateRect(Rect& rect) const = 0;
    // For Paint: a context limited to the invalid part, which then counts as painted.
    virtual DeviceContext* beginPaint() = 0;
    // Shows what was drawn and gives the context back.
    virtual void endPaint(DeviceContext* context) = 0;
    // A context over the whole client area, to draw outside Paint; null when none is free.
    virtual DeviceContext* getDC() = 0;
    virtual void releaseDC(DeviceContext* context) = 0;

    // Stylus messages keep coming to the window while it holds the capture, wherever the
    // stylus goes.
    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;
    virtual bool hasCapture() const = 0;

    virtual void bringToFront() = 0;
    // The busy pointer over the window, while the program works without reading messages.
    virtual void setWaitCursor(bool waiting) = 0;

    // What the handheld's shell drew in the window: menu bar, menus, boxes, dialogs, edit
    // controls (platform/shell/shell.h).
    virtual Shell& shell() = 0;

protected:
    ~Window() = default;
};

} // namespace platform

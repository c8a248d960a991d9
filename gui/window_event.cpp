/*
 * Turns a raw window message into a typed event: the message number picks the kind, and wParam and
 * lParam are decoded into the fields that kind uses. The raw triple is stored first, so a message
 * no case recognises still carries its number and parameters, with its kind left as construction
 * set it.
 */
#include "gui/window_event.h"

#include "platform/window.h"

namespace {
// The window packs a point as two 16-bit halves; as signed values a drag past the left or top
// edge reads as a small negative number instead of one near 65535.
std::int32_t signedHalf(std::uint32_t half) { return static_cast<std::int16_t>(half); }
} // namespace

WindowEvent WindowEvent::read(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    namespace msg = platform::msg;
    WindowEvent event;
    event.message = {message, wParam, lParam};
    switch (message) {
    case msg::Create: event.kind = Kind::Create; break;
    case msg::Destroy: event.kind = Kind::Destroy; break;
    case msg::Paint: event.kind = Kind::Paint; break;
    case msg::Close: event.kind = Kind::Close; break;
    // A size is taken without sign, unlike the pointer positions below: a width of 40000 stays
    // 40000, where signedHalf would make it -25536.
    case msg::Size:
        event.kind = Kind::Size;
        event.x = static_cast<std::int32_t>(platform::pointX(lParam));
        event.y = static_cast<std::int32_t>(platform::pointY(lParam));
        break;
    case msg::EraseBackground:
        event.kind = Kind::EraseBackground;
        event.context = reinterpret_cast<platform::DeviceContext*>(wParam);
        break;
    case msg::KeyDown:
        event.kind = Kind::KeyDown;
        event.key = static_cast<std::uint32_t>(wParam);
        event.repeat = (lParam & platform::keyflag::Repeat) != 0;
        event.shift = (lParam & platform::keyflag::Shift) != 0;
        event.control = (lParam & platform::keyflag::Control) != 0;
        event.alt = (lParam & platform::keyflag::Alt) != 0;
        break;
    case msg::Command:
        event.kind = Kind::Command;
        event.command = static_cast<std::uint32_t>(wParam);
        break;
    case msg::User:
        event.kind = Kind::User;
        event.request = wParam;
        break;
    case msg::DropFile:
        event.kind = Kind::DropFile;
        // wParam carries the address of the path's characters, so they must still exist when the
        // message is read here.
        event.path = reinterpret_cast<const char*>(wParam);
        event.x = signedHalf(platform::pointX(lParam));
        event.y = signedHalf(platform::pointY(lParam));
        break;
    case msg::LeftButtonDown:
    case msg::RightButtonDown:
    case msg::LeftButtonUp:
    case msg::RightButtonUp:
    case msg::MouseMove:
        // Five messages share this decoding. RightButtonUp, for example, is neither the move nor
        // one of the two presses, so it becomes StylusUp, and the next choice gives it the Right
        // button.
        event.kind = message == msg::MouseMove ? Kind::StylusMove
                     : (message == msg::LeftButtonDown || message == msg::RightButtonDown) ? Kind::StylusDown
                                                                                             : Kind::StylusUp;
        // A move also falls through to Left, so button says nothing about which button is held
        // during a StylusMove.
        event.button = (message == msg::RightButtonDown || message == msg::RightButtonUp) ? StylusButton::Right
                                                                                          : StylusButton::Left;
        event.x = signedHalf(platform::pointX(lParam));
        event.y = signedHalf(platform::pointY(lParam));
        break;
    default: break;
    }
    return event;
}

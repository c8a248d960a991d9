/*
 * Turns a raw window message into an Event by choosing its kind and unpacking wParam and lParam
 * into the fields that kind uses. Fields a message does not carry keep their defaults. Nothing is
 * stored between calls, and pointers are passed on without being copied, so whoever sends the
 * message keeps their targets alive while the event is handled.
 */
#include "platform/event.h"

#include "platform/window.h"

namespace platform {
namespace {
// The window packs a point as two 16-bit halves; as signed values a drag past the left or top
// edge reads as a small negative number instead of one near 65535.
std::int32_t signedHalf(std::uint32_t half) { return static_cast<std::int16_t>(half); }
} // namespace

Event Event::read(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Event event;
    switch (message) {
    case msg::Create: event.kind = Kind::Create; break;
    case msg::Destroy: event.kind = Kind::Destroy; break;
    case msg::Paint: event.kind = Kind::Paint; break;
    case msg::Close: event.kind = Kind::Close; break;
    case msg::Size:
        event.kind = Kind::Size;
        // A size is never negative, so its halves skip signedHalf: a width of 40000 would come out
        // as -25536.
        event.x = static_cast<std::int32_t>(pointX(lParam));
        event.y = static_cast<std::int32_t>(pointY(lParam));
        break;
    case msg::EraseBackground:
        event.kind = Kind::EraseBackground;
        event.context = reinterpret_cast<DeviceContext*>(wParam);
        break;
    case msg::KeyDown:
    case msg::KeyUp:
        event.kind = message == msg::KeyDown ? Kind::KeyDown : Kind::KeyUp;
        event.key = static_cast<std::uint32_t>(wParam);
        event.position = keyPosition(lParam);
        // Key messages carry their modifiers in lParam, unlike the stylus messages, whose lParam
        // is taken up by the point.
        event.repeat = (lParam & keyflag::Repeat) != 0;
        event.shift = (lParam & keyflag::Shift) != 0;
        event.control = (lParam & keyflag::Control) != 0;
        event.alt = (lParam & keyflag::Alt) != 0;
        break;
    case msg::TextInput:
        event.kind = Kind::TextInput;
        event.character = static_cast<std::uint32_t>(wParam);
        break;
    case msg::WaveDone: event.kind = Kind::SoundDone; break;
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
        // Here wParam must already be a pointer to the path. The number a queued drop carries is
        // exchanged for it in SurfaceWindow::dispatch().
        event.path = reinterpret_cast<const char*>(wParam);
        event.x = signedHalf(pointX(lParam));
        event.y = signedHalf(pointY(lParam));
        break;
    case msg::LeftButtonDown:
    case msg::RightButtonDown:
    case msg::LeftButtonUp:
    case msg::RightButtonUp:
    case msg::MouseMove:
        event.kind = message == msg::MouseMove ? Kind::StylusMove
                     : (message == msg::LeftButtonDown || message == msg::RightButtonDown) ? Kind::StylusDown
                                                                                             : Kind::StylusUp;
        // A right release becomes StylusUp with Right. A move names no button, so it reads as Left
        // whatever is held.
        event.button = (message == msg::RightButtonDown || message == msg::RightButtonUp) ? StylusButton::Right
                                                                                          : StylusButton::Left;
        // A drag three pixels past the left edge arrives as 65533 and is read as -3.
        event.x = signedHalf(pointX(lParam));
        event.y = signedHalf(pointY(lParam));
        event.shift = (wParam & button::Shift) != 0;
        event.control = (wParam & button::Control) != 0;
        break;
    case msg::MouseWheel:
    case msg::MouseHWheel:
        event.kind = Kind::Wheel;
        // Made signed at full width before narrowing, so a turn of -1 stored in the unsigned
        // wParam comes back as -1.
        event.notches = static_cast<std::int32_t>(static_cast<std::intptr_t>(wParam));
        event.sideways = message == msg::MouseHWheel;
        event.x = signedHalf(pointX(lParam));
        event.y = signedHalf(pointY(lParam));
        break;
    // Unlisted messages stay Other, for which the window's defaultProc does nothing and returns 0.
    default: break;
    }
    return event;
}

} // namespace platform

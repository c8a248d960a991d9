#pragma once
// Messages of the one GUI thread's queue. Identifiers follow the handheld's window messages,
// so the program's handlers read as they always have.
#include <cstdint>

namespace platform {

struct Message {
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // Tick count when the message was posted.
    std::uint32_t time = 0;
};

namespace msg {
// The window's own messages (platform/window.h says what their parameters hold).
constexpr std::uint32_t Create = 0x0001;
constexpr std::uint32_t Destroy = 0x0002;
constexpr std::uint32_t Size = 0x0005;  // lParam: client width | height << 16
constexpr std::uint32_t Paint = 0x000F;
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t EraseBackground = 0x0014; // wParam: the DeviceContext*
constexpr std::uint32_t KeyDown = 0x0100;         // wParam: key code (platform::key)
constexpr std::uint32_t KeyUp = 0x0101;           // wParam: key code
constexpr std::uint32_t TextInput = 0x0102;       // wParam: one Unicode character (code point)
constexpr std::uint32_t Command = 0x0111;         // wParam: the id of the menu item chosen
constexpr std::uint32_t MouseMove = 0x0200;       // lParam: x | y << 16, both 16 bits
constexpr std::uint32_t LeftButtonDown = 0x0201;
constexpr std::uint32_t LeftButtonUp = 0x0202;
constexpr std::uint32_t RightButtonDown = 0x0204;
constexpr std::uint32_t RightButtonUp = 0x0205;
constexpr std::uint32_t MouseWheel = 0x020A;      // wParam: notches, signed, > 0 away from the user
constexpr std::uint32_t MouseHWheel = 0x020E;     // wParam: notches, signed, > 0 to the right
// A file dropped on the window. lParam: the point, x | y << 16, as for the stylus. wParam: in
// the queue the drop's number, which the window keeps the path under; at the procedure the
// path itself (const char*, UTF-8), valid while the procedure runs.
constexpr std::uint32_t DropFile = 0x0233;

constexpr std::uint32_t Quit = 0x0012;
constexpr std::uint32_t Timer = 0x0113;  // wParam: timer id
constexpr std::uint32_t WaveOpen = 0x03BB;
constexpr std::uint32_t WaveClose = 0x03BC;
constexpr std::uint32_t WaveDone = 0x03BD; // lParam: the buffer's header
constexpr std::uint32_t User = 0x0400;
} // namespace msg

} // namespace platform

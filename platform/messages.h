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
constexpr std::uint32_t Quit = 0x0012;
constexpr std::uint32_t Timer = 0x0113;  // wParam: timer id
constexpr std::uint32_t WaveOpen = 0x03BB;
constexpr std::uint32_t WaveClose = 0x03BC;
constexpr std::uint32_t WaveDone = 0x03BD; // lParam: the buffer's header
constexpr std::uint32_t User = 0x0400;
} // namespace msg

} // namespace platform

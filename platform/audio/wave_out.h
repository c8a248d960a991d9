#pragma once
// Wave output: the default sound device, fed with 16-bit PCM buffers that the caller prepares
// once and then writes again and again. Buffers play in the order they were written; each one
// played to its end is handed back with a done notice, to a notice function on the audio thread
// or, through the GUI thread's queue, on the GUI thread (WaveNotify).
// One backend is installed at start-up: the SDL one on the desktop, the headless one in tests.
#include <cstdint>

namespace platform {

// The description of a PCM stream, field for field as the handheld's wave format.
struct WaveFormat {
    std::uint16_t formatTag = 1; // 1 = PCM, the only one there is
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint32_t bytesPerSecond = 88200;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
};

// A buffer handed to the output. The caller fills in data and bytes; flags and next belong to
// the output and change only inside its calls and notices.
struct WaveHeader {
    void* data = nullptr;
    std::uint32_t bytes = 0;
    std::uint32_t flags = 0;
    WaveHeader* next = nullptr;
};

namespace waveflag {
constexpr std::uint32_t Done = 0x01;     // played to its end, or returned by reset
constexpr std::uint32_t Prepared = 0x02;
constexpr std::uint32_t InQueue = 0x10;  // written and not yet handed back
} // namespace waveflag

// An open output; 0 = none. Handles are never reused within a process, so a notice that
// arrives after its output was closed can be told apart from the notices of a newer one.
using WaveHandle = std::uint32_t;

// One notice of an open output: it opened, it closed, or a buffer came back (Done: header is
// the buffer); time is the tick count (services().tickCount) at which it was raised.
struct WaveNotice {
    enum class Kind { Open, Close, Done };
    Kind kind = Kind::Done;
    WaveHandle handle = 0;
    WaveHeader* header = nullptr;
    std::uint32_t time = 0;
};

using WaveNoticeProc = void (*)(void* instance, const WaveNotice& notice);

// The thread a notice procedure is called on.
enum class NoticeThread {
    // The thread that raised the notice, at once: the caller's for open and close, the audio
    // thread for the done notices of buffers that played.
    Raising,
    // The GUI thread, from its message loop: the notice is posted to the GUI thread's queue and
    // every loop hands it to the procedure through the message hook (platform/message_hook.h),
    // so it also reaches it while a menu, box or dialog is up. Only the notices that arrive while
    // the output is open reach it; once close() returned, nothing more does.
    Gui,
};

// Where the notices of an open output go: to proc, on the thread named. Without a proc they are
// posted to the GUI thread's queue as messages for a loop that reads them itself (msg::WaveOpen,
// msg::WaveClose, msg::WaveDone; wParam the handle, lParam the header).
struct WaveNotify {
    WaveNoticeProc proc = nullptr;
    void* instance = nullptr;
    NoticeThread thread = NoticeThread::Raising;
};

class WaveOut {
public:
    // Opens the default device; 0 when there is none or it does not take the format.
    virtual WaveHandle open(const WaveFormat& format, const WaveNotify& notify) = 0;
    // A prepared buffer may be written; a buffer can only be unprepared when it is not queued.
    virtual bool prepare(WaveHandle handle, WaveHeader& header) = 0;
    virtual bool unprepare(WaveHandle handle, WaveHeader& header) = 0;
    // Queues a prepared buffer behind those written before. Playing starts with the first one.
    virtual bool write(WaveHandle handle, WaveHeader& header) = 0;
    // Holds playing where it is; what is queued stays queued.
    virtual bool pause(WaveHandle handle) = 0;
    // Stops playing and hands back every queued buffer (flag Done, with its done notice).
    virtual bool reset(WaveHandle handle) = 0;
    // Fails while buffers are queued.
    virtual bool close(WaveHandle handle) = 0;
    // Lets ms milliseconds of playing pass for a caller that waits for the output without a
    // message loop (the SDL output sleeps; the headless one plays its oldest buffer).
    virtual void waitDone(WaveHandle handle, std::uint32_t ms) = 0;

protected:
    ~WaveOut() = default;
};

// The 16-bit PCM description for a rate and channel count.
WaveFormat pcm16Format(std::uint32_t rate, std::uint16_t channels);

WaveOut& waveOut();
void installWaveOut(WaveOut& backend);

} // namespace platform

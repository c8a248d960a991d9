#pragma once
// The platform of a tool that plays in real time without a window (velotune play): the real
// clock, and a message queue whose wait sleeps until another thread (SDL's audio thread) posts;
// Ctrl+C and SIGTERM arrive as the Quit message. Message boxes, process end, debug output and
// the (never opened) window are those of the tool host it wraps.
// There are no timers here: startTimer refuses, so an armed Timer is a fatal report rather than
// a callback that never comes.
#include "platform/services.h"

#include <semaphore.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

class WindowlessServices : public Services {
public:
    explicit WindowlessServices(Services& toolHost);
    ~WindowlessServices();
    WindowlessServices(const WindowlessServices&) = delete;
    WindowlessServices& operator=(const WindowlessServices&) = delete;

    Answer messageBox(const char* text, const char* caption, Buttons buttons) override
    {
        return host.messageBox(text, caption, buttons);
    }
    bool fileDialog(FileRequest& request) override { return host.fileDialog(request); }
    [[noreturn]] void endProcess(int exitCode) override;
    // Milliseconds of the monotonic clock.
    std::uint32_t tickCount() override;
    std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) override;
    void stopTimer(std::uint32_t) override {}
    void debugOutput(const char* text) override { host.debugOutput(text); }
    void postMessage(Message message) override;
    // Sleeps until a message is there; false for Quit (posted, or a signal).
    bool waitMessage(Message& message) override;
    bool peekMessage(Message& message) override;
    void dispatchMessage(const Message& message) override { host.dispatchMessage(message); }
    Window& window() override { return host.window(); }
    Clipboard& clipboard() override { return host.clipboard(); }

    // From now on SIGINT and SIGTERM post Quit instead of ending the process. Install before
    // SDL starts its audio, which then leaves these signals alone.
    void quitOnSignals();
    // The signal that posted the last Quit; 0 when none did.
    static int quitSignal();

private:
    static void onSignal(int);

    Services& host;
    std::mutex lock;
    std::deque<Message> queue;
    // One count per message, plus one per signal: the wait a signal handler can end.
    sem_t pending;
};

} // namespace platform

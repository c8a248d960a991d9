#pragma once
// The platform of a tool that plays in real time without a window (velotune play): message
// boxes and process end as for the other command-line tools, but the real clock, and a message
// queue whose wait sleeps until another thread (SDL's audio thread) posts. Ctrl+C and SIGTERM
// arrive as the Quit message.
// There are no timers here: startTimer refuses, so an armed Timer is a fatal report rather than
// a callback that never comes.
#include "platform/headless/headless_services.h"

#include <semaphore.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

class WindowlessServices : public HeadlessServices {
public:
    WindowlessServices();
    ~WindowlessServices();
    WindowlessServices(const WindowlessServices&) = delete;
    WindowlessServices& operator=(const WindowlessServices&) = delete;

    // Milliseconds of the monotonic clock.
    std::uint32_t tickCount() override;
    std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) override;
    void postMessage(Message message) override;
    // Sleeps until a message is there; false for Quit (posted, or a signal).
    bool waitMessage(Message& message) override;
    bool peekMessage(Message& message) override;

    // From now on SIGINT and SIGTERM post Quit instead of ending the process. Install before
    // SDL starts its audio, which then leaves these signals alone.
    void quitOnSignals();

private:
    static void onSignal(int);

    std::mutex lock;
    std::deque<Message> queue;
    // One count per message, plus one per signal: the wait a signal handler can end.
    sem_t pending;
};

} // namespace platform

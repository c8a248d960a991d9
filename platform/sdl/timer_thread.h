#pragma once
// Periodic timers kept by a thread of their own. Each tick is handed to `post`, which queues it
// for the GUI thread as a Timer message; the GUI thread then takes the timer's procedure and
// calls it. Deadlines are absolute (start + n x interval), so a timer does not drift however
// late each wake-up is. A timer whose last tick has not been taken yet does not tick again:
// the ticks of a busy GUI thread merge into one, as they did on the handheld.
#include "platform/services.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class TimerThread {
public:
    // post is called on the timer thread; it returns false when the tick could not be queued.
    explicit TimerThread(std::function<bool(std::uint32_t timerId)> queueTick) : post(std::move(queueTick)) {}
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;
    ~TimerThread() { shutdown(); }

    // Stops the thread; nothing is posted after it returns.
    void shutdown();

    // Returns the new timer's id, or 0 for a zero interval or no procedure.
    std::uint32_t start(std::uint32_t intervalMs, TimerProc proc);
    void stop(std::uint32_t timerId);
    // For a Timer message: the procedure of a running timer, which may then tick again; null
    // for a timer stopped after the tick was queued.
    TimerProc take(std::uint32_t timerId);

    using Clock = std::chrono::steady_clock;
    // The first deadline after now, keeping the timer's phase (due + n x interval).
    static Clock::time_point nextDeadline(Clock::time_point due, Clock::duration interval, Clock::time_point now);

private:
    void run();

    struct Entry {
        std::uint32_t id;
        Clock::duration interval;
        Clock::time_point due;
        TimerProc proc;
        bool queued;
    };
    std::function<bool(std::uint32_t)> post;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Entry> entries;
    std::uint32_t nextId = 1;
    bool quitting = false;
    std::thread worker;
};

} // namespace platform

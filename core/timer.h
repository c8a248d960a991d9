#pragma once
// A periodic or delayed callback that an owner embeds, and a stopwatch: arming or disarming
// records the tick count, which owners read to measure time since that moment.
// All timers share one platform callback that finds the right Timer by its platform id.
#include <cstdint>
#include <functional>

class Timer {
public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Records the tick count; stops a running platform timer; arms a new one unless interval
    // is 0. A platform that refuses the timer is fatal.
    void setTimer(std::int32_t interval);
    std::uint32_t armedAt() const { return tickAtArm; }
    // Milliseconds since the last setTimer.
    std::uint32_t elapsed() const;
    bool armed() const { return timerId != 0 && !killed; }
    // Overrides the stopwatch tick (the output device stamps it with a message's time).
    void stamp(std::uint32_t tick) { tickAtArm = tick; }

    // The callback; it answers the next interval: 0 keeps the timer running unchanged, > 0
    // runs again after that many milliseconds (measured from the start of this call), < 0
    // stops it. A timer that fires without one is reported and stops.
    std::function<std::int32_t()> onTimer;

    // The platform's callback for every timer.
    static void dispatch(std::uint32_t platformId);

private:
    std::uint32_t tickAtArm = 0;
    Timer* next = nullptr;
    std::uint32_t timerId = 0;
    bool killed = false;
};

#include "core/timer.h"

#include "core/error_report.h"
#include "platform/services.h"

namespace {
// Every live timer, in construction order.
Timer* listHead = nullptr;
}

Timer::Timer()
{
    Timer** link = &listHead;
    while (*link)
        link = &(*link)->next;
    *link = this;
}

Timer::~Timer()
{
    if (timerId && !killed)
        platform::services().stopTimer(timerId);
    for (Timer** link = &listHead; *link; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
}

void Timer::setTimer(std::int32_t interval)
{
    auto& platform = platform::services();
    tickAtArm = platform.tickCount();
    if (timerId && !killed) {
        platform.stopTimer(timerId);
        killed = true;
    }
    if (interval == 0)
        return;
    const std::uint32_t id = platform.startTimer(static_cast<std::uint32_t>(interval), &Timer::dispatch);
    if (id == 0) {
        REPORT_ERROR(Fatal, "cant settimer\n");
        return;
    }
    timerId = id;
    killed = false;
}

std::uint32_t Timer::elapsed() const { return platform::services().tickCount() - tickAtArm; }


void Timer::dispatch(std::uint32_t platformId)
{
    auto& platform = platform::services();
    const std::uint32_t now = platform.tickCount();
    Timer* timer = listHead;
    while (timer && !(timer->timerId == platformId && !timer->killed))
        timer = timer->next;
    if (!timer) {
        REPORT_ERROR(Fatal, "TimerProc: timer nod found/no fTimerID\n");
        return;
    }
    std::int32_t next = -1;
    if (timer->onTimer)
        next = timer->onTimer();
    else
        REPORT_ERROR(Recoverable, "no timer set\n");
    // A callback that re-armed its own timer has already chosen what comes next.
    if (next == 0 || timer->timerId != platformId || timer->killed)
        return;
    platform.stopTimer(platformId);
    timer->timerId = 0;
    timer->killed = false;
    if (next < 0)
        return;
    // The next call comes next milliseconds after the start of this one; a callback that took
    // that long or longer fires again at once (1 ms).
    const std::int32_t took = static_cast<std::int32_t>(platform.tickCount() - now);
    const std::int32_t remaining = next - took;
    timer->setTimer(remaining > 0 ? remaining : 1);
}

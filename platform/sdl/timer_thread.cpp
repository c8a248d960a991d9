/*
 * Runs periodic timers on one worker thread, created by the first successful start. The worker
 * sleeps until the earliest deadline, marks the due entries as queued and posts their ids with the
 * mutex released; take clears the mark and hands back the procedure. The entry list and the
 * quitting flag are shared under that mutex.
 */
#include "platform/sdl/timer_thread.h"

#include <algorithm>

namespace platform {

void TimerThread::shutdown()
{
    {
        std::lock_guard guard(lock);
        quitting = true;
    }
    changed.notify_all();
    // Not joinable when no timer was ever started or an earlier shutdown has joined already, so
    // the destructor may repeat the call.
    if (worker.joinable())
        worker.join();
}

std::uint32_t TimerThread::start(std::uint32_t intervalMs, TimerProc proc)
{
    if (intervalMs == 0 || !proc)
        return 0;
    std::uint32_t id = 0;
    {
        std::lock_guard guard(lock);
        if (quitting)
            return 0;
        id = nextId++;
        // 0 means refusal to the caller, so the counter skips it when it wraps.
        if (nextId == 0)
            nextId = 1;
        const Clock::duration interval = std::chrono::milliseconds(intervalMs);
        entries.push_back({id, interval, Clock::now() + interval, proc, false});
        if (!worker.joinable())
            worker = std::thread([this] { run(); });
    }
    changed.notify_all();
    return id;
}

void TimerThread::stop(std::uint32_t timerId)
{
    {
        std::lock_guard guard(lock);
        std::erase_if(entries, [timerId](const Entry& e) { return e.id == timerId; });
    }
    changed.notify_all();
}

TimerProc TimerThread::take(std::uint32_t timerId)
{
    std::lock_guard guard(lock);
    for (Entry& e : entries) {
        if (e.id == timerId) {
            e.queued = false;
            return e.proc;
        }
    }
    return nullptr;
}

TimerThread::Clock::time_point TimerThread::nextDeadline(Clock::time_point due, Clock::duration interval,
                                                         Clock::time_point now)
{
    if (due > now)
        return due;
    // With due 100, interval 30 and now 175, 75 / 30 + 1 = 3 intervals are added, giving 190;
    // missed deadlines are skipped, not made up.
    return due + ((now - due) / interval + 1) * interval;
}

void TimerThread::run()
{
    std::unique_lock guard(lock);
    std::vector<std::uint32_t> ticks;
    while (!quitting) {
        if (entries.empty()) {
            changed.wait(guard);
            continue;
        }
        const auto earliest = std::min_element(entries.begin(), entries.end(),
                                               [](const Entry& a, const Entry& b) { return a.due < b.due; })->due;
        const Clock::time_point now = Clock::now();
        if (now < earliest) {
            changed.wait_until(guard, earliest);
            continue;
        }
        ticks.clear();
        for (Entry& e : entries) {
            if (e.due > now)
                continue;
            if (!e.queued) {
                e.queued = true;
                ticks.push_back(e.id);
            }
            e.due = nextDeadline(e.due, e.interval, now);
        }
        // take locks the same non-recursive mutex, so calling it below with the lock held would
        // deadlock.
        guard.unlock();
        for (const std::uint32_t id : ticks) {
            // A tick that was not queued has no message to clear its mark; without this take the
            // timer would stay silent.
            if (!post(id))
                take(id);
        }
        guard.lock();
    }
}

} // namespace platform

#include "platform/sdl/timer_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;
using platform::TimerThread;

namespace {

void noop(std::uint32_t) {}

// Stands in for the GUI thread's queue: collects the ticks the timer thread posts. A second
// timer, whose ticks are taken as they come, is the test's clock: once it has ticked a few
// times the timer thread has been through the deadlines of every timer, however slow the
// machine is.
struct Ticks {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::uint32_t> ids;
    bool accept = true;
    int refused = 0;
    TimerThread* timers = nullptr;
    std::uint32_t clockTimer = 0;
    int clockTicks = 0;

    bool post(std::uint32_t id)
    {
        std::lock_guard guard(lock);
        if (id == clockTimer && clockTimer != 0) {
            ++clockTicks;
            timers->take(id);
            arrived.notify_all();
            return true;
        }
        if (!accept) {
            ++refused;
            arrived.notify_all();
            return false;
        }
        ids.push_back(id);
        arrived.notify_all();
        return true;
    }
    // Waits (generously) until the condition holds.
    template <class Condition> bool waitUntil(Condition condition)
    {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, 10s, condition);
    }
    bool waitFor(std::size_t n)
    {
        return waitUntil([&] { return ids.size() >= n; });
    }
    // Starts the test's clock timer (1 ms) and waits until it has ticked `ticks` times more.
    bool letTimePass(int ticks)
    {
        int until = 0;
        {
            std::lock_guard guard(lock);
            if (!clockTimer)
                clockTimer = timers->start(1, noop);
            until = clockTicks + ticks;
        }
        return waitUntil([&] { return clockTicks >= until; });
    }
    std::size_t count()
    {
        std::lock_guard guard(lock);
        return ids.size();
    }
};

} // namespace

TEST(TimerThread, TicksArriveForEachTimerAndCarryItsId)
{
    Ticks ticks;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    const std::uint32_t id = timers.start(1, noop);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(ticks.waitFor(1));
    EXPECT_EQ(ticks.ids[0], id);
    EXPECT_EQ(timers.take(id), &noop);
    ASSERT_TRUE(ticks.waitFor(2)) << "taking the tick lets the next one come";
}

TEST(TimerThread, TicksNotYetTakenMergeIntoOne)
{
    Ticks ticks;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    ticks.timers = &timers;
    const std::uint32_t id = timers.start(1, noop);
    ASSERT_TRUE(ticks.waitFor(1));
    ASSERT_TRUE(ticks.letTimePass(5));
    EXPECT_EQ(ticks.count(), 1u) << "a busy GUI thread gets one tick, not a backlog";
    timers.take(id);
    EXPECT_TRUE(ticks.waitFor(2));
}

TEST(TimerThread, AStoppedTimerGivesNoProcedureAndNoMoreTicks)
{
    Ticks ticks;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    ticks.timers = &timers;
    const std::uint32_t id = timers.start(1, noop);
    ASSERT_TRUE(ticks.waitFor(1));
    timers.stop(id);
    EXPECT_EQ(timers.take(id), nullptr) << "the tick already queued is dropped";
    const std::size_t before = ticks.count();
    ASSERT_TRUE(ticks.letTimePass(5));
    EXPECT_EQ(ticks.count(), before);
}

TEST(TimerThread, ATickThatCouldNotBeQueuedComesAgain)
{
    Ticks ticks;
    ticks.accept = false;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    timers.start(1, noop);
    ASSERT_TRUE(ticks.waitUntil([&] { return ticks.refused > 0; })) << "the queue was never full";
    {
        std::lock_guard guard(ticks.lock);
        ticks.accept = true;
    }
    EXPECT_TRUE(ticks.waitFor(1));
}

TEST(TimerThread, RefusesAZeroIntervalOrNoProcedure)
{
    TimerThread timers([](std::uint32_t) { return true; });
    EXPECT_EQ(timers.start(0, noop), 0u);
    EXPECT_EQ(timers.start(10, nullptr), 0u);
    EXPECT_EQ(timers.take(12345), nullptr);
}

TEST(TimerThread, DeadlinesKeepTheirPhaseHoweverLateTheWakeUp)
{
    using Clock = TimerThread::Clock;
    const Clock::time_point t0{};
    struct Case {
        Clock::duration due;
        Clock::duration now;
        Clock::duration next;
    };
    const Case cases[] = {
        {10ms, 5ms, 10ms},  // not due yet
        {10ms, 10ms, 20ms}, // due now: one interval on
        {10ms, 13ms, 20ms}, // 3 ms late: still on the 10 ms grid
        {10ms, 47ms, 50ms}, // several ticks missed: the next on the grid, no backlog
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerThread::nextDeadline(t0 + c.due, 10ms, t0 + c.now), t0 + c.next)
            << "due " << c.due.count() << " now " << c.now.count();
}

#include "platform/sdl/timer_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;
using platform::TimerThread;

namespace {

// Stands in for the GUI thread's queue: collects the ticks the timer thread posts.
struct Ticks {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::uint32_t> ids;
    bool accept = true;

    bool post(std::uint32_t id)
    {
        std::lock_guard guard(lock);
        if (!accept)
            return false;
        ids.push_back(id);
        arrived.notify_all();
        return true;
    }
    // Waits (generously) until n ticks have come.
    bool waitFor(std::size_t n)
    {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, 10s, [&] { return ids.size() >= n; });
    }
    std::size_t count()
    {
        std::lock_guard guard(lock);
        return ids.size();
    }
};

void noop(std::uint32_t) {}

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
    const std::uint32_t id = timers.start(1, noop);
    ASSERT_TRUE(ticks.waitFor(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks.count(), 1u) << "a busy GUI thread gets one tick, not a backlog";
    timers.take(id);
    EXPECT_TRUE(ticks.waitFor(2));
}

TEST(TimerThread, AStoppedTimerGivesNoProcedureAndNoMoreTicks)
{
    Ticks ticks;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    const std::uint32_t id = timers.start(1, noop);
    ASSERT_TRUE(ticks.waitFor(1));
    timers.stop(id);
    EXPECT_EQ(timers.take(id), nullptr) << "the tick already queued is dropped";
    const std::size_t before = ticks.count();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks.count(), before);
}

TEST(TimerThread, ATickThatCouldNotBeQueuedComesAgain)
{
    Ticks ticks;
    ticks.accept = false;
    TimerThread timers([&](std::uint32_t id) { return ticks.post(id); });
    timers.start(1, noop);
    std::this_thread::sleep_for(20ms);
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

/*
 * Checks how a timer is armed, re-armed and stopped, using the headless host's simulated clock.
 * host.advance moves the clock and lets due timers fire, while host.spend makes time pass inside a
 * callback. The callback's answer decides what follows: a positive value is the next interval,
 * zero keeps the current period and a negative value stops the timer.
 */
#include "core/timer.h"
#include "support/headless_test.h"

#include <functional>
#include <vector>

namespace {
// A timer whose callback records when it ran and answers from a script.
class ScriptedTimer : public Timer {
public:
    ScriptedTimer()
    {
        onTimer = [this] {
            // The tick is noted before the duration is spent, so calls holds the start times.
            calls.push_back(host->tickCount());
            host->spend(duration);
            return answer();
        };
    }
    // A test must set this before its timer fires, since calling an empty std::function throws.
    std::function<std::int32_t()> answer;
    std::vector<std::uint32_t> calls;
    platform::HeadlessServices* host = nullptr;
    std::uint32_t duration = 0;
};

class TimerTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The callback reads the clock through this pointer, which is null until it is set here.
        timer.host = &host;
    }
    ScriptedTimer timer;
};
} // namespace

TEST_F(TimerTest, ReArmIsShortenedByTheCallbacksOwnDuration)
{
    timer.answer = [] { return 100; };
    timer.duration = 7;
    timer.setTimer(300);
    host.advance(520);
    // Each callback spends 7 ticks, so the next wait is 100 - 7 = 93 and the starts stay 100
    // apart: 300, 400, 500 rather than 300, 407, 514.
    EXPECT_EQ(timer.calls, (std::vector<std::uint32_t>{300, 400, 500}));
    EXPECT_TRUE(timer.armed());
}

TEST_F(TimerTest, ZeroKeepsThePlatformTimerNegativeStops)
{
    timer.answer = [] { return 0; };
    timer.setTimer(50);
    host.advance(160);
    EXPECT_EQ(timer.calls, (std::vector<std::uint32_t>{50, 100, 150}));
    EXPECT_EQ(host.liveTimers(), 1u);

    timer.answer = [] { return -1; };
    // The clock goes from 160 to 210 and passes the period due at 200; that fourth call answers -1
    // and ends the timer.
    host.advance(50);
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(host.liveTimers(), 0u);
    host.advance(500);
    EXPECT_EQ(timer.calls.size(), 4u);
}

TEST_F(TimerTest, CallbackLongerThanItsIntervalFiresAgainAtOnce)
{
    timer.answer = [] { return 10; };
    timer.duration = 25;
    timer.setTimer(10);
    host.advance(100);
    ASSERT_GE(timer.calls.size(), 3u);
    // 10 less the 25 already spent is negative, so the wait becomes the shortest one, 1 tick: 25 +
    // 1 = 26.
    EXPECT_EQ(timer.calls[1] - timer.calls[0], 26u);
}

TEST_F(TimerTest, SetTimerZeroOnlyRecordsTheTick)
{
    host.spend(1234);
    timer.setTimer(0);
    EXPECT_EQ(timer.armedAt(), 1234u);
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(host.liveTimers(), 0u);
    host.spend(16);
    EXPECT_EQ(timer.elapsed(), 16u);
}

TEST_F(TimerTest, SetTimerReplacesTheRunningTimer)
{
    timer.answer = [] { return 0; };
    timer.setTimer(100);
    timer.setTimer(30);
    host.advance(100);
    // The clock stops at 100, when the first timer would have been due, so a 100 in this list
    // would mean that it was still running.
    EXPECT_EQ(timer.calls, (std::vector<std::uint32_t>{30, 60, 90}));
    EXPECT_EQ(host.liveTimers(), 1u);
}

TEST_F(TimerTest, BaseCallbackReportsAndStops)
{
    // No onTimer is set here, so the default callback runs.
    Timer plain;
    plain.setTimer(20);
    host.advance(20);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, " .: 0() - no timer set\n");
    EXPECT_FALSE(plain.armed());
}

using TimerDeathTest = TimerTest;

TEST_F(TimerDeathTest, RefusedTimerIsFatal)
{
    host.refuseTimers = true;
    host.boxesToStderr = true;
    EXPECT_EXIT(timer.setTimer(10), ::testing::ExitedWithCode(255), "cant settimer");
}

TEST_F(TimerDeathTest, UnknownPlatformIdIsFatal)
{
    host.boxesToStderr = true;
    EXPECT_EXIT(Timer::dispatch(987654), ::testing::ExitedWithCode(255),
                "TimerProc: timer nod found/no fTimerID");
}

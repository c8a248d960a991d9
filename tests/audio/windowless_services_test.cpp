/*
 * Checks the message queue, clock and refusals of the services used without a window, on real time
 * rather than a clock the test moves. Messages come from the test itself, from a second thread or
 * from a signal, and waitMessage returns false once it takes a quit. Message boxes are passed on
 * to a headless tool host, whose answers the test sets beforehand.
 */
#include "platform/audio/windowless_services.h"
#include "platform/headless/headless_services.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {
using platform::Message;
namespace msg = platform::msg;

class WindowlessServicesTest : public testing::Test {
protected:
    platform::HeadlessServices toolHost;
    // Built from toolHost, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    platform::WindowlessServices host{toolHost};
};
} // namespace

TEST_F(WindowlessServicesTest, AWaitSleepsUntilAnotherThreadPosts)
{
    // The other thread posts once the clock has moved 25 ms past the moment the wait began
    // (however long the machine takes to get there), so the stamp is at least that much later.
    const std::uint32_t before = host.tickCount();
    std::thread audio([&] {
        // The unsigned difference stays right even if the tick count wraps during the wait.
        while (host.tickCount() - before < 25)
            std::this_thread::yield();
        host.postMessage(Message{msg::WaveDone, 7, 0, 0});
    });
    Message m;
    ASSERT_TRUE(host.waitMessage(m));
    audio.join();
    EXPECT_EQ(m.id, msg::WaveDone);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_GE(m.time - before, 25u) << "stamped with the real clock when posted";
}

TEST_F(WindowlessServicesTest, PeekedMessagesAreNotWaitedForTwice)
{
    host.postMessage(Message{msg::User, 1, 0, 0});
    host.postMessage(Message{msg::User, 2, 0, 0});
    Message m;
    // Peeking removes message 1, so the wait gets message 2 and leaves the queue empty.
    ASSERT_TRUE(host.peekMessage(m));
    ASSERT_TRUE(host.waitMessage(m));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(host.peekMessage(m));
    host.postMessage(Message{msg::Quit, 0, 0, 0});
    EXPECT_FALSE(host.waitMessage(m));
    // The message is filled in even though the wait returned false.
    EXPECT_EQ(m.id, msg::Quit);
}

TEST_F(WindowlessServicesTest, CtrlCAndTermEndTheWaitWithQuit)
{
    for (int sig : {SIGINT, SIGTERM}) {
        // Installed before each raise, since the default action of either signal would end the
        // test process.
        host.quitOnSignals();
        std::raise(sig);
        Message m;
        EXPECT_FALSE(host.waitMessage(m)) << "signal " << sig;
        EXPECT_EQ(m.id, msg::Quit);
    }
}

TEST_F(WindowlessServicesTest, RefusesTimers)
{
    EXPECT_EQ(host.startTimer(10, [](std::uint32_t) {}), 0u);
}

TEST_F(WindowlessServicesTest, MessageBoxesAreThoseOfTheToolHost)
{
    toolHost.answers.push_back(platform::Answer::No);
    EXPECT_EQ(host.messageBox("Save changes?", "Velotune", platform::Buttons::YesNo), platform::Answer::No);
    ASSERT_EQ(toolHost.boxes.size(), 1u);
    EXPECT_EQ(toolHost.boxes[0].text, "Save changes?");
}

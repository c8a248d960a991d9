// The desktop backend without a display: its queue, its timers and its key codes.
#include "platform/sdl/sdl_services.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Message;
namespace msg = platform::msg;

namespace {

class SdlServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.open()) << platform::SdlServices::lastError();
        platform::install(host);
    }

    // The next message, with a time limit so that a missing message fails rather than hangs.
    bool next(Message& m)
    {
        // If nothing else comes within five seconds, this timer's own tick ends the wait, and
        // next() reports it as a failure.
        const std::uint32_t timerId = host.startTimer(5000, [](std::uint32_t) {});
        const bool got = host.waitMessage(m);
        host.stopTimer(timerId);
        return got && !(m.id == msg::Timer && m.wParam == timerId);
    }

    platform::SdlServices host;
};

std::thread::id tickThread;
int ticks = 0;
void countTick(std::uint32_t)
{
    tickThread = std::this_thread::get_id();
    ++ticks;
}

} // namespace

TEST_F(SdlServicesTest, MessagesFromAnotherThreadArriveInOrderWithTheirParameters)
{
    const std::uint32_t before = host.tickCount();
    // The second parameter runs from -1 to -50, so its sign has to survive the way through the
    // queue as well.
    std::thread audio([this] {
        for (std::uintptr_t i = 0; i < 50; ++i)
            host.postMessage({msg::WaveDone, i, static_cast<std::intptr_t>(-1 - static_cast<std::intptr_t>(i))});
    });
    // After the join all 50 messages are queued, so the loop below checks only their order and
    // contents and does not race with the thread.
    audio.join();
    for (std::uintptr_t i = 0; i < 50; ++i) {
        Message m;
        ASSERT_TRUE(next(m));
        EXPECT_EQ(m.id, msg::WaveDone);
        EXPECT_EQ(m.wParam, i);
        EXPECT_EQ(m.lParam, -1 - static_cast<std::intptr_t>(i));
        // The time stamp has to lie between the count taken before posting and the present one.
        EXPECT_GE(m.time, before);
        EXPECT_LE(m.time, host.tickCount());
    }
    Message m;
    EXPECT_FALSE(host.peekMessage(m));
}

TEST_F(SdlServicesTest, TimerTicksComeThroughTheQueueAndRunOnTheGuiThread)
{
    ticks = 0;
    const std::uint32_t id = host.startTimer(2, countTick);
    ASSERT_NE(id, 0u);
    // Waiting alone does not count a tick: countTick runs in dispatchMessage, and so on the thread
    // that calls it, wherever the timer itself runs.
    for (int n = 0; n < 3; ++n) {
        Message m;
        ASSERT_TRUE(host.waitMessage(m));
        ASSERT_EQ(m.id, msg::Timer);
        ASSERT_EQ(m.wParam, id);
        host.dispatchMessage(m);
    }
    host.stopTimer(id);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(tickThread, std::this_thread::get_id());
}

TEST_F(SdlServicesTest, ATickQueuedBeforeItsTimerStoppedIsDropped)
{
    ticks = 0;
    const std::uint32_t id = host.startTimer(1, countTick);
    Message m;
    ASSERT_TRUE(host.waitMessage(m));
    ASSERT_EQ(m.id, msg::Timer);
    // The tick is already out of the queue and in m when the timer stops, so emptying the queue
    // would not be enough; dispatchMessage has to find that the timer no longer runs.
    host.stopTimer(id);
    host.dispatchMessage(m);
    EXPECT_EQ(ticks, 0);
}

TEST_F(SdlServicesTest, QuitEndsTheLoopAndAskingToEndWithoutAWindowIsQuitToo)
{
    host.postMessage({msg::Quit});
    Message m;
    // Quit makes waitMessage return false, but the message is still filled in, so a caller can see
    // what ended the loop.
    EXPECT_FALSE(host.waitMessage(m));
    EXPECT_EQ(m.id, msg::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.waitMessage(m));
}

TEST_F(SdlServicesTest, WithoutAWindowMessagesForItAreDropped)
{
    EXPECT_FALSE(host.window().exists());
    host.dispatchMessage({msg::KeyDown, platform::key::Escape, 0});
    // Neither the key nor the request to paint has a window to go to, and neither may leave a
    // message behind.
    host.window().invalidate(nullptr);
    Message m;
    EXPECT_FALSE(host.peekMessage(m)) << "no paint for a window that does not exist";
}

TEST(SdlKeys, KeysBecomeTheProgramsCodes)
{
    struct Case {
        SDL_Keycode sdl;
        std::uint32_t code;
    };
    // Letters give their capital's code, and Enter on the keypad is the same as Return. F1 to F12
    // run on without a gap, 0x70 + 11 = 0x7B. A key the program has no code for, such as Caps
    // Lock, gives 0.
    const Case cases[] = {
        {SDLK_LEFT, platform::key::Left},   {SDLK_UP, platform::key::Up},         {SDLK_RIGHT, platform::key::Right},
        {SDLK_DOWN, platform::key::Down},   {SDLK_ESCAPE, platform::key::Escape}, {SDLK_RETURN, platform::key::Return},
        {SDLK_KP_ENTER, platform::key::Return}, {SDLK_a, 'A'},                   {SDLK_z, 'Z'},
        {SDLK_0, '0'},                      {SDLK_F1, 0x70},                      {SDLK_F12, 0x7B},
        {SDLK_LSHIFT, platform::key::Shift}, {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::keyCode(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
}

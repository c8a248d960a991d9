// The shell on the desktop backend, with SDL's window-less video driver ("dummy"): the modal
// loop of a message box keeps the timer thread's ticks and the notices another thread posts
// coming, as playback needs; before the window exists a box goes to stderr.
#include "platform/message_hook.h"
#include "platform/sdl/sdl_services.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace msg = platform::msg;

namespace {

std::intptr_t plainWindow(const platform::Event& event)
{
    return platform::services().window().defaultProc(event);
}

class SdlShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(host.open()) << platform::SdlServices::lastError();
        platform::install(host);
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    platform::SdlServices host{1};
};

// What the test's timer and hook saw while the box was up.
int ticksWhileBox = 0;
int noticesWhileBox = 0;
int ticks = 0;
bool answered = false;

// The sound device's side of the loop.
class Notices : public platform::MessageHook {
public:
    bool preTranslate(const platform::Message& message) override
    {
        if (message.id != msg::WaveDone)
            return false;
        if (platform::services().window().shell().modal())
            ++noticesWhileBox;
        return true;
    }
};

void pushKey(SDL_Keycode key)
{
    auto& window = static_cast<platform::SdlWindow&>(platform::services().window());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window.nativeWindow());
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// Answers the box once enough came through it; gives up (with the wrong answer) after about
// ten seconds of ticks, so that a loop that starves fails instead of hanging.
void tick(std::uint32_t)
{
    ++ticks;
    if (platform::services().window().shell().modal())
        ++ticksWhileBox;
    if (!answered && ticksWhileBox >= 5 && noticesWhileBox >= 3) {
        answered = true;
        pushKey(SDLK_RETURN);
    } else if (ticks == 1000) {
        pushKey(SDLK_ESCAPE);
    }
}

TEST_F(SdlShellTest, TicksAndNoticesFromOtherThreadsKeepComingWhileABoxIsUp)
{
    ASSERT_TRUE(host.window().create("Velotune", plainWindow)) << platform::SdlServices::lastError();
    Notices notices;
    platform::addMessageHook(notices);
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        while (playing) {
            host.postMessage({msg::WaveDone, 1, 0});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::uint32_t timer = host.startTimer(10, tick);
    const platform::Answer answer = host.messageBox("Save changes?", "Exit", platform::Buttons::YesNo);
    host.stopTimer(timer);
    playing = false;
    audio.join();
    platform::removeMessageHook(notices);
    EXPECT_EQ(answer, platform::Answer::Yes) << "answered by the tick that saw enough";
    EXPECT_GE(ticksWhileBox, 5);
    EXPECT_GE(noticesWhileBox, 3);
    host.window().destroy();
}

TEST_F(SdlShellTest, BeforeTheWindowExistsABoxGoesToStderrAndItsFirstButtonAnswers)
{
    testing::internal::CaptureStderr();
    const platform::Answer answer = host.messageBox("can't open wave file", "error", platform::Buttons::YesNoCancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: can't open wave file\n");
    EXPECT_EQ(answer, platform::Answer::Yes);
    platform::FileRequest request;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.fileDialog(request));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

} // namespace

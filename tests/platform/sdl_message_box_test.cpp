// The desktop backend's message box where there is no display (a report before the window
// exists, a machine without a screen): the text goes to stderr with its caption and the box
// answers with its first button, at once; nothing waits for a click that cannot come.
#include "platform/sdl/sdl_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::Answer;
using platform::Buttons;

TEST(SdlMessageBox, WithoutADisplayTheTextGoesToStderrAndTheFirstButtonAnswers)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    platform::SdlServices host;
    ASSERT_TRUE(host.open()) << platform::SdlServices::lastError();
    struct Case {
        Buttons buttons;
        Answer answer;
    } cases[] = {
        {Buttons::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Ok},
        {Buttons::YesNo, Answer::Yes},
        {Buttons::YesNoCancel, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        testing::internal::CaptureStderr();
        const Answer answer = host.messageBox("Save changes to zzzDemo?", "Velotune", c.buttons);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Velotune: Save changes to zzzDemo?\n");
        EXPECT_EQ(answer, c.answer);
    }
}

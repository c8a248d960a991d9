/*
 * Checks the text that trace writes to stderr: formatted, ended by one newline whether or not the
 * format has its own, and cut by characters.
 */
#include "gui/trace.h"
#include "tests/support/headless_test.h"

#include <string>

using TraceTest = HeadlessTest;

TEST_F(TraceTest, WritesOneLineToTheDebugOutput)
{
    testing::internal::CaptureStderr();
    trace("no bitmap file: %s\n", "/Skins/Default/panel.bmp");
    trace("%d voices", 40);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no bitmap file: /Skins/Default/panel.bmp\n40 voices\n");
}

TEST_F(TraceTest, CutsTheTextAfter255Characters)
{
    const std::string wide(300, 'w');
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "\xc3\xa9"; // é, two bytes, one character
    testing::internal::CaptureStderr();
    trace("%s", wide.c_str());
    trace("%s", accented.c_str());
    const std::string out = testing::internal::GetCapturedStderr();
    // The accented text keeps 255 characters of two bytes, 510 bytes in all; a cut counted in
    // bytes would fail here.
    EXPECT_EQ(out, std::string(255, 'w') + "\n" + accented.substr(0, 2 * 255) + "\n");
}

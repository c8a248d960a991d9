// The window's scale at start: the command line's, else the remembered one while it fits,
// else the largest that fits 85 % of the screen's usable height (and its width).
#include "platform/sdl/window_scale.h"

#include <gtest/gtest.h>

TEST(WindowScale, TheLargestScaleThatFitsTheScreenUnlessOneIsAskedOrRemembered)
{
    struct Case {
        const char* what;
        int asked;
        int remembered;
        std::int32_t clientW, clientH, usableW, usableH;
        int scale;
    } cases[] = {
        // 320 x 2 = 640 fits 85 % of 1040 (884); 960 does not.
        {"full HD", 0, 0, 240, 320, 1920, 1040, 2},
        {"1440 lines", 0, 0, 240, 320, 2560, 1400, 3},
        {"4K", 0, 0, 240, 320, 3840, 2120, 5},
        {"a laptop's 768 lines", 0, 0, 240, 320, 1366, 728, 1},
        // 85 % of 753 is 640.05: exactly the window at 2.
        {"just fits", 0, 0, 240, 320, 1280, 753, 2},
        {"just too small", 0, 0, 240, 320, 1280, 752, 1},
        {"nothing fits: the smallest", 0, 0, 240, 320, 200, 300, 1},
        {"at most 8", 0, 0, 240, 320, 7680, 4280, 8},
        {"a tall narrow screen: the width decides", 0, 0, 240, 320, 1000, 3000, 4},
        {"the size the window had", 0, 0, 480, 640, 2560, 1400, 1},
        {"asked wins over the screen", 4, 0, 240, 320, 1366, 728, 4},
        {"asked wins over the remembered", 1, 3, 240, 320, 2560, 1400, 1},
        {"remembered, and it fits", 0, 2, 240, 320, 2560, 1400, 2},
        {"remembered, but too large for this screen", 0, 4, 240, 320, 1920, 1040, 2},
        {"remembered out of range", 0, 12, 240, 320, 1920, 1040, 2},
        {"unknown screen: the default", 0, 0, 240, 320, 0, 0, 2},
        {"unknown screen: the remembered", 0, 3, 240, 320, 0, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::chooseScale(c.asked, c.remembered, c.clientW, c.clientH, c.usableW, c.usableH), c.scale)
            << c.what;
}

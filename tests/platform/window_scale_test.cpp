// The window's scale, size and place at start: the command line's scale while the smallest window
// fits the screen at it, else the remembered one while it fits, else the largest that fits 85 %
// of the screen's usable height (and its width); always wholly on the screen.
#include "platform/sdl/window_scale.h"

#include <gtest/gtest.h>

namespace {

// Client size before scaling, the unit of clientW and clientH too: at scale 2 this smallest window
// covers 480 x 640 screen pixels.
constexpr std::int32_t minimumW = 240;
constexpr std::int32_t minimumH = 320;

} // namespace

TEST(WindowScale, TheLargestScaleThatFitsTheScreenUnlessOneIsAskedOrRemembered)
{
    // The 85 % applies to the height alone, while the width may be used in full: on 1000 x 3000, 4
    // x 240 = 960 fits although 85 % of the width would be 850. A scale found this way must fit
    // the size given (640 lines on 1400 give 1), while an asked or remembered one is measured with
    // the smallest window against the full height.
    struct Case {
        const char* what;
        // 0 means that no scale was asked; the same holds for remembered, where 12 is ignored as
        // well.
        int asked;
        int remembered;
        std::int32_t clientW, clientH, usableW, usableH;
        int scale;
        // True when an asked scale had to be lowered, and then to the largest at which the
        // smallest window fits the full height: 728 / 320 gives 2, where 85 % would give 1. A
        // remembered scale that does not fit leaves it false and falls back to the 85 % rule: 4 on
        // 1040 lines becomes 2, not 3.
        bool reduced;
    } cases[] = {
        // 320 x 2 = 640 fits 85 % of 1040 (884); 960 does not.
        {"full HD", 0, 0, 240, 320, 1920, 1040, 2, false},
        {"1440 lines", 0, 0, 240, 320, 2560, 1400, 3, false},
        {"4K", 0, 0, 240, 320, 3840, 2120, 5, false},
        {"a laptop's 768 lines", 0, 0, 240, 320, 1366, 728, 1, false},
        // 85 % of 753 is 640.05: exactly the window at 2.
        {"just fits", 0, 0, 240, 320, 1280, 753, 2, false},
        {"just too small", 0, 0, 240, 320, 1280, 752, 1, false},
        {"nothing fits: the smallest", 0, 0, 240, 320, 200, 300, 1, false},
        {"at most 8", 0, 0, 240, 320, 7680, 4280, 8, false},
        {"a tall narrow screen: the width decides", 0, 0, 240, 320, 1000, 3000, 4, false},
        {"the size the window had", 0, 0, 480, 640, 2560, 1400, 1, false},
        {"asked, and it fits the whole usable height", 3, 0, 240, 320, 1280, 960, 3, false},
        {"asked wins over the remembered", 1, 3, 240, 320, 2560, 1400, 1, false},
        {"asked, too large: 4 x 320 is 1280 lines of 1024", 4, 0, 240, 320, 1280, 1024, 3, true},
        {"asked, too large for a laptop", 4, 0, 240, 320, 1366, 728, 2, true},
        {"asked, too wide", 5, 0, 240, 320, 1100, 4000, 4, true},
        {"asked, nothing fits: the smallest", 2, 0, 240, 320, 200, 300, 1, true},
        {"asked: only the smallest window must fit, not the remembered size", 2, 0, 480, 640, 1280, 1024, 2, false},
        {"remembered, and it fits", 0, 2, 240, 320, 2560, 1400, 2, false},
        {"remembered, but too large for this screen", 0, 4, 240, 320, 1920, 1040, 2, false},
        {"remembered out of range", 0, 12, 240, 320, 1920, 1040, 2, false},
        {"unknown screen: the default", 0, 0, 240, 320, 0, 0, 2, false},
        {"unknown screen: the remembered", 0, 3, 240, 320, 0, 0, 3, false},
        {"unknown screen: the asked", 6, 3, 240, 320, 0, 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::WindowPlace place =
            platform::placeWindow(c.asked, c.remembered, c.clientW, c.clientH, minimumW, minimumH,
                                  {0, 0, c.usableW, c.usableH});
        EXPECT_EQ(place.scale, c.scale);
        EXPECT_EQ(place.reduced, c.reduced);
    }
}

TEST(WindowScale, TheWindowLiesWhollyInTheUsableAreaCentredNeverSmallerThanTheScreenItShows)
{
    // w and h are client units, x and y screen pixels, so centring has to use the scaled size:
    // (1280 - 2 x 240) / 2 = 400. A size too large is cut in client units: 600 x 2 exceeds 1024
    // lines, so h becomes 1024 / 2 = 512 and y 0.
    struct Case {
        const char* what;
        int asked;
        std::int32_t clientW, clientH;
        platform::ScreenArea usable;
        int scale;
        std::int32_t w, h, x, y;
    } cases[] = {
        {"centred", 2, 240, 320, {0, 0, 1280, 1024}, 2, 240, 320, 400, 192},
        {"the asked scale reduced, then centred", 4, 240, 320, {0, 0, 1280, 1024}, 3, 240, 320, 280, 32},
        {"below a panel, beside a dock", 1, 240, 320, {64, 30, 1216, 994}, 1, 240, 320, 64 + 488, 30 + 337},
        {"a second display to the right", 1, 240, 320, {1920, 0, 1280, 1024}, 1, 240, 320, 1920 + 520, 352},
        {"the remembered size cut to the screen", 2, 600, 600, {0, 0, 1280, 1024}, 2, 600, 512, 40, 0},
        {"a remembered size below the smallest", 2, 100, 100, {0, 0, 1280, 1024}, 2, 240, 320, 400, 192},
        {"a screen smaller than the smallest window: its top-left corner on it", 1, 240, 320, {0, 0, 200, 300}, 1,
         240, 320, 0, 0},
        {"unknown screen: the size asked, raised to the smallest", 2, 100, 400, {}, 2, 240, 400, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::WindowPlace place =
            platform::placeWindow(c.asked, 0, c.clientW, c.clientH, minimumW, minimumH, c.usable);
        EXPECT_EQ(place.scale, c.scale);
        EXPECT_EQ(place.w, c.w);
        EXPECT_EQ(place.h, c.h);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        // A screen smaller than the smallest window cannot contain it, and an unknown one has no
        // size, so the bounds hold only outside those two rows.
        if (c.usable.w >= minimumW && c.usable.h >= minimumH) {
            EXPECT_GE(place.x, c.usable.x);
            EXPECT_GE(place.y, c.usable.y);
            EXPECT_LE(place.x + place.w * place.scale, c.usable.x + c.usable.w);
            EXPECT_LE(place.y + place.h * place.scale, c.usable.y + c.usable.h);
        }
    }
}

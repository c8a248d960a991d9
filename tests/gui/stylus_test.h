#pragma once
// A fixture for screens in the headless window: the message loop run until nothing is left,
// the stylus, the middle of an element, and what the window shows.
#include "gui/bitmap.h"
#include "gui/element.h"
#include "gui/skin.h"
#include "tests/support/headless_test.h"

#include <optional>

class StylusTest : public HeadlessTest {
protected:
    // Runs the message loop until nothing is left (input handled, the window painted).
    void pump() { host.settle(); }
    // button: 0 left, 1 right.
    void down(std::int32_t x, std::int32_t y, int button = 0)
    {
        host.screen.stylusDown(button, x, y);
        pump();
    }
    void move(std::int32_t x, std::int32_t y)
    {
        host.screen.stylusMove(x, y);
        pump();
    }
    void up(std::int32_t x, std::int32_t y, int button = 0)
    {
        host.screen.stylusUp(button, x, y);
        pump();
    }
    void tap(std::int32_t x, std::int32_t y)
    {
        down(x, y);
        up(x, y);
    }
    // The middle of an element.
    static platform::Point middle(const Element& e)
    {
        const platform::Rect& r = e.getRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    const platform::Surface& shown() const { return host.screen.surface(); }
    // True when the screen shows the image's part (sx, sy, w, h) at (x, y).
    bool shows(const Bitmap& image, platform::Rect part, std::int32_t x, std::int32_t y) const
    {
        for (std::int32_t row = 0; row < part.h; ++row)
            for (std::int32_t col = 0; col < part.w; ++col)
                if (shown().pixel(x + col, y + row) != image.surface().pixel(part.x + col, part.y + row))
                    return false;
        return true;
    }
};

// A window element of the test's own (Screen, built without arguments) shown in the headless
// window with the default skin.
template <class Screen>
class ScreenTest : public StylusTest {
protected:
    void SetUp() override
    {
        StylusTest::SetUp();
        loadSkin(VELOTUNE_DATA_DIR, "Default");
        screen.emplace();
        ASSERT_TRUE(screen->createWindow("Velotune test screen"));
        host.screen.show();
        pump();
    }
    void TearDown() override { host.screen.destroy(); }

    std::optional<Screen> screen;
};

// What a menu, box or dialog covered is painted again when it goes away, whatever comes next: a
// report box (which keeps the program from painting while it is up), a resize, a scroll of the
// grid before the paint. After each the window shows what a full repaint shows.
#include "core/error_report.h"
#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/temp_folder.h"

#include <vector>

namespace {

namespace key = platform::key;

class UncoveredRepaintTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        screen->showSample(EditorScreen::placeSample(VELOTUNE_DATA_DIR, folder.folder()));
        host.screen.show();
        pump();
    }

    std::vector<std::uint32_t> pixels() const
    {
        std::vector<std::uint32_t> all;
        for (std::int32_t y = 0; y < shown().height(); ++y)
            for (std::int32_t x = 0; x < shown().width(); ++x)
                all.push_back(shown().pixel(x, y));
        return all;
    }
    // The window's pixels are those of a full repaint, made after looking: of the program's area
    // painted over in magenta first, so that nothing left over counts.
    ::testing::AssertionResult showsAFullRepaint()
    {
        const std::vector<std::uint32_t> before = pixels();
        platform::DeviceContext* dc = host.window().getDC();
        dc->fillRect(screen->getRect(), platform::Brush::solid(platform::rgb(255, 0, 255)));
        host.window().releaseDC(dc);
        host.window().invalidate(nullptr);
        pump();
        const std::vector<std::uint32_t> after = pixels();
        int differing = 0;
        platform::Rect where;
        const auto w = static_cast<std::size_t>(shown().width());
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) {
                ++differing;
                where = platform::boundingUnion(where, {static_cast<std::int32_t>(i % w), static_cast<std::int32_t>(i / w), 1, 1});
            }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ from a full repaint, within (" << where.x
                                             << ", " << where.y << ") " << where.w << " x " << where.h;
    }
    // A box over the editors that the user closes with Escape; its pixels are left to be
    // painted over (no message loop has run since it closed).
    void boxClosed()
    {
        host.user = {[&] { host.screen.pressKey(key::Escape); }};
        platform::services().messageBox("Choose the song to open, then look at it closely", "Open",
                                        platform::Buttons::OkCancel);
    }
    // A recoverable report, its box drawn and answered by the user with Return after `meanwhile`.
    void report(std::function<void()> meanwhile = [] {})
    {
        host.user = {[&, meanwhile] {
            meanwhile();
            host.screen.pressKey(key::Return);
        }};
        REPORT_ERROR(Recoverable, "the song file ends early; some of it may be missing");
    }

    TempFolder folder;
};

TEST_F(UncoveredRepaintTest, WhatABoxCoveredIsPaintedAfterAReportThatFollowsIt)
{
    boxClosed();
    report();
    pump();
    EXPECT_TRUE(showsAFullRepaint());
}

TEST_F(UncoveredRepaintTest, AResizeWhileAReportShowsIsPaintedWholeAfterIt)
{
    report([&] {
        host.screen.resize(300, 400);
        host.settle();
    });
    pump();
    EXPECT_TRUE(showsAFullRepaint());
}

TEST_F(UncoveredRepaintTest, AScrollBeforeThePaintMovesNoneOfTheBoxsPixels)
{
    boxClosed();
    // As an arrow key pressed while the box closes: the grid scrolls before the paint comes.
    playlist().scrollBy(1, 0);
    pump();
    EXPECT_TRUE(showsAFullRepaint());
}

} // namespace

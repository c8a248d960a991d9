// Sliders and slider panels on the widget screen: layout, how the value follows the stylus,
// paging with the auto-repeat, clamping and the two notifications.
#include "tests/gui/widget_screen_fixture.h"

using platform::Rect;
using Log = std::vector<Notice>;

TEST_F(WidgetScreenTest, APanelPutsItsArrowsAtTheEndsOfItsSlider)
{
    EXPECT_EQ(screen->volume.decrement.getRect(), (Rect{20, 86, 12, 18}));
    EXPECT_EQ(screen->volume.slider.getRect(), (Rect{32, 86, 176, 18}));
    EXPECT_EQ(screen->volume.increment.getRect(), (Rect{208, 86, 12, 18}));
    EXPECT_EQ(screen->volume.decrement.direction(), ArrowPainter::Left);
    EXPECT_EQ(screen->volume.increment.direction(), ArrowPainter::Right);

    EXPECT_EQ(screen->popup.decrement.getRect(), (Rect{200, 36, 20, 12}));
    EXPECT_EQ(screen->popup.slider.getRect(), (Rect{200, 48, 20, 96}));
    EXPECT_EQ(screen->popup.increment.getRect(), (Rect{200, 144, 20, 12}));
    screen->openModal(screen->popup);
    pump();
    EXPECT_EQ(screen->popup.decrement.direction(), ArrowPainter::Up);
    EXPECT_EQ(screen->popup.increment.direction(), ArrowPainter::Down);
}

TEST_F(WidgetScreenTest, ValuesAreClampedAndValueOnePutsTheThumbAtTheEndOfTheTrack)
{
    Slider& slider = screen->volume.slider;
    ASSERT_EQ(slider.thumbLength(), Slider::minimumThumb);
    slider.setValue(1.0);
    // The track is the rect less the frame's one-pixel border at each end.
    EXPECT_EQ(slider.thumbPosition() + slider.thumbLength(), 32 + 176 - 2);
    slider.setValue(1.7);
    EXPECT_EQ(slider.getValue(), 1.0);
    slider.setValue(-3.0);
    EXPECT_EQ(slider.getValue(), 0.0);
    EXPECT_EQ(slider.thumbPosition(), 32);
    EXPECT_TRUE(screen->log.empty()) << "setValue does not notify";
}

TEST_F(WidgetScreenTest, ATapWithoutPageStepCentresTheThumbUnderTheStylusAndTheReleaseCommits)
{
    Slider& slider = screen->volume.slider;
    tap(132, 95);
    // (132 - 12 / 2 - 32) / (174 - 12) in single precision.
    const double expected = static_cast<float>(94) / static_cast<float>(162);
    EXPECT_EQ(screen->log, (Log{{"volume changed", expected}, {"volume committed", expected}}));
    EXPECT_EQ(slider.thumbPosition() + slider.thumbLength() / 2, 132);
}

TEST_F(WidgetScreenTest, TheThumbFollowsADragAndStopsAtTheEndsEvenOutsideTheWindow)
{
    Slider& slider = screen->volume.slider;
    down(100, 95);
    move(150, 95);
    EXPECT_EQ(slider.thumbPosition() + slider.thumbLength() / 2, 150);
    // Past the left edge of the window the stylus is at a negative x: the start, not the end.
    move(-20, 95);
    EXPECT_EQ(slider.getValue(), 0.0);
    move(400, 95);
    EXPECT_EQ(slider.getValue(), 1.0);
    up(400, 95);
    EXPECT_EQ(screen->log.size(), 5u);
    EXPECT_EQ(screen->log.back(), (Notice{"volume committed", 1.0}));
}

TEST_F(WidgetScreenTest, APagePressPagesTowardTheStylusEvery100MsAfter300MsAndStopsUnderIt)
{
    Slider& slider = screen->scroll.slider;
    ASSERT_EQ(slider.getRect(), (Rect{20, 244, 200, 12}));
    ASSERT_EQ(slider.thumbLength(), 49); // a quarter of the 198-pixel track
    down(170, 250);
    EXPECT_EQ(screen->log, (Log{{"scroll changed", 0.25}}));
    host.advance(300);
    host.advance(100);
    EXPECT_EQ(screen->log, (Log{{"scroll changed", 0.25}, {"scroll changed", 0.5}, {"scroll changed", 0.75}}));
    // The thumb (131 to 180) now covers the stylus: no more pages.
    host.advance(500);
    EXPECT_EQ(screen->log.size(), 3u);
    EXPECT_EQ(slider.thumbPosition(), 131);
    // A drag after a page press does not take the thumb along.
    move(100, 250);
    EXPECT_EQ(slider.getValue(), 0.75);
    up(100, 250);
    EXPECT_EQ(screen->log.back(), (Notice{"scroll committed", 0.75}));
    EXPECT_EQ(screen->log.size(), 4u);
}

TEST_F(WidgetScreenTest, AThumbTakenWithAPageStepMovesWithTheStylusFromWhereItWasTaken)
{
    Slider& slider = screen->scroll.slider;
    slider.setValue(0.5); // thumb from 94 to 143
    down(100, 250);       // 6 pixels into the thumb
    move(130, 250);
    EXPECT_EQ(slider.thumbPosition(), 124);
    EXPECT_EQ(slider.getValue(), (130.0 - 6 - 20) / (198 - 49));
    up(130, 250);
    ASSERT_EQ(screen->log.size(), 3u);
    EXPECT_EQ(screen->log.front(), (Notice{"scroll changed", 0.5}));
}

TEST_F(WidgetScreenTest, AThumbAsLongAsTheTrackForcesTheValueToZeroAndIgnoresDrags)
{
    screen->scroll.thumbFraction = 1.0;
    host.window().invalidate(nullptr);
    pump();
    Slider& slider = screen->scroll.slider;
    EXPECT_EQ(slider.thumbLength(), 198);
    slider.setValue(0.6);
    EXPECT_EQ(slider.getValue(), 0.0);
    down(100, 250);
    move(180, 250);
    up(180, 250);
    EXPECT_EQ(screen->log, (Log{{"scroll changed", 0.0}, {"scroll committed", 0.0}}));
}

TEST_F(WidgetScreenTest, AStepAtTheEndStillRaisesBothNotificationsWithTheClampedValue)
{
    screen->volume.slider.setValue(1.0);
    const Rect arrow = screen->volume.increment.getRect();
    tap(arrow.x + 5, arrow.y + 5);
    EXPECT_EQ(screen->log, (Log{{"volume changed", 1.0}, {"volume committed", 1.0}}));
    screen->volume.stepDown();
    EXPECT_EQ(screen->log.back(), (Notice{"volume committed", 0.9}));
}

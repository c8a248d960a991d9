// The widget screen drawn from the default skin and driven like a user would: the stylus and
// the clock. Its picture is the golden image widgets.png.
#include "tests/gui/widget_screen_fixture.h"
#include "tests/support/golden.h"

namespace {

using Log = std::vector<Notice>;

// The notices after the first `from`.
Log since(const Log& log, std::size_t from) { return Log(log.begin() + static_cast<std::ptrdiff_t>(from), log.end()); }

} // namespace

TEST_F(WidgetScreenTest, TheScreenIsTheGoldenImage)
{
    screen->showSample();
    // A null rectangle invalidates the whole client area, so the compared picture comes from one
    // full paint of the sample state and not from areas painted earlier.
    host.window().invalidate(nullptr);
    pump();
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_WIDGETS));
}

// Each step logs two notices, "changed" and then "committed". The steps fall at 300, 400, 500 and
// 600 ms and one more comes with the release, which makes the ten entries counted at the end.
TEST_F(WidgetScreenTest, HoldingTheIncrementArrowStepsAt300MsThenEvery100MsAndOnceMoreAtTheRelease)
{
    // Setting the value from code logs nothing. From 0.75 two steps of 0.1 stay in range (0.85,
    // 0.95) and the third would reach 1.05, so one hold covers both free and clamped steps.
    screen->volume.slider.setValue(0.75);
    const platform::Point arrow = middle(screen->volume.increment);
    down(arrow.x, arrow.y);
    EXPECT_TRUE(screen->log.empty()) << "a press alone does not step";
    host.advance(299);
    EXPECT_TRUE(screen->log.empty());
    host.advance(1);
    // Notices compare their doubles exactly, so the expected value is written as the same sum the
    // slider performs rather than as a rounded literal such as 0.85.
    ASSERT_EQ(screen->log, (Log{{"volume changed", 0.75 + 0.1}, {"volume committed", 0.75 + 0.1}}));
    host.advance(99);
    EXPECT_EQ(screen->log.size(), 2u);
    host.advance(1);
    EXPECT_EQ(since(screen->log, 2), (Log{{"volume changed", 0.75 + 0.1 + 0.1}, {"volume committed", 0.75 + 0.1 + 0.1}}));
    // Past the end every step still notifies, with the clamped value.
    host.advance(200);
    EXPECT_EQ(since(screen->log, 4), (Log{{"volume changed", 1.0}, {"volume committed", 1.0}, {"volume changed", 1.0},
                                          {"volume committed", 1.0}}));
    up(arrow.x, arrow.y);
    EXPECT_EQ(since(screen->log, 8), (Log{{"volume changed", 1.0}, {"volume committed", 1.0}}));
    host.advance(1000);
    EXPECT_EQ(screen->log.size(), 10u) << "nothing repeats after the release";
    EXPECT_EQ(screen->volume.slider.getValue(), 1.0);
}

TEST_F(WidgetScreenTest, AHeldArrowReleasedOffItStepsNoMore)
{
    screen->volume.slider.setValue(0.5);
    const platform::Point arrow = middle(screen->volume.decrement);
    down(arrow.x, arrow.y);
    host.advance(300);
    // The release lands 40 pixels below the middle of an 18 pixel high panel, well off the arrow.
    // The step at 300 ms stays, but the extra step that a release on the arrow gives does not
    // come.
    up(arrow.x, arrow.y + 40);
    EXPECT_EQ(screen->log, (Log{{"volume changed", 0.4}, {"volume committed", 0.4}}));
}

TEST_F(WidgetScreenTest, APressDraggedOffAPushButtonGivesNoClick)
{
    const platform::Rect r = screen->openButton.getRect();
    const platform::Point inside{r.x + 10, r.y + 9};
    const platform::Colour releasedFace = skin().buttonFace.surface().pixel(3, 3);
    const platform::Colour pressedFace = skin().buttonFacePressed.surface().pixel(3, 3);
    // The pixel checks below tell the two states apart by this colour alone, so they would prove
    // nothing if both faces had the same one.
    ASSERT_NE(releasedFace, pressedFace);
    EXPECT_EQ(shown().pixel(inside.x, r.y + 2), releasedFace);

    down(inside.x, inside.y);
    EXPECT_TRUE(screen->openButton.isPressed());
    EXPECT_EQ(shown().pixel(inside.x, r.y + 2), pressedFace);
    // The button is 18 pixels high, so this point is 42 pixels below its bottom edge. Leaving the
    // button does not redraw it; the release restores the face.
    move(inside.x, r.y + 60);
    EXPECT_EQ(shown().pixel(inside.x, r.y + 2), pressedFace) << "the face stays pressed off the button";
    up(inside.x, r.y + 60);
    EXPECT_FALSE(screen->openButton.isPressed());
    EXPECT_EQ(shown().pixel(inside.x, r.y + 2), releasedFace);
    EXPECT_TRUE(screen->log.empty());

    // A tap at the same starting point does click, which shows that the silence above came from
    // the drag and not from a badly chosen point.
    tap(inside.x, inside.y);
    EXPECT_EQ(screen->log, (Log{{"open click", 0}}));
}

// Three repeats in 500 ms fit the timing of the slider arrows: 300, 400 and 500 ms. The repeats do
// not replace the click, which still comes last, at the release.
TEST_F(WidgetScreenTest, AHeldPushButtonRepeatsAndClicksOnceAtTheRelease)
{
    const platform::Point p = middle(screen->clearButton);
    down(p.x, p.y);
    host.advance(500);
    up(p.x, p.y);
    EXPECT_EQ(screen->log, (Log{{"clear repeat", 0}, {"clear repeat", 0}, {"clear repeat", 0}, {"clear click", 0}}));
}

TEST_F(WidgetScreenTest, AToggleFlipsOnEveryPressAndSetOnAlwaysNotifies)
{
    const platform::Point p = middle(screen->handTool);
    // The image holds two 18 x 18 faces side by side: off at x = 0 and on at x = 18.
    const Bitmap& faces = skin().handToolImage;
    down(p.x, p.y);
    EXPECT_TRUE(screen->handTool.isOn()) << "it switches on the press";
    EXPECT_TRUE(shows(faces, {18, 0, 18, 18}, screen->handTool.getRect().x, screen->handTool.getRect().y));
    up(p.x, p.y);
    tap(p.x, p.y);
    EXPECT_FALSE(screen->handTool.isOn());
    EXPECT_TRUE(shows(faces, {0, 0, 18, 18}, screen->handTool.getRect().x, screen->handTool.getRect().y));
    // The toggle is off here, so the first call changes it and the second does not, yet both log
    // "hand on". Code that listens to the notice must accept it without a change of state.
    screen->handTool.setOn();
    screen->handTool.setOn();
    EXPECT_EQ(screen->log, (Log{{"hand on", 0}, {"hand off", 0}, {"hand on", 0}, {"hand on", 0}}));
}

TEST_F(WidgetScreenTest, AnExclusiveModalChildTakesEveryPressAndIsAllThatIsDrawnOfTheTree)
{
    // The flag is added to those the popup already has, and before it is opened. Without it a
    // press outside would close the popup, as the next test shows.
    screen->popup.setFlags(screen->popup.flags().with(ElementFlag::Exclusive));
    screen->openModal(screen->popup);
    host.window().invalidate(nullptr);
    pump();
    tap(middle(screen->piano).x, middle(screen->piano).y);
    tap(middle(screen->openButton).x, middle(screen->openButton).y);
    EXPECT_TRUE(screen->log.empty());
    const platform::Point arrow = middle(screen->popup.increment);
    tap(arrow.x, arrow.y);
    // A short tap gives one step, taken at the release. The popup starts at 0 and moves by 0.01,
    // not by the 0.1 of the volume panel.
    EXPECT_EQ(screen->log, (Log{{"popup changed", 0.01}, {"popup committed", 0.01}}));
    // The buttons under it are not drawn: the screen's background shows there.
    const platform::Rect open = screen->openButton.getRect();
    EXPECT_NE(shown().pixel(open.x + 5, open.y + 2), skin().buttonFace.surface().pixel(3, 3));
}

TEST_F(WidgetScreenTest, ATapOutsideAPopupClosesItAndTheReleaseClicksNothing)
{
    screen->openModal(screen->popup);
    pump();
    const platform::Point inside = middle(screen->popup.increment);
    tap(inside.x, inside.y);
    ASSERT_EQ(screen->log.size(), 2u);
    // The middle of the clear button is at x = 124 + 48 = 172, left of the popup, which starts at
    // x = 200, although the popup covers the right end of the button.
    const platform::Point clear = middle(screen->clearButton);
    down(clear.x, clear.y);
    // The press is used up by closing the popup, so the button neither looks pressed nor clicks at
    // the release. It takes a second, separate tap to reach it.
    EXPECT_EQ(screen->modalChild(), nullptr);
    EXPECT_FALSE(screen->clearButton.isPressed());
    up(clear.x, clear.y);
    EXPECT_EQ(screen->log.size(), 2u) << "the button never saw the press";
    tap(clear.x, clear.y);
    EXPECT_EQ(screen->log.back(), (Notice{"clear click", 0}));
}

// One semitone with the place of its highlight. The face is a row of the piano image, 18 pixels
// high; row 0 is the plain keyboard, even semitones use row 1 and odd ones row 2.
struct KeyCase {
    std::int32_t semitone;
    std::int32_t left; // of the highlight in the image
    std::int32_t face;
};

class PianoTaps : public WidgetScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PianoTaps, EachOfTwelveStripsSelectsItsSemitoneAndShowsItsSlice)
{
    const KeyCase& c = GetParam();
    const platform::Rect r = screen->piano.getRect();
    ASSERT_EQ(r.w, 140);
    // The strips are 140 / 12 = 11 pixels wide, rounded down, while the white keys are 140 / 7 =
    // 20. Taps are judged by strips and not by the drawn keys, so the two grids do not line up.
    ASSERT_EQ(screen->piano.cellWidth(), 11);
    ASSERT_EQ(screen->piano.whiteKeyWidth(), 20);
    // The first and the last pixel of the semitone's strip.
    for (std::int32_t x : {r.x + 11 * c.semitone, r.x + 11 * c.semitone + 10}) {
        tap(x, r.y + 4);
        EXPECT_EQ(screen->piano.selected, c.semitone) << x - r.x;
    }
    EXPECT_EQ(screen->log.back(), (Notice{"piano select", double(c.semitone)}));
    EXPECT_EQ(screen->piano.highlightLeft(c.semitone), c.left);
    const Bitmap& image = skin().pianoImage;
    // The slice is drawn at the x it has in the image. Semitone 3 takes the area from (33, 36) and
    // shows it 33 pixels into the widget.
    EXPECT_TRUE(shows(image, {c.left, c.face * 18, 20, 18}, r.x + c.left, r.y));
    // Left of the slice, the plain keyboard.
    if (c.left > 0) {
        EXPECT_TRUE(shows(image, {0, 0, c.left, 18}, r.x, r.y));
    }
}

// White keys start at multiples of 20 and black keys at 11 times their semitone: semitone 5 is the
// fourth white key, 3 * 20 = 60, and semitone 6 is black, 6 * 11 = 66.
INSTANTIATE_TEST_SUITE_P(Keys, PianoTaps,
                         ::testing::Values(KeyCase{0, 0, 1}, KeyCase{1, 11, 2}, KeyCase{2, 20, 1}, KeyCase{3, 33, 2},
                                           KeyCase{4, 40, 1}, KeyCase{5, 60, 2}, KeyCase{6, 66, 1},
                                           KeyCase{7, 80, 2}, KeyCase{8, 88, 1}, KeyCase{9, 100, 2},
                                           KeyCase{10, 110, 1}, KeyCase{11, 120, 2}));

// Twelve strips of 11 cover 132 pixels and leave 132 to 139 over. Plain division gives 139 / 11 =
// 12, one past the last semitone, so the result has to be held at 11.
TEST_F(WidgetScreenTest, ThePixelsPastTheTwelfthStripBelongToB)
{
    const platform::Rect r = screen->piano.getRect();
    tap(r.x + 139, r.y + 4);
    EXPECT_EQ(screen->piano.selected, 11);
    EXPECT_EQ(screen->log.back(), (Notice{"piano select", 11}));
}

TEST_F(WidgetScreenTest, TheOctaveStripSelectsTheCellUnderTheStylusAndLightsIt)
{
    const platform::Rect r = screen->octave.getRect();
    ASSERT_EQ(r.w, 160);
    // Cells are 20 pixels wide: 79 / 20 gives 3 and 80 / 20 gives 4, so the two taps sit on either
    // side of one border.
    tap(r.x + 79, r.y + 9);
    EXPECT_EQ(screen->octave.selected, 3);
    tap(r.x + 80, r.y + 9);
    EXPECT_EQ(screen->octave.selected, 4);
    EXPECT_EQ(screen->log, (Log{{"octave select", 3}, {"octave select", 4}}));
    const Bitmap& image = skin().octaveImage;
    // The three areas cover all 160 pixels, so this also shows that cell 3, lit by the first tap,
    // went back to the unlit row.
    EXPECT_TRUE(shows(image, {0, 0, 80, 18}, r.x, r.y));
    EXPECT_TRUE(shows(image, {80, 18, 20, 18}, r.x + 80, r.y));
    EXPECT_TRUE(shows(image, {100, 0, 60, 18}, r.x + 100, r.y));
}

struct MeterCase {
    double level;
    int litSegments;
};

class PeakMeterLevels : public WidgetScreenTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(PeakMeterLevels, TheLevelLightsWholeSegments)
{
    LevelMeter& meter = screen->peakLeft;
    meter.setLevel(GetParam().level);
    const platform::Rect r = meter.getRect();
    const Bitmap& image = skin().peakImage;
    int lit = 0;
    for (int segment = 0; segment < 6; ++segment) {
        const std::int32_t x = segment * 8;
        // A segment is 8 x 9 pixels, with the unlit picture in row 0 of the image and the lit one
        // at y = 9. Each must match one of them whole, so a partly lit segment fails.
        const bool isLit = shows(image, {x, 9, 8, 9}, r.x + x, r.y);
        EXPECT_TRUE(isLit || shows(image, {x, 0, 8, 9}, r.x + x, r.y)) << "segment " << segment;
        lit += isLit;
    }
    EXPECT_EQ(lit, GetParam().litSegments);
}

// The count is the level times six, rounded down and held to 0 to 6: 0.99 gives 5.94 and lights
// five, 1.7 lights six and -0.2 none.
INSTANTIATE_TEST_SUITE_P(Levels, PeakMeterLevels,
                         ::testing::Values(MeterCase{0.0, 0}, MeterCase{0.5, 3}, MeterCase{0.99, 5},
                                           MeterCase{1.0, 6}, MeterCase{1.7, 6}, MeterCase{-0.2, 0}));

TEST_F(WidgetScreenTest, TheCpuMeterShowsItsOverloadFaceFromFullLoadOn)
{
    LevelMeter& meter = screen->cpu;
    const platform::Rect r = meter.getRect();
    const Bitmap& image = skin().cpuImage;
    // Full load comes first so that the later levels also show the overload face being replaced.
    // At 0.5 the left 24 of 48 pixels come from the lit row at y = 18.
    meter.setLevel(1.0);
    EXPECT_TRUE(shows(image, {0, 36, 48, 18}, r.x, r.y));
    meter.setLevel(0.5);
    EXPECT_EQ(meter.getValue(), 0.5);
    EXPECT_TRUE(shows(image, {0, 18, 24, 18}, r.x, r.y));
    EXPECT_TRUE(shows(image, {24, 0, 24, 18}, r.x + 24, r.y));
    meter.setLevel(0.0);
    EXPECT_TRUE(shows(image, {0, 0, 48, 18}, r.x, r.y));
}

TEST_F(WidgetScreenTest, AMeterIsNotDrawnByTheRefreshTick)
{
    screen->peakLeft.setLevel(0.5);
    host.window().invalidate(nullptr);
    pump();
    const platform::Rect r = screen->peakLeft.getRect();
    // Set without drawing: the tick must not show it either.
    screen->peakLeft.setVisible(false);
    // A hidden meter keeps its new level without drawing it. The last paint showed 0.5, three
    // segments or 24 pixels, so the right half must still be unlit after 50 ms of ticks.
    screen->peakLeft.setLevel(1.0);
    screen->peakLeft.setVisible(true);
    host.advance(50);
    EXPECT_TRUE(shows(skin().peakImage, {24, 0, 24, 9}, r.x + 24, r.y));
}

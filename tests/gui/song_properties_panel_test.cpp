// The song properties panel opened over a window element as the composer opens it, with a host
// that records the shapes chosen and hands the song's values back as the composer does.
#include "gui/song_properties_panel.h"
#include "gui/skin.h"
#include "gui/window_element.h"
#include "tests/gui/stylus_test.h"

#include <utility>
#include <vector>

using platform::Rect;

namespace {

class Screen : public WindowElement, public SongPropertiesHost {
public:
    void setRect(const Rect& r) override
    {
        WindowElement::setRect(r);
        panel.setRect({r.x + 10, r.y + (r.h - SongPropertiesPanel::height) / 2, r.w - 20, SongPropertiesPanel::height});
    }
    void songShapeChosen(int steps, int beats) override
    {
        chosen.emplace_back(steps, beats);
        panel.showSteps(steps);
        panel.showBeats(beats);
    }
    SongPropertiesPanel panel{*this, *this, skin()};
    std::vector<std::pair<int, int>> chosen;
};

class SongPropertiesPanelTest : public ScreenTest<Screen> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        panel().showSteps(16);
        panel().showBeats(4);
        screen->openModal(panel());
        pump();
    }
    SongPropertiesPanel& panel() { return screen->panel; }
};

} // namespace

TEST(SongPropertiesNumbers, ASliderValueStandsForTwoToEight)
{
    struct Case {
        double value;
        int number;
    } cases[] = {{0.0, 2}, {0.16, 2}, {1.0 / 6.0, 3}, {0.49, 4}, {0.5, 5}, {0.99, 7}, {1.0, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(SongPropertiesPanel::numberAt(c.value), c.number) << c.value;
    // The value a number is shown at stands for that number again.
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(SongPropertiesPanel::numberAt(SongPropertiesPanel::valueOf(n)), n);
}

TEST_F(SongPropertiesPanelTest, ItsPartsLieInTheMiddleOfTheScreen)
{
    // A client area of 240 x 294: the panel at (10, 97, 220, 100).
    EXPECT_EQ(panel().getRect(), (Rect{10, 97, 220, 100}));
    EXPECT_EQ(panel().beatsSlider().getRect(), (Rect{14, 117, 212, 16}));
    EXPECT_EQ(panel().beatLengthSlider().getRect(), (Rect{14, 157, 212, 16}));
    EXPECT_EQ(panel().okButton().getRect(), (Rect{90, 179, 60, 16}));
}

TEST_F(SongPropertiesPanelTest, TheBeatLengthAtItsRightEndShowsEightAtOnceAndItsReleaseSetsThirtyTwoSteps)
{
    Slider& slider = panel().beatLengthSlider().slider;
    const std::int32_t y = middle(slider).y;
    down(slider.thumbPosition() + slider.thumbLength() / 2, y);
    move(1000, y);
    EXPECT_EQ(panel().beatLength(), 8);
    EXPECT_DOUBLE_EQ(slider.getValue(), SongPropertiesPanel::valueOf(8));
    EXPECT_TRUE(screen->chosen.empty()) << "nothing is set before the release";
    up(1000, y);
    ASSERT_EQ(screen->chosen.size(), 1u);
    EXPECT_EQ(screen->chosen[0], std::make_pair(32, 4));
    EXPECT_EQ(panel().beatLength(), 8);
    EXPECT_EQ(panel().beats(), 4);
}

TEST_F(SongPropertiesPanelTest, ATapOnTheBeatsTrackPutsTheThumbThereAndEachArrowStepsOneBeat)
{
    Slider& slider = panel().beatsSlider().slider;
    // The thumb's middle at nine tenths of its way: 2 + trunc(6 x 0.9) beats.
    const Rect& r = slider.getRect();
    const std::int32_t way = r.w - 2 * skin().sliderTrack.border() - slider.thumbLength();
    tap(r.x + slider.thumbLength() / 2 + way * 9 / 10, middle(slider).y);
    EXPECT_EQ(panel().beats(), 7);
    ASSERT_EQ(screen->chosen.size(), 1u);
    EXPECT_EQ(screen->chosen.back(), std::make_pair(28, 7));
    const Element& up = panel().beatsSlider().increment;
    tap(middle(up).x, middle(up).y);
    EXPECT_EQ(screen->chosen.back(), std::make_pair(32, 8));
    tap(middle(up).x, middle(up).y);
    EXPECT_EQ(screen->chosen.back(), std::make_pair(32, 8)) << "8 is the most";
    const Element& down = panel().beatsSlider().decrement;
    for (int i = 0; i < 10; ++i)
        tap(middle(down).x, middle(down).y);
    EXPECT_EQ(screen->chosen.back(), std::make_pair(8, 2)) << "2 is the least";
}

TEST_F(SongPropertiesPanelTest, TheSongsValuesAreShownAsStepsDivBeats)
{
    struct Case {
        int steps;
        int beats;
        int beatLength;
    } cases[] = {
        {16, 4, 4},
        // A song file's steps come before its beats: the length follows the beats that come.
        {32, 8, 4},
        {24, 3, 8},
        // A length that is no product of the two, and one past the slider's end.
        {17, 4, 4},
        {64, 2, 32},
    };
    for (const Case& c : cases) {
        panel().showSteps(c.steps);
        panel().showBeats(c.beats);
        EXPECT_EQ(panel().beatLength(), c.beatLength) << c.steps << " / " << c.beats;
        EXPECT_EQ(panel().beats(), c.beats);
    }
}

TEST_F(SongPropertiesPanelTest, OkClosesThePanel)
{
    const Element& ok = panel().okButton();
    tap(middle(ok).x, middle(ok).y);
    EXPECT_EQ(screen->modalChild(), nullptr);
    EXPECT_TRUE(screen->chosen.empty());
}

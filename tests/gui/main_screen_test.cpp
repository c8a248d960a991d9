// The main screen's top: the view selector and the control bar (tools, meters, play, volume and
// tempo with their pop-ups) in the headless window with the default skin, laid out as the
// composer lays them out.
#include "gui/main_screen/control_bar.h"
#include "gui/main_screen/view_selector.h"
#include "gui/skin.h"
#include "gui/window_element.h"
#include "tests/gui/stylus_test.h"

#include <string>
#include <vector>

using platform::Rect;

namespace {

// Each callback adds one word to heard in call order, so a test can check both what was told and
// that nothing else was. The last volume and tempo are kept beside the list.
class Recorder : public ControlBarHost {
public:
    void onPlaySwitched(bool on) override { heard.push_back(on ? "play on" : "play off"); }
    void onDrawToolChosen() override { heard.push_back("draw"); }
    void onHandToolChosen() override { heard.push_back("hand"); }
    void onVolumeChanged(double v) override
    {
        volume = v;
        heard.push_back("volume");
    }
    void onTempoChanged(double bpm) override
    {
        tempo = bpm;
        heard.push_back("tempo");
    }
    std::vector<std::string> heard;
    // -1 lies outside the values these tests expect from the controls, so a callback that never
    // came can't pass for a real value.
    double volume = -1.0;
    double tempo = -1.0;
};

class Selector : public ViewSelector {
public:
    Selector()
    {
        viewCaption = [] { return "Beat"; };
        // The lambda holds this, so a copy of a Selector would write its taps into the original's
        // list.
        onViewTapped = [this](EditorView view) { tapped.push_back(view); };
    }
    std::vector<EditorView> tapped;
};

class Top : public WindowElement {
public:
    Top()
    {
        bar.init();
        selector.setImage(skin().viewSelectorImage, skin().background);
        addChild(bar);
        addChild(selector);
    }
    // Both rows take the height the selector already has, so its image must be set before the
    // first layout. With 18 the selector covers y 0 to 18 and the bar y 18 to 36.
    void setRect(const Rect& r) override
    {
        WindowElement::setRect(r);
        const std::int32_t b = selector.getRect().h;
        selector.setRect({r.x, r.y, r.w, b});
        bar.setRect({r.x, r.y + b, r.w, b});
    }
    // Declared before bar because members are built in this order: the host exists when the bar is
    // given it, and is destroyed after the bar.
    Recorder host;
    ControlBar bar{host, skin()};
    Selector selector;
};

class MainScreenTest : public ScreenTest<Top> {
protected:
    // Only the width changes. The pump comes before a test reads any rectangle, so that the new
    // size has reached the layout.
    void resize(std::int32_t w)
    {
        host.screen.resize(w, 320);
        pump();
    }
    ControlBar& bar() { return screen->bar; }
};

} // namespace

// The right side is laid out from the window's edge inwards: 240 - 30 = 210 for the tempo, - 40 =
// 170 for the volume, - 18 = 152 for play, then 48 for each meter gives 104 and 56. The tools end
// at 36, which leaves 36 to 56 empty.
TEST_F(MainScreenTest, TheBarPutsTheToolsLeftThePlayVolumeAndTempoRightAndTheMetersBetween)
{
    EXPECT_EQ(screen->selector.getRect(), (Rect{0, 0, 240, 18}));
    EXPECT_EQ(bar().drawTool.getRect(), (Rect{0, 18, 18, 18}));
    EXPECT_EQ(bar().handTool.getRect(), (Rect{18, 18, 18, 18}));
    EXPECT_EQ(bar().tempo.getRect(), (Rect{210, 18, 30, 18}));
    EXPECT_EQ(bar().volume.getRect(), (Rect{170, 18, 40, 18}));
    EXPECT_EQ(bar().play.getRect(), (Rect{152, 18, 18, 18}));
    EXPECT_EQ(bar().peakMeters.getRect(), (Rect{104, 18, 48, 18}));
    EXPECT_EQ(bar().peakMeters.left.getRect(), (Rect{104, 18, 48, 9}));
    EXPECT_EQ(bar().peakMeters.right.getRect(), (Rect{104, 27, 48, 9}));
    EXPECT_EQ(bar().cpuMeter.getRect(), (Rect{56, 18, 48, 18}));
    // Between the hand tool and the CPU meter: the pressed button face.
    EXPECT_TRUE(shows(skin().buttonFacePressed, {0, 0, 1, 1}, 36, 18));
}

TEST_F(MainScreenTest, ANarrowWindowShowsTheMetersThereIsRoomFor)
{
    // The space between the hand tool (ending at 36) and the play button (88 from the right).
    struct Case {
        // The 88 is play 18 + volume 40 + tempo 30, and a meter needs 48. At 220 there is room for
        // both, one pixel less drops the peak meters, and below 172 the CPU meter goes too. The
        // last case widens the window again to show that hidden meters come back.
        std::int32_t width;
        bool cpu;
        bool peaks;
    } cases[] = {{36 + 88 + 96, true, true}, {36 + 88 + 95, true, false}, {36 + 88 + 48, true, false},
                 {36 + 88 + 47, false, false}, {240, true, true}};
    for (const Case& c : cases) {
        resize(c.width);
        EXPECT_EQ(bar().cpuMeter.isVisible(), c.cpu) << c.width;
        EXPECT_EQ(bar().peakMeters.isVisible(), c.peaks) << c.width;
        // A CPU meter left alone moves up against the play button instead of leaving a gap for the
        // peak meters: at width 219 play is at 131 and the meter at 83.
        if (c.cpu && !c.peaks)
            EXPECT_EQ(bar().cpuMeter.getRect().x, bar().play.getRect().x - 48) << c.width;
    }
}

// The draw tool starts switched on. Tapping the tool that is already on neither switches it off
// nor tells the host, so the five taps... four of them after the first check and before the end
// give just two reports, one for each real change.
TEST_F(MainScreenTest, TheToolsArePairedAndTheOneOnStaysOn)
{
    EXPECT_TRUE(bar().drawTool.isOn());
    tap(9, 27);
    EXPECT_TRUE(screen->host.heard.empty());
    tap(27, 27);
    EXPECT_TRUE(bar().handTool.isOn());
    EXPECT_FALSE(bar().drawTool.isOn());
    tap(27, 27);
    tap(9, 27);
    EXPECT_TRUE(bar().drawTool.isOn());
    EXPECT_FALSE(bar().handTool.isOn());
    EXPECT_EQ(screen->host.heard, (std::vector<std::string>{"hand", "draw"}));
}

// showPlaying() changes the button without calling the host. That is why the first report is "play
// off", from the tap after showPlaying(true), and why the count is still 2 after the last call.
TEST_F(MainScreenTest, ThePlayButtonSwitchesOnItsPressAndFollowsTheProgramSilently)
{
    bar().showPlaying(true);
    tap(161, 27);
    EXPECT_FALSE(bar().playing());
    tap(161, 27);
    EXPECT_EQ(screen->host.heard, (std::vector<std::string>{"play off", "play on"}));
    bar().showPlaying(false);
    EXPECT_EQ(screen->host.heard.size(), 2u);
}

TEST_F(MainScreenTest, TheVolumePopUpAtItsTopGivesFullVolumeAndTheBarLitToThreePixelsFromItsEnd)
{
    bar().showVolume(0.5);
    pump();
    // 3 + (40 - 6) x 0.5 pixels lit.
    EXPECT_TRUE(shows(skin().volumeImage, {0, 0, 20, 18}, 170, 18));
    // The image holds the lit bar in its first 40 pixels and the unlit one in the next 40. At 0.5
    // the lit part is 20 wide, so the rest is taken from 40 + 20 and appears at 170 + 20.
    EXPECT_TRUE(shows(skin().volumeImage, {40 + 20, 0, 20, 18}, 190, 18));
    tap(190, 27);
    PopupSlider& popup = bar().volume.popup();
    ASSERT_EQ(screen->modalChild(), &popup);
    EXPECT_EQ(popup.getRect(), (Rect{170, 36, 20, 220}));
    // A drag to the top of the pop-up's slider.
    down(180, 100);
    // The pointer leaves the pop-up, whose top is at 36, while the button is held. The drag still
    // counts and the value stops at exactly 1.0, which lights 3 + 34 = 37 pixels and leaves 3
    // unlit.
    move(180, 0);
    up(180, 0);
    EXPECT_EQ(screen->host.volume, 1.0);
    EXPECT_TRUE(shows(skin().volumeImage, {0, 0, 37, 18}, 170, 18));
    EXPECT_TRUE(shows(skin().volumeImage, {40 + 37, 0, 3, 18}, 207, 18));
    // A tap outside closes it and reaches nothing.
    tap(9, 200);
    EXPECT_EQ(screen->modalChild(), nullptr);
}

TEST_F(MainScreenTest, TheTempoPopUpStepsOneBeatPerMinuteAndKeepsToOneToThreeHundred)
{
    bar().showTempo(150.0);
    EXPECT_STREQ(bar().tempo.caption, "150");
    tap(225, 27);
    PopupSlider& popup = bar().tempo.popup();
    ASSERT_EQ(screen->modalChild(), &popup);
    EXPECT_EQ(popup.getRect(), (Rect{210, 36, 20, 220}));
    // Four pixels below the pop-up's top edge, a tap steps the tempo up by one, from 150 to 151.
    tap(220, 40);
    EXPECT_DOUBLE_EQ(screen->host.tempo, 151.0);
    EXPECT_STREQ(bar().tempo.caption, "151");
    down(220, 100);
    // The pop-up covers y 36 to 256, and both ends of this drag lie outside the window itself. The
    // host hears the limits 1 and 300 while the button is still down or just released, not values
    // beyond them.
    move(220, 400);
    EXPECT_DOUBLE_EQ(screen->host.tempo, 1.0);
    move(220, -50);
    up(220, -50);
    EXPECT_DOUBLE_EQ(screen->host.tempo, 300.0);
    EXPECT_STREQ(bar().tempo.caption, "300");
}

// At width 200 the tempo button starts at 200 - 30 = 170, and the pop-up keeps that x. Its height
// shrinks from the usual 220 to 88 so that it ends with the application area.
TEST_F(MainScreenTest, APopUpStaysInsideASmallWindow)
{
    resize(200);
    host.screen.resize(200, 150);
    pump();
    tap(185, 27);
    PopupSlider& popup = bar().tempo.popup();
    ASSERT_EQ(screen->modalChild(), &popup);
    // As tall as the room below the control in the application area.
    EXPECT_EQ(popup.getRect(), (Rect{170, 36, 20, 150 - 26 - 36}));
}

// The image holds the segment's faces side by side, 60 pixels each. With Pattern as the current
// view, x = 70 hits the current segment and x = 200 one further on, and neither is reported. Only
// the tap at x = 10, on a view already passed, reaches the callback.
TEST_F(MainScreenTest, TheViewSelectorShowsTheViewsPassedAndGoesBackOnly)
{
    const Bitmap& image = skin().viewSelectorImage;
    const std::int32_t c = screen->selector.segmentWidth();
    ASSERT_EQ(c, 60);
    screen->selector.showView(EditorView::Pattern);
    pump();
    // The song segment in its passed face, the pattern segment in its current face.
    EXPECT_TRUE(shows(image, {1 * c, 0, c, 18}, 0, 0));
    EXPECT_TRUE(shows(image, {2 * c, 0, c, 18}, c, 0));
    tap(c + 10, 9);
    tap(200, 9);
    EXPECT_TRUE(screen->selector.tapped.empty());
    tap(10, 9);
    EXPECT_EQ(screen->selector.tapped, (std::vector<EditorView>{EditorView::Song}));
}

// The area searched, 36 to 152, runs from the hand tool to the play button. The test counts pixels
// with a red value below 80 and asks for more than 20 of them, so it doesn't depend on the exact
// shapes of the letters.
TEST_F(MainScreenTest, WithoutASoundOutputTheNoticeTakesTheMetersPlace)
{
    bar().showSoundMissing(true);
    pump();
    EXPECT_FALSE(bar().cpuMeter.isVisible());
    EXPECT_FALSE(bar().peakMeters.isVisible());
    // Dark text over the pressed face where the meters were.
    int dark = 0;
    for (std::int32_t x = 36; x < 152; ++x)
        for (std::int32_t y = 18; y < 36; ++y)
            dark += platform::redOf(shown().pixel(x, y)) < 80;
    EXPECT_GT(dark, 20);
    bar().showSoundMissing(false);
    pump();
    EXPECT_TRUE(bar().cpuMeter.isVisible());
    EXPECT_TRUE(bar().peakMeters.isVisible());
}

// An exact tempo typed into the tempo's edit box: opened by a right-click or a double-click on
// the tempo button, Return applies a decimal tempo kept to 1 ... 300, Escape or a text that is
// no number keeps the old one.
TEST_F(MainScreenTest, ATempoTypedInTheEditBoxIsAppliedOnReturnOnly)
{
    // The tempo and its caption are checked apart because the caption drops the fraction: 133.5 is
    // kept in full but shown as "133". Spaces around a number are accepted, while "12x" is refused
    // as a whole and not read as 12.
    struct Case {
        const char* open;
        const char* typed;
        std::uint32_t key;
        double tempo;
        const char* caption;
    };
    const Case cases[] = {
        {"right", "133.5", platform::key::Return, 133.5, "133"},
        {"double", " 97.25 ", platform::key::Return, 97.25, "97"},
        {"right", "400", platform::key::Return, 300.0, "300"},
        {"double", "0.5", platform::key::Return, 1.0, "1"},
        {"right", "fast", platform::key::Return, 150.0, "150"},
        {"right", "12x", platform::key::Return, 150.0, "150"},
        {"double", "99", platform::key::Escape, 150.0, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " " + c.typed);
        bar().showTempo(150.0);
        // The cases share one screen, so the start tempo and the list of calls are reset for each.
        screen->host.heard.clear();
        if (std::string(c.open) == "right") {
            down(225, 27, 1);
            up(225, 27, 1);
        } else {
            tap(225, 27);
            ASSERT_EQ(screen->modalChild(), &bar().tempo.popup());
            // A gap of exactly doubleClickMs still makes a double-click. The first tap has opened
            // the pop-up by then, and the second must close it as well as open the edit box.
            host.advance(TempoControl::doubleClickMs);
            tap(225, 27);
        }
        ASSERT_TRUE(bar().editingTempo());
        EXPECT_EQ(screen->modalChild(), nullptr) << "the pop-up is closed";
        EXPECT_EQ(bar().tempoEdit.getText(), "150");
        // The box opens with the present tempo in it, so it is emptied first and the typed text
        // stands alone.
        bar().tempoEdit.setText("");
        host.screen.type(c.typed);
        host.screen.pressKey(c.key);
        pump();
        EXPECT_FALSE(bar().editingTempo());
        EXPECT_DOUBLE_EQ(bar().tempo.tempo(), c.tempo);
        EXPECT_STREQ(bar().tempo.caption, c.caption);
        // Every refused or cancelled case ends at the old 150, and then the host must hear
        // nothing, neither from opening the box nor from closing it.
        const bool told = c.tempo != 150.0;
        EXPECT_EQ(screen->host.heard, told ? std::vector<std::string>{"tempo"} : std::vector<std::string>{});
        if (told) {
            EXPECT_DOUBLE_EQ(screen->host.tempo, c.tempo);
        }
    }
}

// One millisecond past the limit the second tap is a plain one that closes the pop-up. The text
// for a tempo keeps the fraction when there is one, "133.5", and leaves it out for a whole number,
// "120".
TEST_F(MainScreenTest, TwoClicksFurtherApartOnlyOpenAndCloseThePopUp)
{
    bar().showTempo(120.0);
    tap(225, 27);
    host.advance(TempoControl::doubleClickMs + 1);
    tap(225, 27);
    EXPECT_FALSE(bar().editingTempo());
    EXPECT_EQ(screen->modalChild(), nullptr);
    TextBuffer<16> text;
    TempoControl::describeTempo(133.5, text);
    EXPECT_STREQ(text.str(), "133.5");
    text.clear();
    TempoControl::describeTempo(120.0, text);
    EXPECT_STREQ(text.str(), "120");
}

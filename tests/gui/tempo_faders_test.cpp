// The Liveact mode's tempo faders in the headless window, at the bottom of a 240-pixel-wide
// screen as the composer lays them out, with a host that keeps the tempo they give.
#include "gui/main_screen/tempo_faders.h"
#include "gui/skin.h"
#include "gui/window_element.h"
#include "tests/gui/stylus_test.h"


using platform::Rect;

namespace {

class TempoKeeper : public TempoFaderHost {
public:
    double currentTempo() override { return tempo; }
    void applyFaderTempo(double bpm) override { tempo = bpm; }
    double tempo = 150.0;
};

class Bottom : public WindowElement {
public:
    Bottom() { addChild(faders); }
    void setRect(const Rect& r) override
    {
        WindowElement::setRect(r);
        faders.setRect({r.x, r.y + r.h - 2 * TempoFaders::faderHeight, r.w, 2 * TempoFaders::faderHeight});
    }
    TempoKeeper keeper;
    TempoFaders faders{keeper};
};

class TempoFadersTest : public ScreenTest<Bottom> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        faders().rebase(150.0);
    }
    TempoFaders& faders() { return screen->faders; }
    double tempo() const { return screen->keeper.tempo; }
    // A press at x on a fader's row, dragged to toX (far past an end is its end).
    void pressAndDrag(const Element& fader, std::int32_t x, std::int32_t toX)
    {
        const std::int32_t y = middle(fader).y;
        down(x, y);
        move(toX, y);
    }
};

} // namespace

TEST_F(TempoFadersTest, TheyLieAcrossTheBottomFineAboveBend)
{
    // The window's client area is 240 x 294 once the menu bar has its 26 pixels.
    EXPECT_EQ(faders().fine.getRect(), (Rect{0, 258, 240, 18}));
    EXPECT_EQ(faders().bend.getRect(), (Rect{0, 276, 240, 18}));
    EXPECT_DOUBLE_EQ(faders().fine.slider.getValue(), 0.5);
    EXPECT_DOUBLE_EQ(faders().bend.getValue(), 0.5);
}

TEST_F(TempoFadersTest, TheTempoEachGivesAroundOneHundredFiftyBeatsPerMinute)
{
    const Element& fine = faders().fine.slider;
    const Element& bend = faders().bend;
    struct Case {
        const char* what;
        const Element* fader;
        std::int32_t toX;
        double tempo;
    } cases[] = {
        {"fine at its right end", &fine, 1000, 154.5},
        {"fine at its left end", &fine, -1000, 145.5},
        {"bend held at its right end", &bend, 1000, 162.0},
        {"bend held at its left end", &bend, -1000, 138.0},
    };
    for (const Case& c : cases) {
        faders().rebase(150.0);
        screen->keeper.tempo = 150.0;
        pressAndDrag(*c.fader, middle(*c.fader).x, c.toX);
        EXPECT_NEAR(tempo(), c.tempo, 1e-9) << c.what;
        up(c.toX, middle(*c.fader).y);
    }
}

TEST_F(TempoFadersTest, TheFineFaderStaysWhereItIsLeftAndStepsByFourThousandths)
{
    pressAndDrag(faders().fine.slider, 120, 1000);
    up(1000, 267);
    EXPECT_NEAR(tempo(), 154.5, 1e-9);
    EXPECT_DOUBLE_EQ(faders().fine.slider.getValue(), 1.0);
    // A new base (the tempo control applied a tempo) centres it; the right arrow then steps.
    faders().rebase(160.0);
    EXPECT_DOUBLE_EQ(faders().fine.slider.getValue(), 0.5);
    tap(middle(faders().fine.increment).x, middle(faders().fine.increment).y);
    EXPECT_NEAR(faders().fine.slider.getValue(), 0.504, 1e-12);
    EXPECT_NEAR(tempo(), 160.0 * (0.97 + 0.06 * 0.504), 1e-9);
}

TEST_F(TempoFadersTest, TheBendFaderGivesTheTempoBackAndCentresOnItsRelease)
{
    // The fine fader has moved the tempo away from its base: the bend starts from what plays.
    pressAndDrag(faders().fine.slider, 120, -1000);
    up(-1000, 267);
    EXPECT_NEAR(tempo(), 145.5, 1e-9);
    pressAndDrag(faders().bend, 120, 1000);
    EXPECT_NEAR(tempo(), 145.5 * 1.08, 1e-9);
    move(-1000, 285);
    EXPECT_NEAR(tempo(), 145.5 * 0.92, 1e-9);
    up(-1000, 285);
    EXPECT_NEAR(tempo(), 145.5, 1e-9);
    EXPECT_DOUBLE_EQ(faders().bend.getValue(), 0.5);
    // The next hold starts from the tempo then, not from the first hold's.
    screen->keeper.tempo = 100.0;
    pressAndDrag(faders().bend, 120, 1000);
    EXPECT_NEAR(tempo(), 108.0, 1e-9);
    up(1000, 285);
    EXPECT_NEAR(tempo(), 100.0, 1e-9);
}

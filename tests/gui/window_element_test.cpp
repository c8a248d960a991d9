// The window element in the headless window: the window's messages read once into typed
// events, the stylus with the capture, size and paint with the back buffer, the refresh tick,
// drawing at once and the clip operations.
#include "gui/window_element.h"
#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "tests/gui/recorder.h"
#include "tests/support/headless_test.h"

using platform::Rect;
namespace msg = platform::msg;
using Lines = std::vector<std::string>;

// A raw message in the first three fields and, after them, the event that reading it must give.
struct EventCase {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    WindowEvent::Kind kind;
    StylusButton button;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t key;
    bool repeat;
};

// GoogleTest finds this function by its name and argument type and uses it to describe a failing
// case; without it the parameter would be printed as raw bytes. The stream goes back to decimal
// before the coordinates.
void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << "message 0x" << std::hex << c.message << std::dec << " (" << c.x << ", " << c.y << ")";
}

class WindowEventReading : public ::testing::TestWithParam<EventCase> {};

// Fields that a message does not carry are compared too, so they must keep their defaults: the
// left button, zero and false.
TEST_P(WindowEventReading, EachMessageIsReadOnceIntoItsFields)
{
    const EventCase& c = GetParam();
    const WindowEvent e = WindowEvent::read(c.message, c.wParam, c.lParam);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.button, c.button);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.repeat, c.repeat);
}

using Kind = WindowEvent::Kind;
constexpr StylusButton L = StylusButton::Left;
constexpr StylusButton R = StylusButton::Right;
// A size arrives with its width and height in x and y. Bit 30 of a key message's lParam marks a
// repeat, hence the two KeyDown cases. User + 3 is read as Other, while plain User has a kind of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowEventReading,
    ::testing::Values(EventCase{msg::LeftButtonDown, 1, platform::pointParam(10, 20), Kind::StylusDown, L, 10, 20, 0, false},
                      EventCase{msg::RightButtonUp, 0, platform::pointParam(239, 319), Kind::StylusUp, R, 239, 319, 0, false},
                      // Held past the left and top edges: negative, not near 65535.
                      EventCase{msg::MouseMove, 1, platform::pointParam(-5, -2), Kind::StylusMove, L, -5, -2, 0, false},
                      EventCase{msg::LeftButtonUp, 0, platform::pointParam(-300, 400), Kind::StylusUp, L, -300, 400, 0, false},
                      EventCase{msg::KeyDown, platform::key::Escape, 1, Kind::KeyDown, L, 0, 0, 27, false},
                      EventCase{msg::KeyDown, 'A', 1 | std::intptr_t{1} << 30, Kind::KeyDown, L, 0, 0, 'A', true},
                      EventCase{msg::Size, 0, platform::sizeParam(300, 200), Kind::Size, L, 300, 200, 0, false},
                      EventCase{msg::Paint, 0, 0, Kind::Paint, L, 0, 0, 0, false},
                      EventCase{msg::Close, 0, 0, Kind::Close, L, 0, 0, 0, false},
                      EventCase{msg::User + 3, 7, 9, Kind::Other, L, 0, 0, 0, false}));

namespace {

// Fills its rect with one colour on every draw.
class Patch : public Recorder {
public:
    using Recorder::Recorder;
    // The fill makes a draw visible in the window's pixels, and the base class then records it, so
    // tests can check both the picture and the order of calls.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override
    {
        dc.fillRect(getRect(), platform::Brush::solid(colour));
        return Recorder::draw(dc, kind);
    }
    // Tests change this without asking for a redraw, so the new colour on the screen proves that a
    // later call drew.
    platform::Colour colour = platform::rgb(200, 30, 30);
};

// A window with two children that do not overlap. The corner is added last but comes first in the
// recorded draws and ticks, and the expected lines in these tests depend on that order.
class Frame : public WindowElement {
public:
    Frame()
    {
        addChild(patch);
        addChild(corner);
    }
    Patch patch{"patch", {20, 20, 40, 30}};
    Recorder corner{"corner", {0, 0, 10, 10}};
};

class WindowElementTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The list of recorded lines is shared by the recorders and outlives a test, so it has to
        // start empty.
        heard.clear();
    }
    // The window goes before the fixture's members are destroyed, because it still sends its
    // messages to the frame.
    void TearDown() override { host.screen.destroy(); }

    // Brings the window to its usual state: created, painted once and with its refresh tick
    // started. The lines of that first paint are dropped, so a test sees just what it causes
    // itself.
    void open()
    {
        ASSERT_TRUE(frame.createWindow("Velotune"));
        pump();
        heard.clear();
    }
    // Dispatches until the queue is empty, including messages posted on the way. It does not move
    // the clock, so timers need host.advance.
    void pump()
    {
        platform::Message m;
        while (host.peekMessage(m))
            host.dispatchMessage(m);
    }

    Frame frame;
};

} // namespace

// The strip is 26 pixels high: 320 - 26 = 294 and 200 - 26 = 174. A window of 20 is lower than the
// strip, and the height then stops at 0 instead of going to -6.
TEST_F(WindowElementTest, TheRectIsTheClientAreaLessTheMenuBarStrip)
{
    open();
    EXPECT_EQ(frame.getRect(), (Rect{0, 0, 240, 320 - WindowElement::menuBarHeight}));
    host.screen.resize(300, 200);
    pump();
    EXPECT_EQ(frame.getRect(), (Rect{0, 0, 300, 174}));
    host.screen.resize(120, 20);
    pump();
    EXPECT_EQ(frame.getRect(), (Rect{0, 0, 120, 0}));
}

TEST_F(WindowElementTest, TheBackBufferIsRecreatedAtThePaintAfterAResizeNotAtTheSizeMessage)
{
    open();
    EXPECT_EQ(frame.getBackBuffer()->width(), 240);
    EXPECT_EQ(frame.getBackBuffer()->height(), 294);
    host.screen.resize(300, 200);
    platform::Message m;
    // The messages are taken one at a time because pump would run both and hide the state between
    // them. After Size the buffer still has its old width of 240; the Paint that follows replaces
    // it.
    ASSERT_TRUE(host.peekMessage(m));
    ASSERT_EQ(m.id, msg::Size);
    host.dispatchMessage(m);
    EXPECT_EQ(frame.getBackBuffer()->width(), 240);
    ASSERT_TRUE(host.peekMessage(m));
    ASSERT_EQ(m.id, msg::Paint);
    host.dispatchMessage(m);
    EXPECT_EQ(frame.getBackBuffer()->width(), 300);
    EXPECT_EQ(frame.getBackBuffer()->height(), 174);
}

TEST_F(WindowElementTest, APaintDrawsTheWholeTreeAndEveryElementReachesTheWindow)
{
    // This does not use open(), which would throw away the lines of the first paint that are
    // checked here.
    ASSERT_TRUE(frame.createWindow("Velotune"));
    pump();
    EXPECT_EQ(heard, (Lines{"corner draw", "patch draw"}));
    // The point (30, 30) is inside the patch, which covers x 20 to 59 and y 20 to 49, so its
    // colour shows that the drawing went on from the back buffer to the window.
    EXPECT_EQ(host.screen.surface().pixel(30, 30), frame.patch.colour);
    EXPECT_EQ(frame.patch.getWindow(), &frame);
    EXPECT_EQ(frame.patch.getBackBuffer(), frame.getBackBuffer());
}

TEST_F(WindowElementTest, InvalidatingAnElementPaintsItsAreaWithoutErasing)
{
    open();
    frame.patch.invalidate(frame.patch.getRect());
    Rect invalid;
    ASSERT_TRUE(host.window().updateRect(invalid));
    EXPECT_EQ(invalid, frame.patch.getRect());
    pump();
    // The invalid area is the patch alone, yet the paint draws the corner as well: an area limits
    // what reaches the window, not which elements are asked to draw.
    EXPECT_EQ(heard, (Lines{"corner draw", "patch draw"}));
    EXPECT_FALSE(host.window().updateRect(invalid));
}

TEST_F(WindowElementTest, WithoutAWindowInvalidateAndDrawNowDoNothing)
{
    frame.patch.invalidate(frame.patch.getRect());
    frame.patch.drawNow();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(frame.nativeWindow(), nullptr);
}

TEST_F(WindowElementTest, DrawNowDrawsAtOnceAndOnlyAVisibleElement)
{
    open();
    frame.patch.colour = platform::rgb(10, 200, 10);
    // There is no pump between this call and the checks, so the pixel must have changed inside the
    // call. The corner is not drawn with it.
    frame.patch.drawNow();
    EXPECT_EQ(heard, (Lines{"patch draw"}));
    EXPECT_EQ(host.screen.surface().pixel(30, 30), frame.patch.colour);
    frame.patch.setVisible(false);
    frame.patch.drawNow();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WindowElementTest, APressCapturesTheStylusAndItsReleaseGivesItBack)
{
    open();
    host.screen.stylusDown(0, 25, 25);
    pump();
    EXPECT_TRUE(host.window().hasCapture());
    // Dragged out of the window to the left and above: the coordinates go negative.
    host.screen.stylusMove(-7, -3);
    // Both points lie outside the patch and the window, but the element that took the press still
    // gets them. Coordinates are those of the window, not relative to the element: the press reads
    // 25 25 and not 5 5.
    host.screen.stylusUp(0, -7, -3);
    pump();
    EXPECT_FALSE(host.window().hasCapture());
    EXPECT_EQ(heard, (Lines{"patch down 25 25", "patch move -7 -3", "patch up -7 -3"}));
}

TEST_F(WindowElementTest, AReleaseWithoutTheCaptureIsAnsweredOneAndReachesNoElement)
{
    open();
    // No press came before this release, so there is no capture to give back. The right button's
    // pair below is answered 0 and delivered, because its own press comes first.
    EXPECT_EQ(host.window().send(WindowEvent::read(msg::LeftButtonUp, 0, platform::pointParam(25, 25))), 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(host.window().send(WindowEvent::read(msg::RightButtonDown, 2, platform::pointParam(25, 25))), 0);
    EXPECT_EQ(host.window().send(WindowEvent::read(msg::RightButtonUp, 0, platform::pointParam(26, 25))), 0);
    EXPECT_EQ(heard, (Lines{"patch down right 25 25", "patch up right 26 25"}));
}

TEST_F(WindowElementTest, TheRefreshTickDrawsTheTreeEveryTenMillisecondsAfterTheFirstPaint)
{
    ASSERT_TRUE(frame.createWindow("Velotune"));
    // The first paint is still waiting in the queue here, since advance runs timers and dispatches
    // no paint. The tick starts with that paint, which is why the 10 ms are counted from the pump.
    host.advance(50);
    EXPECT_TRUE(heard.empty()) << "no tick before the first paint";
    pump();
    heard.clear();
    host.advance(9);
    EXPECT_TRUE(heard.empty());
    host.advance(1);
    EXPECT_EQ(heard, (Lines{"corner tick", "patch tick"}));
    host.advance(20);
    // One tick gives two lines, one for each child: two from the first tick and four from the next
    // 20 ms.
    EXPECT_EQ(heard.size(), 6u);
    host.screen.destroy();
    heard.clear();
    host.advance(50);
    EXPECT_TRUE(heard.empty()) << "no tick after the window is gone";
    EXPECT_EQ(host.liveTimers(), 0u);
}

TEST_F(WindowElementTest, TheRefreshTickSleepsWhenTheFrameWantsNoneAndWakesAgain)
{
    class Resting : public Frame {
    public:
        bool refreshWanted() override { return moving; }
        bool moving = true;
    } resting;
    ASSERT_TRUE(resting.createWindow("Velotune"));
    pump();
    heard.clear();
    host.advance(10);
    EXPECT_EQ(heard.size(), 2u);
    resting.moving = false;
    // This is the tick that finds refreshWanted false and stops the timer. The recorded lines are
    // cleared after it, so the test leaves open whether that tick still draws.
    host.advance(10);
    heard.clear();
    host.advance(100);
    EXPECT_TRUE(heard.empty()) << "the tick sleeps";
    EXPECT_EQ(host.liveTimers(), 0u);
    resting.moving = true;
    // The timer is gone, so setting the flag alone would not be noticed. The call starts it again,
    // and the next draw comes 10 ms later.
    resting.wakeRefreshTick();
    host.advance(10);
    EXPECT_EQ(heard, (Lines{"corner tick", "patch tick"}));
    // The frame is local to this test and dies before TearDown, so its window must be destroyed
    // here while the frame is still alive.
    host.screen.destroy();
}

TEST(WindowEventReading, ModifierKeysCommandsAndRequestsAreReadIntoTheirFields)
{
    // The modifiers are separate bits of lParam and combine freely; the second key message checks
    // that the other bits give the other fields.
    const WindowEvent key = WindowEvent::read(msg::KeyDown, 'S', platform::keyflag::Control | platform::keyflag::Shift);
    EXPECT_EQ(key.kind, Kind::KeyDown);
    EXPECT_EQ(key.key, static_cast<std::uint32_t>('S'));
    EXPECT_TRUE(key.control);
    EXPECT_TRUE(key.shift);
    EXPECT_FALSE(key.alt);
    EXPECT_FALSE(key.repeat);
    const WindowEvent alt = WindowEvent::read(msg::KeyDown, 'Q', platform::keyflag::Alt | platform::keyflag::Repeat);
    EXPECT_TRUE(alt.alt && alt.repeat && !alt.control && !alt.shift);
    const WindowEvent command = WindowEvent::read(msg::Command, 40019, 0);
    EXPECT_EQ(command.kind, Kind::Command);
    EXPECT_EQ(command.command, 40019u);
    const WindowEvent request = WindowEvent::read(msg::User, 2, 0);
    EXPECT_EQ(request.kind, Kind::User);
    EXPECT_EQ(request.request, 2u);
}

TEST_F(WindowElementTest, WhileAReportIsShowingTheWindowsMessagesReachNoElement)
{
    open();
    setRunState(ErrorShowing);
    host.screen.stylusDown(0, 25, 25);
    pump();
    // The press is dispatched while the report is showing, and is dropped rather than kept for
    // later. The run state is set back because it is shared by the whole program.
    setRunState(Running);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(host.window().hasCapture());
}

// Whether E can give an area of the clip back: only the window element can.
template <class E>
constexpr bool givesAreaBack = requires(E& e, platform::DeviceContext& dc) { e.includeClip(dc, Rect{}); };
// The call depends on the template parameter, so a type without an accessible includeClip gives
// false instead of a compile error. That lets the test below assert its absence.
static_assert(givesAreaBack<WindowElement>);

TEST_F(WindowElementTest, ExcludedAreasStayExcludedAndIncludeGivesThemBack)
{
    open();
    platform::DeviceContext* dc = host.window().getDC();
    ASSERT_NE(dc, nullptr);
    // A context that clips nothing keeps clipping nothing.
    frame.includeClip(*dc, {0, 0, 10, 10});
    platform::Region clip;
    // getClip returns false while there is no clip region. Had the include created one of 10 x 10,
    // everything outside it would have stopped being drawn.
    EXPECT_FALSE(dc->getClip(clip));
    // An element's exclusion reaches the window's context through its parent.
    frame.patch.excludeClip(*dc, {20, 20, 40, 30});
    EXPECT_FALSE(dc->drawableRegion().contains(30, 30));
    static_assert(!givesAreaBack<decltype(frame.patch)>, "ordinary elements only exclude");
    EXPECT_FALSE(dc->drawableRegion().contains(30, 30));
    frame.includeClip(*dc, {20, 20, 40, 30});
    // Including is a union with the current clip: the patch area comes back, and (0, 0), which was
    // not excluded, stays drawable.
    EXPECT_TRUE(dc->drawableRegion().contains(30, 30));
    EXPECT_TRUE(dc->drawableRegion().contains(0, 0));
    host.window().releaseDC(dc);
}

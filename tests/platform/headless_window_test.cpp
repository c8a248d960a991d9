/*
 * Drives one platform window through a headless host with simulated stylus, key, resize and close
 * input, and checks both ends of the path: the messages in the queue and the events that reach the
 * window procedure. pump() takes a message from the host, copies it to queued and dispatches it;
 * recordingProc then logs the resulting event in received and asks handler, or the default
 * procedure, for the answer. These three globals are shared by the tests, so SetUp resets them. A
 * test typically opens the window, pumps away the first paint, clears received, acts, pumps again
 * and compares.
 */
#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "tests/platform/pixel_text.h"
#include "tests/support/headless_test.h"

#include <algorithm>
#include <functional>
#include <vector>

using platform::Message;
using platform::Rect;
using platform::rgb;
namespace msg = platform::msg;

namespace {

using Event = platform::Event;
using Kind = platform::Event::Kind;

// The window's procedure for the tests: records every event, then lets the test's handler
// answer it (or the default procedure when there is none).
std::vector<Event> received;
std::function<std::intptr_t(const Event&)> handler;
// The messages of the queue, as the backend put them there, in the order pump() took them.
std::vector<Message> queued;

std::intptr_t recordingProc(const Event& event)
{
    // Recorded before it is answered, so an event raised while answering follows its cause: a
    // Paint whose handler calls beginPaint() gives Paint, EraseBackground.
    received.push_back(event);
    if (handler)
        return handler(event);
    return platform::services().window().defaultProc(event);
}

std::vector<Kind> kinds(const std::vector<Event>& events)
{
    std::vector<Kind> result;
    for (const Event& e : events)
        result.push_back(e.kind);
    return result;
}

// The queued messages of one of these ids.
std::vector<Message> queuedOf(std::initializer_list<std::uint32_t> ids)
{
    std::vector<Message> result;
    for (const Message& m : queued)
        if (std::find(ids.begin(), ids.end(), m.id) != ids.end())
            result.push_back(m);
    return result;
}

class HeadlessWindowTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        received.clear();
        queued.clear();
        handler = nullptr;
    }
    void TearDown() override
    {
        // The window goes while the handler is still set, so an event sent by its destruction gets
        // the test's answer. The handler is dropped afterwards because the tests' lambdas may
        // capture the fixture, which is about to go.
        host.screen.destroy();
        handler = nullptr;
    }

    void open()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. After success the
        // Create and Size events are forgotten, but the first paint is still pending.
        ASSERT_TRUE(window.create("Velotune", recordingProc));
        received.clear();
    }

    // Runs the message loop until nothing is left (the window painted, the queue empty).
    void pump()
    {
        Message m;
        // A pending paint comes out of peekMessage() as a message too, so a handler used with this
        // loop has to validate the window, by beginPaint() and endPaint() or through the default
        // procedure.
        while (host.peekMessage(m)) {
            queued.push_back(m);
            host.dispatchMessage(m);
        }
    }

    platform::Window& window = host.window();
};

} // namespace

TEST_F(HeadlessWindowTest, CreateSendsCreateThenSizeWithTheHandheldsScreen)
{
    ASSERT_TRUE(window.create("Velotune", recordingProc));
    // Nothing has been pumped: both events are sent from inside create().
    ASSERT_EQ(kinds(received), (std::vector<Kind>{Kind::Create, Kind::Size}));
    EXPECT_EQ(received[1].x, 240);
    EXPECT_EQ(received[1].y, 320);
    EXPECT_EQ(window.clientRect(), (Rect{0, 0, 240, 320}));
    EXPECT_TRUE(window.exists());
    EXPECT_FALSE(window.create("again", recordingProc));
}

TEST_F(HeadlessWindowTest, AProcedureRefusingCreateLeavesNoWindow)
{
    // -1 in answer to Create refuses the window; 0 lets creation go on.
    handler = [](const Event& e) -> std::intptr_t { return e.kind == Kind::Create ? -1 : 0; };
    EXPECT_FALSE(window.create("Velotune", recordingProc));
    EXPECT_FALSE(window.exists());
    Message m;
    EXPECT_FALSE(host.peekMessage(m)) << "nothing to paint";
}

TEST_F(HeadlessWindowTest, BeforeCreateNothingIsInvalidOrDelivered)
{
    window.invalidate(nullptr);
    Rect r;
    EXPECT_FALSE(window.updateRect(r));
    // Dispatched directly, without the queue, to show that the message is dropped for want of a
    // window.
    host.dispatchMessage({msg::KeyDown, platform::key::Left, 0});
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(window.beginPaint(), nullptr);
    EXPECT_EQ(window.getDC(), nullptr);
}

TEST_F(HeadlessWindowTest, AFreshWindowIsPaintedOnceAndErasedFirst)
{
    handler = [this](const Event& e) -> std::intptr_t {
        if (e.kind != Kind::Paint)
            return window.defaultProc(e);
        // beginPaint() itself sends EraseBackground, which this handler passes to the default
        // procedure; the blue square is therefore drawn on the erased background.
        platform::DeviceContext* dc = window.beginPaint();
        dc->fillRect({10, 10, 5, 5}, platform::Brush::solid(rgb(0, 0, 255)));
        window.endPaint(dc);
        return 0;
    };
    open();
    {
        platform::DeviceContext* dc = window.getDC();
        // Grey first, so that white at (0, 0) afterwards can only come from the erase.
        // takePresented() then discards this drawing's area, leaving the paint's own to be
        // compared.
        dc->fillRect({0, 0, 240, 320}, platform::Brush::solid(rgb(50, 50, 50)));
        window.releaseDC(dc);
        host.screen.takePresented();
    }
    pump();
    EXPECT_EQ(kinds(received), (std::vector<Kind>{Kind::Paint, Kind::EraseBackground}));
    EXPECT_NE(received[1].context, nullptr) << "the paint context comes with the erase";
    EXPECT_EQ(host.screen.surface().pixel(0, 0), rgb(255, 255, 255)) << "erased white by default";
    EXPECT_EQ(host.screen.surface().pixel(12, 12), rgb(0, 0, 255));
    EXPECT_EQ(host.screen.takePresented(), (Rect{0, 0, 240, 320}));
    Rect r;
    EXPECT_FALSE(window.updateRect(r));
}

TEST_F(HeadlessWindowTest, InvalidatingNeitherErasesNorDrawsButClipsThePaint)
{
    handler = [this](const Event& e) -> std::intptr_t {
        if (e.kind != Kind::Paint)
            return window.defaultProc(e);
        platform::DeviceContext* dc = window.beginPaint();
        // Fills the whole window on purpose: only the clip set by beginPaint() can keep the colour
        // inside the invalid rectangle.
        dc->fillRect({0, 0, 240, 320}, platform::Brush::solid(rgb(9, 9, 9)));
        window.endPaint(dc);
        return 0;
    };
    open();
    pump();
    ASSERT_EQ(host.screen.surface().pixel(50, 50), rgb(9, 9, 9));
    {
        platform::DeviceContext* dc = window.getDC();
        dc->fillRect({0, 0, 240, 320}, platform::Brush::solid(rgb(200, 200, 200)));
        window.releaseDC(dc);
    }
    host.screen.takePresented();
    received.clear();

    // Covers x 20 to 29 and y 30 to 34, so the pixel read at (25, 32) lies inside it.
    const Rect part{20, 30, 10, 5};
    window.invalidate(&part);
    Rect r;
    ASSERT_TRUE(window.updateRect(r));
    EXPECT_EQ(r, part);
    EXPECT_EQ(host.screen.surface().pixel(25, 32), rgb(200, 200, 200)) << "nothing drawn yet";
    pump();
    EXPECT_EQ(kinds(received), (std::vector<Kind>{Kind::Paint})) << "no erase";
    // The ink is whatever differs from the grey 200 background, so its bounds are exactly what the
    // clipped fill reached.
    EXPECT_EQ(inkBounds(host.screen.surface(), rgb(200, 200, 200)), part);
    EXPECT_EQ(host.screen.takePresented(), part);
}

TEST_F(HeadlessWindowTest, TheDefaultProcedureValidatesAPaintItIsGiven)
{
    open();
    received.clear();
    Message m;
    ASSERT_TRUE(host.peekMessage(m));
    EXPECT_EQ(m.id, msg::Paint);
    host.dispatchMessage(m);
    // No handler is set, so the default procedure got the paint. Had it left the window invalid,
    // the paint would be offered again here.
    EXPECT_FALSE(host.peekMessage(m));
}

TEST_F(HeadlessWindowTest, ScreenContextsAreAFewAtATime)
{
    open();
    platform::DeviceContext* taken[4];
    for (auto& dc : taken) {
        dc = window.getDC();
        ASSERT_NE(dc, nullptr);
    }
    // Four are out, so the fifth request gets null until one is released. Which one comes back
    // does not matter: the third is released here, and the next request succeeds.
    EXPECT_EQ(window.getDC(), nullptr);
    window.releaseDC(taken[2]);
    platform::DeviceContext* again = window.getDC();
    EXPECT_NE(again, nullptr);
    // A context comes back with nothing of its last user's state.
    again->excludeClip({0, 0, 10, 10});
    window.releaseDC(again);
    platform::Region clip;
    platform::DeviceContext* fresh = window.getDC();
    // getClip() returns false when the context has no clip, so the excluded corner was forgotten
    // on release.
    EXPECT_FALSE(fresh->getClip(clip));
    window.releaseDC(fresh);
    // Index 2 is left out because that context was already given back above.
    for (int i : {0, 1, 3})
        window.releaseDC(taken[i]);
}

TEST_F(HeadlessWindowTest, StylusMessagesCarryTheButtonsAndThePointAsSixteenBits)
{
    open();
    pump();
    received.clear();
    // The first argument is the button, 0 for left and 1 for right. The presses overlap, so the
    // held buttons go left, left and right, right, none.
    host.screen.stylusDown(0, 10, 20);
    host.screen.stylusMove(11, 21);
    host.screen.stylusDown(1, 12, 22);
    host.screen.stylusUp(0, 13, 23);
    host.screen.stylusUp(1, 14, 24);
    pump();
    ASSERT_EQ(kinds(received), (std::vector<Kind>{Kind::StylusDown, Kind::StylusMove, Kind::StylusDown, Kind::StylusUp,
                                                  Kind::StylusUp}));
    EXPECT_EQ(received[0].button, platform::StylusButton::Left);
    EXPECT_EQ(received[2].button, platform::StylusButton::Right);
    EXPECT_EQ(received[3].button, platform::StylusButton::Left);
    EXPECT_EQ(received[4].button, platform::StylusButton::Right);
    EXPECT_EQ(received[1].x, 11);
    EXPECT_EQ(received[1].y, 21);
    // As queued: the buttons held after each message, the point as two 16-bit halves.
    const std::vector<Message> stylus = queuedOf({msg::LeftButtonDown, msg::MouseMove, msg::RightButtonDown,
                                                  msg::LeftButtonUp, msg::RightButtonUp});
    // queued still holds what the first pump() took, as only received was cleared; picking by id
    // leaves just the five stylus messages.
    ASSERT_EQ(stylus.size(), 5u);
    EXPECT_EQ(stylus[0].wParam, platform::button::Left);
    EXPECT_EQ(stylus[2].wParam, platform::button::Left | platform::button::Right);
    EXPECT_EQ(stylus[3].wParam, platform::button::Right);
    EXPECT_EQ(stylus[4].wParam, 0u);
    EXPECT_EQ(platform::pointX(stylus[1].lParam), 11u);
    EXPECT_EQ(platform::pointY(stylus[1].lParam), 21u);
}

TEST_F(HeadlessWindowTest, OutsideTheWindowOnlyTheCaptureBringsStylusMessages)
{
    open();
    pump();
    received.clear();
    // The screen is 240 wide, so -5 and 300 are both outside. The messages still enter the queue
    // and are dropped at dispatch.
    host.screen.stylusMove(-5, 10);
    host.screen.stylusUp(0, 300, 10);
    pump();
    EXPECT_TRUE(received.empty());

    window.setCapture();
    host.screen.stylusMove(-5, 10);
    host.screen.stylusUp(0, 10, -2);
    pump();
    ASSERT_EQ(kinds(received), (std::vector<Kind>{Kind::StylusMove, Kind::StylusUp}));
    EXPECT_EQ(received[0].x, -5) << "left of the window reads as negative";
    EXPECT_EQ(received[1].y, -2);
    const std::vector<Message> stylus = queuedOf({msg::MouseMove, msg::LeftButtonUp});
    // Two from before the capture and two from after it, so indexes 2 and 3 are the captured ones.
    // As 16 bits, -5 is 65536 - 5 = 65531 and -2 is 65534; the event turns them back into signed
    // values.
    ASSERT_EQ(stylus.size(), 4u);
    EXPECT_EQ(platform::pointX(stylus[2].lParam), 65531u) << "as queued, left of the window reads near 65535";
    EXPECT_EQ(platform::pointY(stylus[3].lParam), 65534u);
}

TEST_F(HeadlessWindowTest, DestroyingReleasesTheCaptureAndEndsTheMessages)
{
    open();
    window.setCapture();
    host.screen.close();
    pump();
    // The first paint was still pending but is not in the list: Close is taken ahead of it, and a
    // destroyed window has nothing to paint.
    EXPECT_EQ(kinds(received), (std::vector<Kind>{Kind::Close, Kind::Destroy}))
        << "the default answer to Close destroys the window";
    EXPECT_FALSE(window.exists());
    EXPECT_FALSE(window.hasCapture());
    received.clear();
    host.screen.keyDown(platform::key::Escape);
    pump();
    EXPECT_TRUE(received.empty());
}

TEST_F(HeadlessWindowTest, KeysCarryTheirCodeAndTheRepeatBit)
{
    open();
    pump();
    received.clear();
    host.screen.keyDown(platform::key::Left);
    host.screen.keyDown(platform::key::Left, true);
    pump();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].key, platform::key::Left);
    EXPECT_FALSE(received[0].repeat);
    EXPECT_TRUE(received[1].repeat);
    // As queued: the repeat is bit 30 of the message's second parameter.
    const std::vector<Message> keys = queuedOf({msg::KeyDown});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].lParam & (1 << 30), 0);
    EXPECT_NE(keys[1].lParam & (1 << 30), 0);
}

TEST_F(HeadlessWindowTest, ResizingKeepsThePixelsAndRepaintsEverythingAfterAnErase)
{
    open();
    pump();
    {
        platform::DeviceContext* dc = window.getDC();
        dc->fillRect({0, 0, 240, 320}, platform::Brush::solid(rgb(7, 7, 7)));
        window.releaseDC(dc);
    }
    // Answering 0 to everything keeps the default procedure from erasing or validating, so the
    // state the resize leaves can be read below.
    handler = [](const Event&) -> std::intptr_t { return 0; };
    received.clear();
    host.screen.resize(300, 200);
    host.screen.resize(300, 200); // no change, no message
    Message m;
    ASSERT_TRUE(host.peekMessage(m));
    // One message only, not pump(): the paint that follows would not be validated by this handler.
    host.dispatchMessage(m);
    ASSERT_EQ(kinds(received), (std::vector<Kind>{Kind::Size}));
    EXPECT_EQ(received[0].x, 300);
    EXPECT_EQ(received[0].y, 200);
    // (10, 10) was inside the old 240 columns and keeps its colour; (250, 10) is in the 60 new
    // ones, which start white.
    EXPECT_EQ(host.screen.surface().pixel(10, 10), rgb(7, 7, 7));
    EXPECT_EQ(host.screen.surface().pixel(250, 10), rgb(255, 255, 255));
    Rect r;
    ASSERT_TRUE(window.updateRect(r));
    EXPECT_EQ(r, (Rect{0, 0, 300, 200}));
    received.clear();
    // Called without a Paint event, to show that the erase request waits in the window until
    // beginPaint() takes it.
    platform::DeviceContext* dc = window.beginPaint();
    window.endPaint(dc);
    EXPECT_EQ(kinds(received), (std::vector<Kind>{Kind::EraseBackground}));
}

TEST_F(HeadlessWindowTest, InputAndPostedMessagesArriveInTheirOrder)
{
    open();
    pump();
    received.clear();
    // Nothing is pumped between these three calls, so all wait together and their delivery shows
    // the order in which they were queued.
    host.screen.stylusDown(0, 1, 1);
    host.postMessage({msg::User, 5, 6});
    host.screen.stylusUp(0, 1, 1);
    pump();
    EXPECT_EQ(kinds(received), (std::vector<Kind>{Kind::StylusDown, Kind::User, Kind::StylusUp}));
}

TEST_F(HeadlessWindowTest, ATickOfATimerStoppedMeanwhileIsDropped)
{
    // Static, so that the timer's lambda can count without a capture; reset because it outlives
    // one run of the test.
    static int calls = 0;
    calls = 0;
    const std::uint32_t id = host.startTimer(10, [](std::uint32_t) { ++calls; });
    // Dispatching the tick by hand avoids waiting for the clock. The second one is like a tick
    // already queued when the timer was stopped: its id no longer matches a running timer.
    host.dispatchMessage({msg::Timer, id, 0});
    EXPECT_EQ(calls, 1);
    host.stopTimer(id);
    host.dispatchMessage({msg::Timer, id, 0});
    EXPECT_EQ(calls, 1);
}

TEST_F(HeadlessWindowTest, TitleWaitCursorAndForegroundAreKept)
{
    open();
    window.setTitle("zzzDemo* - Velotune");
    EXPECT_EQ(host.screen.title(), "zzzDemo* - Velotune");
    window.setWaitCursor(true);
    EXPECT_TRUE(host.screen.waitCursor());
    window.setWaitCursor(false);
    EXPECT_FALSE(host.screen.waitCursor());
    window.bringToFront();
    EXPECT_EQ(host.screen.raisedCount(), 1);
    // Neither create() nor bringToFront() makes the window visible; that takes show().
    EXPECT_FALSE(host.screen.visible());
    window.show();
    EXPECT_TRUE(host.screen.visible());
}

#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "tests/platform/pixel_text.h"
#include "tests/support/headless_test.h"

#include <functional>
#include <vector>

using platform::Message;
using platform::Rect;
using platform::rgb;
namespace msg = platform::msg;

namespace {

// The window's procedure for the tests: records every message, then lets the test's handler
// answer it (or the default procedure when there is none).
std::vector<Message> received;
std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)> handler;

std::intptr_t recordingProc(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam)
{
    received.push_back({id, wParam, lParam});
    if (handler)
        return handler(id, wParam, lParam);
    return platform::services().window().defaultProc(platform::Event::read(id, wParam, lParam));
}

std::vector<std::uint32_t> ids(const std::vector<Message>& messages)
{
    std::vector<std::uint32_t> result;
    for (const Message& m : messages)
        result.push_back(m.id);
    return result;
}

class HeadlessWindowTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        received.clear();
        handler = nullptr;
    }
    void TearDown() override
    {
        host.screen.destroy();
        handler = nullptr;
    }

    void open()
    {
        ASSERT_TRUE(window.create("Velotune", recordingProc));
        received.clear();
    }

    // Runs the message loop until nothing is left (the window painted, the queue empty).
    void pump()
    {
        Message m;
        while (host.peekMessage(m))
            host.dispatchMessage(m);
    }

    platform::Window& window = host.window();
};

} // namespace

TEST_F(HeadlessWindowTest, CreateSendsCreateThenSizeWithTheHandheldsScreen)
{
    ASSERT_TRUE(window.create("Velotune", recordingProc));
    ASSERT_EQ(ids(received), (std::vector<std::uint32_t>{msg::Create, msg::Size}));
    EXPECT_EQ(platform::pointX(received[1].lParam), 240u);
    EXPECT_EQ(platform::pointY(received[1].lParam), 320u);
    EXPECT_EQ(window.clientRect(), (Rect{0, 0, 240, 320}));
    EXPECT_TRUE(window.exists());
    EXPECT_FALSE(window.create("again", recordingProc));
}

TEST_F(HeadlessWindowTest, AProcedureRefusingCreateLeavesNoWindow)
{
    handler = [](std::uint32_t id, std::uintptr_t, std::intptr_t) -> std::intptr_t { return id == msg::Create ? -1 : 0; };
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
    host.dispatchMessage({msg::KeyDown, platform::key::Left, 0});
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(window.beginPaint(), nullptr);
    EXPECT_EQ(window.getDC(), nullptr);
}

TEST_F(HeadlessWindowTest, AFreshWindowIsPaintedOnceAndErasedFirst)
{
    handler = [this](std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        if (id != msg::Paint)
            return window.defaultProc(platform::Event::read(id, wParam, lParam));
        platform::DeviceContext* dc = window.beginPaint();
        dc->fillRect({10, 10, 5, 5}, platform::Brush::solid(rgb(0, 0, 255)));
        window.endPaint(dc);
        return 0;
    };
    open();
    {
        platform::DeviceContext* dc = window.getDC();
        dc->fillRect({0, 0, 240, 320}, platform::Brush::solid(rgb(50, 50, 50)));
        window.releaseDC(dc);
        host.screen.takePresented();
    }
    pump();
    EXPECT_EQ(ids(received), (std::vector<std::uint32_t>{msg::Paint, msg::EraseBackground}));
    EXPECT_NE(received[1].wParam, 0u) << "the paint context comes with the erase";
    EXPECT_EQ(host.screen.surface().pixel(0, 0), rgb(255, 255, 255)) << "erased white by default";
    EXPECT_EQ(host.screen.surface().pixel(12, 12), rgb(0, 0, 255));
    EXPECT_EQ(host.screen.takePresented(), (Rect{0, 0, 240, 320}));
    Rect r;
    EXPECT_FALSE(window.updateRect(r));
}

TEST_F(HeadlessWindowTest, InvalidatingNeitherErasesNorDrawsButClipsThePaint)
{
    handler = [this](std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        if (id != msg::Paint)
            return window.defaultProc(platform::Event::read(id, wParam, lParam));
        platform::DeviceContext* dc = window.beginPaint();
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

    const Rect part{20, 30, 10, 5};
    window.invalidate(&part);
    Rect r;
    ASSERT_TRUE(window.updateRect(r));
    EXPECT_EQ(r, part);
    EXPECT_EQ(host.screen.surface().pixel(25, 32), rgb(200, 200, 200)) << "nothing drawn yet";
    pump();
    EXPECT_EQ(ids(received), (std::vector<std::uint32_t>{msg::Paint})) << "no erase";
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
    EXPECT_EQ(window.getDC(), nullptr);
    window.releaseDC(taken[2]);
    platform::DeviceContext* again = window.getDC();
    EXPECT_NE(again, nullptr);
    // A context comes back with nothing of its last user's state.
    again->excludeClip({0, 0, 10, 10});
    window.releaseDC(again);
    platform::Region clip;
    platform::DeviceContext* fresh = window.getDC();
    EXPECT_FALSE(fresh->getClip(clip));
    window.releaseDC(fresh);
    for (int i : {0, 1, 3})
        window.releaseDC(taken[i]);
}

TEST_F(HeadlessWindowTest, StylusMessagesCarryTheButtonsAndThePointAsSixteenBits)
{
    open();
    pump();
    received.clear();
    host.screen.stylusDown(0, 10, 20);
    host.screen.stylusMove(11, 21);
    host.screen.stylusDown(1, 12, 22);
    host.screen.stylusUp(0, 13, 23);
    host.screen.stylusUp(1, 14, 24);
    pump();
    ASSERT_EQ(ids(received), (std::vector<std::uint32_t>{msg::LeftButtonDown, msg::MouseMove, msg::RightButtonDown,
                                                         msg::LeftButtonUp, msg::RightButtonUp}));
    EXPECT_EQ(received[0].wParam, platform::button::Left);
    EXPECT_EQ(received[2].wParam, platform::button::Left | platform::button::Right);
    EXPECT_EQ(received[3].wParam, platform::button::Right);
    EXPECT_EQ(received[4].wParam, 0u);
    EXPECT_EQ(platform::pointX(received[1].lParam), 11u);
    EXPECT_EQ(platform::pointY(received[1].lParam), 21u);
}

TEST_F(HeadlessWindowTest, OutsideTheWindowOnlyTheCaptureBringsStylusMessages)
{
    open();
    pump();
    received.clear();
    host.screen.stylusMove(-5, 10);
    host.screen.stylusUp(0, 300, 10);
    pump();
    EXPECT_TRUE(received.empty());

    window.setCapture();
    host.screen.stylusMove(-5, 10);
    host.screen.stylusUp(0, 10, -2);
    pump();
    ASSERT_EQ(ids(received), (std::vector<std::uint32_t>{msg::MouseMove, msg::LeftButtonUp}));
    EXPECT_EQ(platform::pointX(received[0].lParam), 65531u) << "left of the window reads near 65535";
    EXPECT_EQ(platform::pointY(received[1].lParam), 65534u);
}

TEST_F(HeadlessWindowTest, DestroyingReleasesTheCaptureAndEndsTheMessages)
{
    open();
    window.setCapture();
    host.screen.close();
    pump();
    EXPECT_EQ(ids(received), (std::vector<std::uint32_t>{msg::Close, msg::Destroy}))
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
    EXPECT_EQ(received[0].wParam, platform::key::Left);
    EXPECT_EQ(received[0].lParam & (1 << 30), 0);
    EXPECT_NE(received[1].lParam & (1 << 30), 0);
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
    handler = [](std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
    received.clear();
    host.screen.resize(300, 200);
    host.screen.resize(300, 200); // no change, no message
    Message m;
    ASSERT_TRUE(host.peekMessage(m));
    host.dispatchMessage(m);
    ASSERT_EQ(ids(received), (std::vector<std::uint32_t>{msg::Size}));
    EXPECT_EQ(platform::pointX(received[0].lParam), 300u);
    EXPECT_EQ(platform::pointY(received[0].lParam), 200u);
    EXPECT_EQ(host.screen.surface().pixel(10, 10), rgb(7, 7, 7));
    EXPECT_EQ(host.screen.surface().pixel(250, 10), rgb(255, 255, 255));
    Rect r;
    ASSERT_TRUE(window.updateRect(r));
    EXPECT_EQ(r, (Rect{0, 0, 300, 200}));
    received.clear();
    platform::DeviceContext* dc = window.beginPaint();
    window.endPaint(dc);
    EXPECT_EQ(ids(received), (std::vector<std::uint32_t>{msg::EraseBackground}));
}

TEST_F(HeadlessWindowTest, InputAndPostedMessagesArriveInTheirOrder)
{
    open();
    pump();
    received.clear();
    host.screen.stylusDown(0, 1, 1);
    host.postMessage({msg::User, 5, 6});
    host.screen.stylusUp(0, 1, 1);
    pump();
    EXPECT_EQ(ids(received), (std::vector<std::uint32_t>{msg::LeftButtonDown, msg::User, msg::LeftButtonUp}));
}

TEST_F(HeadlessWindowTest, ATickOfATimerStoppedMeanwhileIsDropped)
{
    static int calls = 0;
    calls = 0;
    const std::uint32_t id = host.startTimer(10, [](std::uint32_t) { ++calls; });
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
    EXPECT_FALSE(host.screen.visible());
    window.show();
    EXPECT_TRUE(host.screen.visible());
}

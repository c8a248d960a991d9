// The one modal loop of menus, boxes and dialogs: timers and the wave-output notices go on
// while it runs, the user's input goes to what is open, the program's other messages wait.
#include "platform/audio/headless_wave_out.h"
#include "platform/message_hook.h"
#include "platform/shell/dialog.h"
#include "platform/shell/menu_tracker.h"
#include "tests/platform/shell_fixture.h"

#include <functional>

using platform::Answer;
using platform::Buttons;
using platform::Message;
namespace key = platform::key;
namespace msg = platform::msg;

namespace {

// The timer's function has no object to count in, so the count lives here and is set back to 0
// before each use.
int ticks = 0;
void countTick(std::uint32_t)
{
    ++ticks;
}

// The sound device's side: it takes the wave notices out of the loop, as the output device does.
class NoticeCounter : public platform::MessageHook {
public:
    // True takes the message out of the loop, so the window gets no SoundDone for it; false lets
    // other messages go on to where they belong.
    bool preTranslate(const Message& message) override
    {
        if (message.id != msg::WaveDone)
            return false;
        ++notices;
        modalAtLastNotice = platform::services().window().shell().modal();
        return true;
    }
    int notices = 0;
    bool modalAtLastNotice = false;
};

class ModalLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ticks = 0;
        // The hook is a member of the fixture, so TearDown has to take it off again before the
        // object goes away.
        platform::addMessageHook(counter);
        output = wave.open(platform::pcm16Format(44100, 1), {});
        ASSERT_NE(output, 0u);
        // Both headers point at the same 64 samples, 128 bytes each; the tests count finished
        // buffers and do not look at the sound.
        for (platform::WaveHeader& h : headers) {
            h.data = samples;
            h.bytes = sizeof samples;
            ASSERT_TRUE(wave.prepare(output, h));
        }
    }
    void TearDown() override
    {
        // One test has already taken the hook off itself, so removing a hook that is no longer
        // there has to be harmless. The settling comes after the reset, so that messages still
        // queued are run before the base fixture is torn down.
        platform::removeMessageHook(counter);
        wave.reset(output);
        host.settle();
        ShellTest::TearDown();
    }
    // What playing does meanwhile: 100 ms pass, two buffers are played and written again.
    void play()
    {
        // Each call makes time for ten ticks of a 10 ms timer and gives two WaveDone notices, one
        // for each buffer played.
        host.advance(100);
        for (platform::WaveHeader& h : headers)
            wave.write(output, h);
        wave.playBuffer();
        wave.playBuffer();
    }

    NoticeCounter counter;
    platform::HeadlessWaveOut wave;
    platform::WaveHandle output = 0;
    std::int16_t samples[64] = {};
    platform::WaveHeader headers[2];
};

TEST_F(ModalLoopTest, TimersAndWaveNoticesGoOnWhileABoxAMenuOrADialogIsUp)
{
    platform::Menu menu;
    menu.append(1, "Loop");
    const platform::DialogTemplate form{"Settings", 100, 60, platform::DialogPlacement::Centred, true, {}};
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"box", [] { platform::services().messageBox("Save changes?", "Exit", Buttons::YesNoCancel); }},
        {"menu", [&] { platform::trackPopupMenu(host.window(), menu, 20, 20); }},
        {"dialog",
         [&] {
             platform::Dialog dialog(host.window(), form);
             dialog.run();
         }},
    };
    // One timer runs through all three cases; only the counts start again for each.
    const std::uint32_t timer = host.startTimer(10, countTick);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ticks = 0;
        counter.notices = 0;
        bool open = false;
        // The first step lets time pass while the loop runs, the second closes whatever is open:
        // Escape ends the box, the menu and the dialog alike. The modal state is noted inside the
        // step because it is over again when c.open() returns.
        host.user = {[&] {
            open = shell().modal();
            play();
            play();
        },
                     [&] { host.screen.pressKey(key::Escape); }};
        c.open();
        EXPECT_TRUE(open);
        EXPECT_EQ(ticks, 20) << "200 ms of a 10 ms timer";
        // Two calls of play() with two buffers each make four notices, all of them expected before
        // the box, menu or dialog closes.
        EXPECT_EQ(counter.notices, 4);
        EXPECT_TRUE(counter.modalAtLastNotice) << "the notices came through the modal loop";
        EXPECT_FALSE(shell().modal());
    }
    host.stopTimer(timer);
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::SoundDone), 0) << "the hook took every notice";
}

TEST_F(ModalLoopTest, WaveNoticesTheHookLeavesReachTheWindowDuringTheLoop)
{
    // Without the hook nothing takes WaveDone out of the loop, so it has to arrive at the window
    // as SoundDone. One play() makes two, and both must come while the box is still up.
    platform::removeMessageHook(counter);
    int doneWhileModal = 0;
    shelltest::onMessage = [&](const platform::Event& e) {
        if (e.kind == platform::Event::Kind::SoundDone && shell().modal())
            ++doneWhileModal;
        return false;
    };
    host.user = {[&] { play(); }, [&] { host.screen.pressKey(key::Return); }};
    platform::services().messageBox("Loading", "Velotune", Buttons::Ok);
    EXPECT_EQ(doneWhileModal, 2);
}

TEST_F(ModalLoopTest, TheProgramsOtherMessagesWaitAndComeAfterwardsInOrder)
{
    // All three messages are posted in the first step, and the second step checks that the loop
    // has held them back before it closes the box.
    host.user = {[&] {
        host.postMessage({msg::User, 1, 0});
        host.postMessage({msg::Close, 0, 0});
        host.postMessage({msg::User, 2, 0});
    },
                 [&] {
                     EXPECT_EQ(count(platform::Event::Kind::User) + count(platform::Event::Kind::Close), 0);
                     host.screen.pressKey(key::Return);
                 }};
    shelltest::onMessage = [&](const platform::Event& e) {
        if (e.kind != platform::Event::Kind::Close)
            return false;
        EXPECT_FALSE(shell().modal());
        return true;
    };
    platform::services().messageBox("Save changes?", "Exit", Buttons::YesNo);
    // The program's own loop now delivers what waited; the handler above checks that Close comes
    // only after the box is gone.
    host.settle();
    using Kind = platform::Event::Kind;
    // Other events are left out, so that only the order of the three posted messages is compared:
    // User 1, Close, User 2.
    std::vector<std::pair<Kind, std::uintptr_t>> after;
    for (const platform::Event& e : shelltest::received)
        if (e.kind == Kind::User || e.kind == Kind::Close)
            after.emplace_back(e.kind, e.request);
    const std::vector<std::pair<Kind, std::uintptr_t>> expected{{Kind::User, 1}, {Kind::Close, 0}, {Kind::User, 2}};
    EXPECT_EQ(after, expected);
}

TEST_F(ModalLoopTest, ResizingTheWindowDuringABoxReachesTheProgramAndMovesTheBox)
{
    // The checks are in the second step, with the box still open, so Size and Paint must have come
    // through the modal loop and not after it.
    host.user = {[&] { host.screen.resize(300, 400); },
                 [&] {
                     EXPECT_EQ(count(platform::Event::Kind::Size), 1);
                     EXPECT_GE(count(platform::Event::Kind::Paint), 1) << "the program paints its new area";
                     host.screen.pressKey(key::Return);
                 }};
    platform::services().messageBox("Save changes?", "Exit", Buttons::Ok);
}

TEST_F(ModalLoopTest, QuitEndsEveryLoopWithItsEscapeAnswer)
{
    Answer inner = Answer::Yes;
    // The outer box's step replaces host.user before it opens the inner box, so that Quit is
    // posted inside the inner loop. Each loop has to end and pass Quit on: the inner answers No,
    // the outer Cancel, and settle() then returns false. Starting inner at Yes shows that the No
    // came from the box.
    host.user = {[&] {
        host.user = {[&] { host.postMessage({msg::Quit}); }};
        inner = platform::services().messageBox("Replace it?", "Save As", Buttons::YesNo);
    }};
    EXPECT_EQ(platform::services().messageBox("Save changes?", "Exit", Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(inner, Answer::No);
    EXPECT_FALSE(host.settle()) << "Quit reached the program's own loop";
}

TEST_F(ModalLoopTest, AMenuTakesTheStylusFromTheProgram)
{
    host.window().setCapture();
    platform::Menu menu;
    menu.append(1, "Loop");
    // Starts as true, so the test also fails if the step never runs.
    bool captured = true;
    host.user = {[&] {
        captured = host.window().hasCapture();
        host.screen.pressKey(key::Escape);
    }};
    platform::trackPopupMenu(host.window(), menu, 10, 10);
    EXPECT_FALSE(captured);
}

TEST_F(ModalLoopTest, TheWindowGoingAwayEndsWhatIsOpen)
{
    // A window lost while the box is open gives the Escape answer, Cancel; a box asked for when
    // there is no window gives its first button instead.
    host.user = {[&] { host.screen.destroy(); }};
    EXPECT_EQ(platform::services().messageBox("Save changes?", "Exit", Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_FALSE(host.window().exists());
}

} // namespace

// Message boxes drawn in the headless window and answered by the user: keys, taps, the answer
// Escape gives; the script and the window-less answers; the text laid out for the box.
#include "platform/shell/look.h"
#include "platform/shell/message_box.h"
#include "tests/platform/shell_fixture.h"

#include <string>

using platform::Answer;
using platform::Buttons;
using platform::Point;
namespace key = platform::key;
namespace msg = platform::msg;

namespace {

// Steps in host.user run while a box waits for its answer, so a test has to set them before the
// call to ask(), which returns only once the box is answered.
class MessageBoxTest : public ShellTest {
protected:
    // Where the box of the current modal loop is: found from its caption bar's grey.
    platform::Rect boxOnScreen() const
    {
        // Starts empty and grows by one pixel at a time over the fixed 240 by 320 window. With no
        // pixel of the face colour it stays empty, and that is how a test sees that the box is
        // gone.
        platform::Rect found;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                if (pixel({x, y}) == platform::look::face)
                    found = platform::boundingUnion(found, {x, y, 1, 1});
        return found;
    }
    Answer ask(Buttons buttons) { return platform::services().messageBox("Save changes?", "Exit", buttons); }
};

TEST_F(MessageBoxTest, KeysAnswerTheDefaultTheFocusedOrTheEscapeButton)
{
    struct Case {
        Buttons buttons;
        std::vector<std::uint32_t> keys;
        Answer answer;
    };
    // Escape gives Cancel where there is such a button, No for YesNo and Ok for a lone Ok. Left
    // from the first button wraps round to the last, so Left and Return on YesNoCancel give
    // Cancel.
    const Case cases[] = {
        {Buttons::Ok, {key::Return}, Answer::Ok},
        {Buttons::Ok, {key::Escape}, Answer::Ok},
        {Buttons::OkCancel, {key::Escape}, Answer::Cancel},
        {Buttons::YesNo, {key::Return}, Answer::Yes},
        {Buttons::YesNo, {key::Escape}, Answer::No},
        {Buttons::YesNo, {key::Right, key::Return}, Answer::No},
        {Buttons::YesNoCancel, {key::Return}, Answer::Yes},
        {Buttons::YesNoCancel, {key::Escape}, Answer::Cancel},
        {Buttons::YesNoCancel, {key::Tab, key::Space}, Answer::No},
        {Buttons::YesNoCancel, {key::Left, key::Return}, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        host.user = {[&] {
            for (std::uint32_t k : c.keys)
                host.screen.pressKey(k);
        }};
        EXPECT_EQ(ask(c.buttons), c.answer);
        // Runs what is still queued, so that a key that got past the box to the program would show
        // up in the count after the loop.
        host.settle();
    }
    EXPECT_EQ(count(platform::Event::Kind::KeyDown), 0);
}

TEST_F(MessageBoxTest, ATapOnAButtonAnswersIt)
{
    for (std::size_t button = 0; button < 3; ++button) {
        SCOPED_TRACE(button);
        host.user = {[&] {
            // A second view with the same texts, buttons and client area gives the same layout as
            // the open box, so its rectangles tell where to tap. The strings have to stay the same
            // as those in ask().
            platform::MessageBoxView probe(shell(), "Save changes?", "Exit", Buttons::YesNoCancel);
            probe.layout(shell().clientRect());
            tap(centre(probe.buttonRect(button)));
        }};
        EXPECT_EQ(ask(Buttons::YesNoCancel), platform::answersOf(Buttons::YesNoCancel)[button]);
    }
    host.settle();
    EXPECT_EQ(stylusMessages(), 0);
}

TEST_F(MessageBoxTest, AButtonLetGoOutsideItAnswersNothing)
{
    // The first step presses No, slides up to y = 5 and lets go there, which must not answer. The
    // second finds the box still open and presses Return: the answer is No and not the default
    // Yes, because the press moved the focus.
    host.user = {
        [&] {
            platform::MessageBoxView probe(shell(), "Save changes?", "Exit", Buttons::YesNo);
            probe.layout(shell().clientRect());
            const Point no = centre(probe.buttonRect(1));
            host.screen.stylusDown(0, no.x, no.y);
            host.screen.stylusMove(no.x, 5);
            host.screen.stylusUp(0, no.x, 5);
        },
        [&] {
            EXPECT_TRUE(shell().modal()) << "still waiting for an answer";
            host.screen.pressKey(key::Return);
        },
    };
    EXPECT_EQ(ask(Buttons::YesNo), Answer::No) << "the pressed button kept the keyboard";
}

TEST_F(MessageBoxTest, TheBoxIsDrawnOverTheProgramAndItsAreaPaintedAgainAfterwards)
{
    platform::Rect shown;
    // The box has to be measured inside the step, since its pixels are gone once the program has
    // painted again.
    host.user = {[&] {
        shown = boxOnScreen();
        host.screen.pressKey(key::Return);
    }};
    ask(Buttons::YesNoCancel);
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.w, 240);
    EXPECT_EQ(shown.x + shown.w / 2, 120) << "centred";
    // The program's own Paint is awaited here, after the box has closed; only then can the grey be
    // gone from the screen.
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::Paint), 1);
    EXPECT_TRUE(boxOnScreen().empty()) << "the program painted the area again";
}

TEST_F(MessageBoxTest, ALongTextIsWrappedInsideTheWindow)
{
    // The 200 letters hold no blank, so the text stays inside the window only if the wrapping also
    // cuts within a word.
    const std::string path(200, 'x');
    const std::string text = "Can't find file \"" + path + "\", do you want to try to find it manually?";
    platform::MessageBoxView view(shell(), text.c_str(), "Sampler", Buttons::YesNoCancel);
    view.layout(shell().clientRect());
    EXPECT_GE(view.rect().x, 0);
    EXPECT_LE(view.rect().right(), 240);
    EXPECT_GT(view.rect().h, 6 * platform::look::lineHeight()) << "the text takes several lines";
}

TEST_F(MessageBoxTest, ScriptedAnswersComeFirstAndEveryBoxIsRecorded)
{
    // The one scripted answer is used up by the first box, so the second has to ask the user,
    // whose Escape means No. Both are recorded, the second at index 1.
    host.answers = {Answer::No};
    EXPECT_EQ(ask(Buttons::YesNoCancel), Answer::No);
    EXPECT_FALSE(shell().modal());
    host.user = {[&] { host.screen.pressKey(key::Escape); }};
    EXPECT_EQ(ask(Buttons::YesNo), Answer::No);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, "Save changes?");
    EXPECT_EQ(host.boxes[1].caption, "Exit");
    EXPECT_EQ(host.boxes[1].buttons, Buttons::YesNo);
}

TEST_F(MessageBoxTest, WithoutAWindowTheFirstButtonAnswers)
{
    // With the window gone no loop can be answered, so the first button is taken: Yes for
    // YesNoCancel, where Escape would have given Cancel.
    host.screen.destroy();
    EXPECT_EQ(ask(Buttons::YesNoCancel), Answer::Yes);
    EXPECT_EQ(ask(Buttons::OkCancel), Answer::Ok);
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST(WrapText, BreaksAtLineFeedsAndAfterTheLastBlankThatFits)
{
    const platform::Font& font = platform::look::font();
    const std::int32_t wide = font.textWidth("aaaa bbbb");
    struct Case {
        const char* text;
        std::int32_t width;
        std::vector<std::string> lines;
    };
    // A line exactly as wide as the limit still fits, and the blank at a break is dropped. Empty
    // text gives one empty line, and twenty letters at a width of five are cut into four pieces.
    // The last case has characters of several bytes, which must stay whole.
    const Case cases[] = {
        {"", wide, {""}},
        {"aaaa bbbb", wide, {"aaaa bbbb"}},
        {"aaaa bbbb cc", wide, {"aaaa bbbb", "cc"}},
        {"aaaa\nbbbb", wide, {"aaaa", "bbbb"}},
        {"aaaaaaaaaaaaaaaaaaaa", font.textWidth("aaaaa"), {"aaaaa", "aaaaa", "aaaaa", "aaaaa"}},
        {"Größe ♪ Größe ♪", font.textWidth("Größe ♪"), {"Größe ♪", "Größe ♪"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::look::wrapText(font, c.text, c.width), c.lines);
    }
}

TEST(ElideStart, KeepsTheEndThatFits)
{
    const platform::Font& font = platform::look::font();
    EXPECT_EQ(platform::look::elideStart(font, "/home/Songs", 500), "/home/Songs");
    // The width is exactly that of the expected text, so the three dots count towards it and one
    // more letter of the path would not fit.
    const std::string shown = platform::look::elideStart(font, "/home/user/Documents/Songs", font.textWidth("...ts/Songs"));
    EXPECT_EQ(shown, "...ts/Songs");
}

} // namespace

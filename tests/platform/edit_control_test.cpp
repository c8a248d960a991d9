// The window's single-line edit control and the text it edits: typing, the caret and the
// selection, Return and Escape to the owner, the keyboard and text input, the clipboard,
// horizontal scrolling; and the program's window, which hears none of it.
#include "platform/shell/edit_control.h"
#include "platform/shell/edit_text.h"
#include "platform/shell/look.h"
#include "tests/platform/shell_fixture.h"

using platform::EditText;
using platform::Rect;
namespace key = platform::key;
namespace keyflag = platform::keyflag;
namespace msg = platform::msg;

namespace {

// Stands in for the code that uses the control. It reads the text inside onEnter(), so each entry
// is what the field held when that Return arrived.
class Owner : public platform::EditHooks {
public:
    explicit Owner(platform::EditControl& control) : control(control) {}
    void onEnter() override { entered.push_back(control.text()); }
    void onEscape() override { ++escapes; }

    platform::EditControl& control;
    std::vector<std::string> entered;
    int escapes = 0;
};

// Puts a visible control without the focus on the program's window before each test. Tests give it
// the keyboard with a tap or focus(), send input through the screen and call settle() to have it
// handled before they check.
class EditControlTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(edit.create(host.window()));
        edit.setRect(box);
        edit.setVisible(true);
        // Handles what creating and showing the control set off, so that a test starts with
        // nothing pending.
        host.settle();
    }
    // Typing can reach a window as key presses, key releases or text. Zero here means that the
    // control kept all three to itself.
    int keysHeardByTheProgram() const { return count(platform::Event::Kind::KeyDown) + count(platform::Event::Kind::KeyUp) + count(platform::Event::Kind::TextInput); }

    const Rect box{20, 40, 100, 20};
    // The two members refer to each other. Members are built in the order they are declared, so
    // the control gets the address of an owner that is not built yet: it may keep the address but
    // not use it before the fixture is complete.
    platform::EditControl edit{&owner};
    Owner owner{edit};
};

TEST_F(EditControlTest, KickAndReturnGoToTheOwnerAndTheWindowHearsNoneOfTheKeys)
{
    tap(centre(box));
    // The tap has to be handled before typing, because the focus it brings is what turns text
    // input on.
    host.settle();
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_TRUE(host.screen.type("Kick"));
    host.screen.pressKey(key::Return);
    host.settle();
    // One entry shows that Return was told once, with the text as it stood.
    EXPECT_EQ(owner.entered, (std::vector<std::string>{"Kick"}));
    EXPECT_EQ(edit.text(), "Kick") << "Return changes nothing";
    EXPECT_EQ(keysHeardByTheProgram(), 0);
    EXPECT_EQ(stylusMessages(), 0) << "the tap was the control's";
}

TEST_F(EditControlTest, EscapeIsToldToTheOwnerAndLeavesTheText)
{
    edit.setText("Snare");
    // Escape is told to the owner only while the control has the keyboard, so it takes the focus
    // first.
    edit.focus();
    host.screen.pressKey(key::Escape);
    host.settle();
    EXPECT_EQ(owner.escapes, 1);
    EXPECT_EQ(edit.text(), "Snare");
    EXPECT_EQ(keysHeardByTheProgram(), 0);
}

TEST_F(EditControlTest, Utf8TextRoundTripsAndIsEditedACharacterAtATime)
{
    edit.setText("Größe ♪");
    EXPECT_EQ(edit.text(), "Größe ♪");
    edit.focus();
    // Back at the end removes ♪, three bytes in UTF-8. The two Lefts pass the space and the e, and
    // the second Back removes ß, two bytes. "Größe ♪" becomes "Größe " and then "Gröe ".
    host.screen.pressKey(key::End);
    host.screen.pressKey(key::Back);
    host.screen.pressKey(key::Left);
    host.screen.pressKey(key::Left);
    host.screen.pressKey(key::Back);
    host.settle();
    EXPECT_EQ(edit.text(), "Gröe ") << "♪ and ß went whole";
    edit.setText("");
    EXPECT_TRUE(host.screen.type("Größe ♪"));
    host.settle();
    EXPECT_EQ(edit.text(), "Größe ♪");
}

TEST_F(EditControlTest, TextInputIsOnWhileTheControlHasTheKeyboardOrTheKeyboardIsRaised)
{
    EXPECT_FALSE(host.screen.textInputOn());
    EXPECT_FALSE(host.screen.type("x")) << "typed text is lost while text input is off";
    edit.focus();
    EXPECT_TRUE(host.screen.textInputOn());
    // The control held text input on only through its focus, so hiding it turns both off.
    edit.setVisible(false);
    EXPECT_FALSE(edit.hasFocus()) << "hiding it gives the keys back to the window";
    EXPECT_FALSE(host.screen.textInputOn());
    // The control is still hidden and has no focus here. Raising the keyboard is a second,
    // separate reason for text input to be on.
    edit.showKeyboard();
    EXPECT_TRUE(host.screen.textInputOn());
    EXPECT_TRUE(shell().keyboardShown());
    edit.hideKeyboard();
    EXPECT_FALSE(host.screen.textInputOn());

    // Neither reason is left, so the key goes to the program's window.
    host.screen.pressKey('A');
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::KeyDown), 1) << "without the focus the keys are the window's";
}

TEST_F(EditControlTest, TheWindowTakesTheKeysBack)
{
    edit.focus();
    // The control stays visible and keeps its text; only the keyboard moves, and Left is then
    // counted as the window's.
    shell().takeFocus();
    host.screen.pressKey(key::Left);
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::KeyDown), 1);
    EXPECT_FALSE(edit.hasFocus());
}

TEST_F(EditControlTest, CopyCutAndPasteUseTheDesktopClipboard)
{
    edit.setText("Kick");
    edit.focus();
    // Setting the text selected all of it, so the copy takes "Kick" without selecting anything
    // first.
    host.screen.pressKey('C', keyflag::Control);
    host.settle();
    EXPECT_EQ(host.screen.clipboard, "Kick");
    host.screen.clipboard = "Snare\nsecond line";
    // End drops the selection. Otherwise the paste would replace "Kick" instead of being added
    // after it.
    host.screen.pressKey(key::End);
    host.screen.pressKey('V', keyflag::Control);
    // The caret is behind the pasted text, so Shift and Home select the whole line for the cut.
    host.screen.pressKey(key::Home, keyflag::Shift);
    host.screen.pressKey('X', keyflag::Control);
    host.settle();
    EXPECT_EQ(host.screen.clipboard, "KickSnare") << "only the first line was pasted";
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(keysHeardByTheProgram(), 0);
}

TEST_F(EditControlTest, TheStylusPlacesTheCaretAndADragSelects)
{
    edit.setText("Kick drum");
    // The text starts three pixels inside the box.
    const std::int32_t textX = box.x + 3;
    const std::int32_t kickWidth = platform::look::font().textWidth("Kick");
    // Measured with the look's font, this point lies just behind "Kick", so the caret goes between
    // the k and the space.
    host.screen.stylusDown(0, textX + kickWidth, box.y + 5);
    // The drag ends beyond the right edge, which selects up to the end of the text. The copy below
    // proves the range: " drum", with its space.
    host.screen.stylusMove(box.right() + 30, box.y + 5);
    host.screen.stylusUp(0, box.right() + 30, box.y + 5);
    host.settle();
    EXPECT_TRUE(edit.hasFocus());
    host.screen.pressKey('C', keyflag::Control);
    host.settle();
    EXPECT_EQ(host.screen.clipboard, " drum");
    EXPECT_EQ(stylusMessages(), 0) << "the drag out of the control was the control's";
}

TEST_F(EditControlTest, ALongTextScrollsSoThatTheCaretStaysInView)
{
    edit.focus();
    EXPECT_TRUE(host.screen.type("A sample name far too long for the box"));
    host.settle();
    // The caret is drawn (one pixel of ink) at the right end of the box, inside it.
    bool caretAtTheEnd = false;
    // The exact column depends on the widths of the letters, so the last few columns inside the
    // box are searched. Ink at three heights in one column is taken for the caret.
    for (int x = box.right() - 8; x < box.right() - 1; ++x)
        caretAtTheEnd |= pixel({x, box.y + box.h / 2}) == platform::look::ink &&
                         pixel({x, box.y + 4}) == platform::look::ink && pixel({x, box.bottom() - 5}) == platform::look::ink;
    EXPECT_TRUE(caretAtTheEnd);
    EXPECT_EQ(pixel({box.x + 3, box.y + 3}), platform::look::paper) << "the start scrolled out";
}

TEST_F(EditControlTest, TheProgramNeverPaintsOverTheControlAndPaintsItsPlaceWhenItGoes)
{
    // Asks for the whole window to be painted again, the control's place included; the pixel must
    // still show the control's paper.
    host.window().invalidate(nullptr);
    host.settle();
    EXPECT_EQ(pixel({box.x + 5, box.y + 5}), platform::look::paper);
    edit.setVisible(false);
    host.settle();
    // This grey is what the program's window paints, so seeing it means that the window painted
    // here and not the control.
    EXPECT_EQ(pixel({box.x + 5, box.y + 5}), platform::rgb(100, 100, 100));
    edit.setVisible(true);
    // The new place overlaps nothing of the old one, which began at 20, 40. The first pixel
    // checked, 70, 45, is in the old place and the second, 5, 5, in the new.
    edit.setRect({0, 0, 60, 20});
    host.settle();
    EXPECT_EQ(pixel({box.x + 50, box.y + 5}), platform::rgb(100, 100, 100)) << "its old place painted again";
    EXPECT_EQ(pixel({5, 5}), platform::look::paper);
}

TEST_F(EditControlTest, TheControlOutlivesTheWindowAndTheWindowTheControl)
{
    edit.setText("Kick");
    host.screen.destroy();
    // Only the control on the screen went with the window; the object lives on and still answers
    // with its text.
    EXPECT_FALSE(edit.exists());
    EXPECT_EQ(edit.text(), "Kick");
    {
        // Made without an owner, and it has the focus when the block ends. Its destructor must
        // hand the keys back, or the A below would be lost.
        platform::EditControl shortLived;
        ASSERT_TRUE(host.window().create("Velotune", shelltest::recordingProc));
        ASSERT_TRUE(shortLived.create(host.window()));
        shortLived.setVisible(true);
        shortLived.focus();
    }
    host.screen.pressKey('A');
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::KeyDown), 1) << "the keys are the window's again";
}

TEST(EditText, KeysMoveTheCaretAndEditWholeCharacters)
{
    // One edit and the state it must leave. Caret and anchor are byte offsets, and with nothing
    // selected they are equal.
    struct Case {
        const char* what;
        std::function<void(EditText&)> edit;
        const char* text;
        std::size_t caret;
        std::size_t anchor;
    };
    // In left() and right() the first flag extends the selection and the second moves by words. A
    // word move lands on the start of a word: offset 3, the c of "ab cd". Tab, line feed and 0x7f
    // are dropped, so 5 + 2 = 7, while the stray byte becomes a character of three bytes: 5 + 3 =
    // 8.
    const Case cases[] = {
        {"set selects all", [](EditText&) {}, "ab cd", 5, 0},
        {"left collapses to the start", [](EditText& t) { t.left(false, false); }, "ab cd", 0, 0},
        {"right collapses to the end", [](EditText& t) { t.right(false, false); }, "ab cd", 5, 5},
        {"typing replaces the selection", [](EditText& t) { t.insert("x"); }, "x", 1, 1},
        {"word left", [](EditText& t) { t.end(false); t.left(false, true); }, "ab cd", 3, 3},
        {"word right", [](EditText& t) { t.home(false); t.right(false, true); }, "ab cd", 3, 3},
        {"shift extends", [](EditText& t) { t.home(false); t.right(true, false); t.right(true, false); }, "ab cd", 2, 0},
        {"delete at the end does nothing", [](EditText& t) { t.end(false); t.deleteForward(); }, "ab cd", 5, 5},
        {"backspace at the start does nothing", [](EditText& t) { t.home(false); t.backspace(); }, "ab cd", 0, 0},
        {"control characters are left out", [](EditText& t) { t.end(false); t.insert("\t1\n2\x7f"); }, "ab cd12", 7, 7},
        {"malformed UTF-8 becomes U+FFFD", [](EditText& t) { t.end(false); t.insert("\xff"); }, "ab cd\xef\xbf\xbd", 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditText text;
        // Leaves the caret at 5 and the anchor at 0, the selection from which each case starts.
        text.setText("ab cd");
        c.edit(text);
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(text.caret(), c.caret);
        EXPECT_EQ(text.anchor(), c.anchor);
    }
}

TEST(EditText, OffsetsSnapToCharacterBoundaries)
{
    EditText text;
    // ö takes two bytes and ♪ three, so the only valid offsets are 0, 2 and 5. An offset between
    // them goes back to the start of its character, and one past the end becomes 5.
    text.setText("ö♪");
    text.moveTo(1, false);
    EXPECT_EQ(text.caret(), 0u) << "inside ö";
    text.moveTo(4, false);
    EXPECT_EQ(text.caret(), 2u) << "inside ♪";
    text.moveTo(99, false);
    EXPECT_EQ(text.caret(), 5u);
    // Extends from 5 back to 2, over the whole of ♪.
    text.left(true, false);
    EXPECT_EQ(text.selectedText(), "♪");
}

} // namespace

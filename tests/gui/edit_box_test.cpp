// The editors' text field as an element of the tree: its visibility is the element's Visible
// flag, it moves with its rectangle, Return reaches only the owner, Escape the owner and the
// control, and the frame hears none of the typing.
#include "gui/edit_box.h"
#include "gui/window_element.h"
#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "tests/support/headless_test.h"

using platform::Rect;

namespace {

// Notes what the control tells its owner. onEnter is given no text, so it asks the field for it.
class NameField : public EditBox {
public:
    void onEnter() override { entered.push_back(getText()); }
    void onEscape() override { ++escapes; }

    std::vector<std::string> entered;
    int escapes = 0;
};

class Frame : public WindowElement {
public:
    Frame() { addChild(field); }
    bool draw(platform::DeviceContext& dc, DrawKind kind) override
    {
        // The fill comes before the base class draws; the other way round it would cover what the
        // base puts on the screen.
        dc.fillRect(getRect(), platform::Brush::solid(background));
        return WindowElement::draw(dc, kind);
    }
    // Counts the key presses that get as far as the frame and hands every event on to the base
    // class.
    std::intptr_t windowProc(const WindowEvent& event) override
    {
        if (event.kind == WindowEvent::Kind::KeyDown)
            ++keysHeard;
        return WindowElement::windowProc(event);
    }
    // Where this colour shows, the field is not on the screen.
    static constexpr platform::Colour background = platform::rgb(40, 90, 160);
    NameField field;
    int keysHeard = 0;
};

class EditBoxTest : public HeadlessTest {
protected:
    // The window has to exist first, because the field's control is created on it. The field
    // starts shown, so it is hidden before that, and the tests that need it visible show it
    // themselves.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_TRUE(frame.createWindow("Velotune"));
        frame.field.setRect(box);
        frame.field.setVisible(false);
        ASSERT_TRUE(frame.field.create(*frame.nativeWindow()));
        host.settle();
    }
    // Runs before the fixture's members are destroyed, so the window is gone while the frame still
    // exists.
    void TearDown() override { host.screen.destroy(); }

    // The colour of the screen at a point.
    platform::Colour pixel(std::int32_t x, std::int32_t y) { return host.screen.surface().pixel(x, y); }

    const Rect box{48, 36, 96, 12};
    Frame frame;
};

} // namespace

TEST_F(EditBoxTest, AnEditBoxStartsShown)
{
    NameField field;
    EXPECT_TRUE(field.isVisible());
}

TEST_F(EditBoxTest, ReturnGivesTheTypedNameToTheOwnerAndNoKeyReachesTheFrame)
{
    // The old name is there to tell replacing from appending: the result must be "Kick" and not
    // "patt 1Kick".
    frame.field.setText("patt 1");
    frame.field.setVisible(true);
    frame.field.focus();
    frame.field.showKeyboard();
    ASSERT_TRUE(host.screen.type("Kick"));
    host.screen.pressKey(platform::key::Return);
    host.settle();
    EXPECT_EQ(frame.field.entered, (std::vector<std::string>{"Kick"})) << "typing replaced the selected name";
    EXPECT_EQ(frame.field.escapes, 0);
    // The frame counts KeyDown events, so a Return passed on by the field would make this 1.
    EXPECT_EQ(frame.keysHeard, 0);
}

TEST_F(EditBoxTest, EscapeIsToldToTheOwnerAndLeavesTheText)
{
    frame.field.setText("Snare");
    frame.field.setVisible(true);
    frame.field.focus();
    host.screen.pressKey(platform::key::Escape);
    host.settle();
    EXPECT_EQ(frame.field.escapes, 1);
    // Escape must not hand the text over as Return does.
    EXPECT_TRUE(frame.field.entered.empty());
    EXPECT_EQ(frame.field.getText(), "Snare");
    EXPECT_EQ(frame.keysHeard, 0);
}

TEST_F(EditBoxTest, HidingTheElementTakesTheFieldOffTheScreenAndGivesTheKeysBack)
{
    frame.field.setVisible(true);
    frame.field.focus();
    host.settle();
    // One pixel in from the corner lies within the field's rectangle and stands for the whole
    // field.
    EXPECT_NE(pixel(box.x + 1, box.y + 1), Frame::background);
    frame.field.setVisible(false);
    // The frame has to paint the area again before its background can show where the field was.
    frame.invalidate(frame.getRect());
    host.settle();
    EXPECT_EQ(pixel(box.x + 1, box.y + 1), Frame::background);
    // The field held the focus when it was hidden, so this press reaches the frame only if hiding
    // it gave the focus back.
    host.screen.pressKey('A');
    host.settle();
    EXPECT_EQ(frame.keysHeard, 1);
}

TEST_F(EditBoxTest, TheFieldMovesWithItsRectangle)
{
    frame.field.setVisible(true);
    host.settle();
    // The field's colour is sampled rather than assumed, then looked for at the new place.
    const platform::Colour field = pixel(box.x + 1, box.y + 1);
    ASSERT_NE(field, Frame::background);
    // The new rectangle covers y 100 to 111 and the old one 36 to 47, so they share no pixel and
    // the old place must show the background again.
    const Rect moved{10, 100, 96, 12};
    frame.field.setRect(moved);
    frame.invalidate(frame.getRect());
    host.settle();
    EXPECT_EQ(pixel(moved.x + 1, moved.y + 1), field);
    EXPECT_EQ(pixel(box.x + 1, box.y + 1), Frame::background);
}

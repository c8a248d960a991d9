// The dialog kit driven as a user would: taps, drags and keys on labels, a drop-down list,
// check boxes, a track bar, push buttons, an edit field, a list; dialog units.
#include "platform/shell/dialog.h"
#include "platform/shell/look.h"
#include "tests/platform/shell_fixture.h"
#include "tests/platform/shell_scene.h"

#include <utility>

using platform::ControlKind;
using platform::Notice;
using platform::Point;
using platform::Rect;
namespace key = platform::key;

namespace {

// Fills the form's controls in onInit() and writes down each notice before acting on it, so that a
// test can check afterwards which controls spoke, how often and in what order.
class SettingsDialog : public platform::Dialog {
public:
    using Dialog::Dialog;
    // Control id and notice, in order of arrival. Nothing empties it, so a test that runs the
    // dialog more than once sees the notices of all its runs together.
    std::vector<std::pair<std::int32_t, Notice>> notices;

protected:
    void onInit() override
    {
        // The items get the indices 0 to 2 in this order, so the selection of 2 set next is
        // "44,100 Hz". The items have to be there before one of them can be selected.
        for (const char* rate : {"11,025 Hz", "22,050 Hz", "44,100 Hz"})
            dropDownList(1004)->addItem(rate);
        dropDownList(1004)->setSelection(2);
        // The track bar tests depend on these numbers: the ends are 30 and 600, and a page is 40.
        trackBar(1001)->setRange(30, 600);
        trackBar(1001)->setPage(40);
        trackBar(1001)->setPosition(200);
    }
    void onNotice(std::int32_t id, Notice notice) override
    {
        // Recorded first, so that the list is complete whatever the handling below or in the base
        // class does.
        notices.emplace_back(id, notice);
        // The label follows the end of a gesture only. During a drag it keeps its old text, which
        // lets a test tell a drag still going on from a finished one.
        if (id == 1001 && notice == Notice::TrackEnd)
            label(1008)->setText((std::to_string(trackBar(1001)->position()) + " ms").c_str());
        Dialog::onNotice(id, notice);
    }
};

class DialogTest : public ShellTest {
protected:
    // Runs the dialog with the user's actions; returns what it ended with.
    int run(std::vector<std::function<void(SettingsDialog&)>> steps)
    {
        // The steps are queued before run() starts, and the dialog takes them while it runs. Input
        // given in one step has been handled when the next begins, which is why the tests act in
        // one step and check in the following one. Each closure keeps its own copy of its step.
        for (auto& step : steps)
            host.user.push_back([this, step] { step(dialog); });
        // Returns only when a step has ended the dialog, so each list of steps has to finish with
        // something that closes it.
        return dialog.run();
    }
    std::vector<std::pair<std::int32_t, Notice>> noticesOf(std::int32_t id) const
    {
        std::vector<std::pair<std::int32_t, Notice>> of;
        for (const auto& n : dialog.notices)
            if (n.first == id)
                of.push_back(n);
        return of;
    }

    // The host is a member of the base class and is therefore built before this dialog, which
    // needs its window.
    SettingsDialog dialog{host.window(), scene::sampleForm()};
};

TEST_F(DialogTest, ControlsSitWhereTheirDialogUnitsSay)
{
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. So 7 across is 7 * 6 / 4 = 10.5, rounded to 11, and 10 down is 10 * 14 / 8 = 17.5,
    // rounded to 18, while 7 down is 12.25 and gives 12.
    const platform::DialogUnits units{6, 14};
    // Rounded to the nearest pixel, halves away from zero.
    EXPECT_EQ(units.pixels({7, 7, 29, 10}), (Rect{11, 12, 44, 18}));
    // Here 42 across is exactly 63 and 52 down exactly 91; only the width, 49 * 6 / 4 = 73.5, is
    // rounded, to 74.
    EXPECT_EQ(units.pixels({42, 7, 49, 52}), (Rect{63, 12, 74, 91}));

    // The expected places below are worked out from the look's own font, so the test holds
    // whatever size that font has.
    const platform::DialogUnits font = platform::DialogUnits::of(platform::look::font());
    EXPECT_EQ(font.baseY, platform::look::lineHeight());
    run({[&](SettingsDialog& d) {
        // The form's coordinates count from the client area, but rect() does not, so its corner
        // has to be added.
        const Rect inside = d.clientArea();
        EXPECT_EQ(d.rect(), (Rect{0, 0, 240, 320})) << "full screen";
        EXPECT_EQ(d.checkBox(1007)->rect(), (Rect{inside.x + font.pixelsX(94), inside.y + font.pixelsY(7),
                                                  font.pixelsX(37), font.pixelsY(12)}));
        host.screen.pressKey(key::Escape);
    }});
}

TEST_F(DialogTest, ReturnIsTheDoneButtonEscapeCancelsAndTheControlsKeepTheirState)
{
    // The same dialog object runs three times in this test. The check mark set in the first run is
    // read after that run has ended.
    EXPECT_EQ(run({[&](SettingsDialog& d) {
                  d.checkBox(1007)->setChecked(true);
                  host.screen.pressKey(key::Return);
              }}),
              platform::Dialog::Ok);
    EXPECT_TRUE(dialog.checkBox(1007)->checked());
    EXPECT_EQ(run({[&](SettingsDialog&) { host.screen.pressKey(key::Escape); }}), platform::Dialog::Cancel);
    EXPECT_EQ(run({[&](SettingsDialog& d) { tap(centre(d.button(platform::Dialog::Ok)->rect())); }}),
              platform::Dialog::Ok)
        << "the caption bar's ok";
    // Neither count can be negative, so a sum of zero means that the window heard no stylus and no
    // key while the dialog was up.
    EXPECT_EQ(stylusMessages() + count(platform::Event::Kind::KeyDown), 0);
}

TEST_F(DialogTest, ATapTogglesACheckBoxAndSpaceToo)
{
    run({[&](SettingsDialog& d) { tap(centre(d.checkBox(1007)->rect())); },
         [&](SettingsDialog& d) {
             EXPECT_TRUE(d.checkBox(1007)->checked());
             EXPECT_EQ(d.focus(), d.checkBox(1007)) << "the tap gave it the keyboard";
             // Space goes to whichever control has the focus, so this works only because the tap
             // moved the focus here. It undoes the tap's check mark: two toggles, two notices.
             host.screen.pressKey(key::Space);
         },
         [&](SettingsDialog&) { host.screen.pressKey(key::Escape); }});
    EXPECT_FALSE(dialog.checkBox(1007)->checked());
    EXPECT_EQ(noticesOf(1007).size(), 2u);
}

TEST_F(DialogTest, TheDropDownListDropsItsItemsAndTheOneTappedIsSelected)
{
    run({[&](SettingsDialog& d) { tap(centre(d.dropDownList(1004)->rect())); },
         [&](SettingsDialog& d) {
             // The list drops below the box, one row per item.
             const Rect box = d.dropDownList(1004)->rect();
             const std::int32_t row = platform::look::lineHeight() + 4;
             // The first row starts one pixel below the box. Adding one whole row and half of
             // another lands in the middle of the second row, which is index 1.
             tap({box.x + 10, box.bottom() + 1 + row + row / 2});
         },
         [&](SettingsDialog& d) {
             EXPECT_EQ(d.dropDownList(1004)->selection(), 1);
             // The list still has the keyboard after the tap, so Up moves the selection from 1 to
             // 0.
             host.screen.pressKey(key::Up);
             host.screen.pressKey(key::Escape);
         }});
    EXPECT_EQ(dialog.dropDownList(1004)->selection(), 0) << "Up stepped back";
    EXPECT_EQ(noticesOf(1004).size(), 2u);
}

TEST_F(DialogTest, TheTrackBarTellsTheEndOfEachGestureOnly)
{
    run({[&](SettingsDialog& d) {
             const Rect thumb = d.trackBar(1001)->thumb();
             const Rect bar = d.trackBar(1001)->rect();
             // The stylus goes down on the thumb and stays down until the next step, so that the
             // state in the middle of the drag can be checked.
             host.screen.stylusDown(0, thumb.x + 2, thumb.y + 2);
             // The moves run past the right end of the bar, where the position has to stop at 600.
             for (int x = thumb.x; x < bar.right() + 20; x += 5)
                 host.screen.stylusMove(x, thumb.y + 2);
         },
         [&](SettingsDialog& d) {
             EXPECT_EQ(d.trackBar(1001)->position(), 600) << "dragged to the end";
             EXPECT_TRUE(d.notices.empty()) << "nothing while dragging";
             const Rect bar = d.trackBar(1001)->rect();
             // Let go outside the bar, the stylus still ends the gesture, and this sends the first
             // TrackEnd.
             host.screen.stylusUp(0, bar.right() + 20, bar.y);
         },
         [&](SettingsDialog& d) {
             EXPECT_EQ(d.label(1008)->text(), "600 ms");
             // A press left of the thumb pages down.
             const Rect bar = d.trackBar(1001)->rect();
             // The thumb is at the far right, so this is one page down: 600 - 40 = 560.
             tap({bar.x + 1, bar.y + bar.h / 2});
         },
         [&](SettingsDialog& d) {
             EXPECT_EQ(d.trackBar(1001)->position(), 560);
             // Home goes to 30, Right adds 1 and PageDown adds a page: 30 + 1 + 40 = 71. PageDown
             // therefore raises the value, while a press left of the thumb lowers it.
             host.screen.pressKey(key::Home);
             host.screen.pressKey(key::Right);
             host.screen.pressKey(key::PageDown);
             host.screen.pressKey(key::Escape);
         }});
    EXPECT_EQ(dialog.trackBar(1001)->position(), 71);
    // One notice for the drag, one for the tap and one for each of the three keys.
    EXPECT_EQ(noticesOf(1001), (std::vector<std::pair<std::int32_t, Notice>>(5, {1001, Notice::TrackEnd})));
    EXPECT_EQ(dialog.label(1008)->text(), "71 ms");
}

TEST_F(DialogTest, APushButtonCountsOnlyWhenLetGoOnIt)
{
    run({[&](SettingsDialog& d) {
             const Point button = centre(d.button(1022)->rect());
             host.screen.stylusDown(0, button.x, button.y);
             // The stylus leaves the button before it is let go, so the press must not count.
             host.screen.stylusMove(button.x, 300);
             host.screen.stylusUp(0, button.x, 300);
         },
         [&](SettingsDialog& d) {
             EXPECT_TRUE(d.notices.empty());
             tap(centre(d.button(1022)->rect()));
         },
         [&](SettingsDialog&) {
             // The tap in the step before left the focus on the button, so Space clicks it a
             // second time.
             host.screen.pressKey(key::Space);
             host.screen.pressKey(key::Escape);
         }});
    EXPECT_EQ(noticesOf(1022), (std::vector<std::pair<std::int32_t, Notice>>(2, {1022, Notice::Clicked})));
}

TEST_F(DialogTest, TabWalksTheKeyboardThroughTheControlsThatTakeIt)
{
    std::vector<std::int32_t> visited;
    std::vector<std::function<void(SettingsDialog&)>> steps;
    // Each of these nine steps notes who has the focus and then moves on. The ninth Tab leaves the
    // last control and wraps round to the first.
    for (int i = 0; i < 9; ++i)
        steps.push_back([&](SettingsDialog& d) {
            visited.push_back(d.focus()->id());
            host.screen.pressKey(key::Tab);
        });
    // Finds 1004 after the wrap and goes backwards, so the last step must find the caption bar's
    // ok, 1, again.
    steps.push_back([&](SettingsDialog& d) {
        visited.push_back(d.focus()->id());
        host.screen.pressKey(key::Tab, platform::keyflag::Shift);
    });
    steps.push_back([&](SettingsDialog& d) {
        visited.push_back(d.focus()->id());
        host.screen.pressKey(key::Escape);
    });
    run(steps);
    // The labels take no keyboard; after the caption bar's ok it starts again.
    EXPECT_EQ(visited, (std::vector<std::int32_t>{1004, 1007, 1001, 1010, 1013, 1021, 1022, 1023, 1, 1004, 1}));
}

TEST_F(DialogTest, AnEditFieldTakesTypedTextAndLeavesReturnToTheDialog)
{
    EXPECT_EQ(run({[&](SettingsDialog& d) {
                  tap(centre(d.editField(1021)->rect()));
                  // The tap may put the caret anywhere in the text; End makes sure that the typing
                  // is added after "Kick".
                  host.screen.pressKey(key::End);
              },
                   [&](SettingsDialog&) {
                       EXPECT_TRUE(host.screen.type("1 ♪"));
                       host.screen.pressKey(key::Return);
                   }}),
              platform::Dialog::Ok);
    EXPECT_EQ(dialog.editField(1021)->text(), "Kick1 ♪");
}

TEST_F(DialogTest, ControlsAreFoundByIdAndKind)
{
    EXPECT_NE(dialog.trackBar(1001), nullptr);
    // The id exists but belongs to a track bar. Asking for it as another kind gives null, not a
    // control of the wrong type.
    EXPECT_EQ(dialog.checkBox(1001), nullptr);
    EXPECT_NE(dialog.label(1008), nullptr);
    EXPECT_EQ(dialog.control(4711), nullptr);
    // With the window gone run() has to return by itself, as no step is queued that could end it.
    host.screen.destroy();
    EXPECT_EQ(dialog.run(), 0) << "no window, no dialog";
}

} // namespace

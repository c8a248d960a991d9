// The menu bar strip, its drop-down menus and pop-up menus, driven through the headless window
// as a user would: taps, drags and keys.
#include "platform/shell/menu_layout.h"
#include "platform/shell/menu_tracker.h"
#include "platform/shell/look.h"
#include "tests/platform/shell_fixture.h"

using platform::Point;
using platform::Rect;
namespace key = platform::key;
namespace msg = platform::msg;

namespace {

// Adds the menu bar that the tests find by position and id. File (0, id 40022) holds New, Open...
// (40012), a separator and Save (40019); New's sub-menu starts with 40018 and Drums (40200). Tools
// (1, id 40014) starts with 40029, and Help follows with 40041. Positions count separators, so
// Save is item 3.
class MenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        addMenuBar();
    }
    platform::Menu& fileMenu() { return *shell().menuBar().dropDown(40022); }
    // Where File's New sub-menu opens.
    Rect newSubmenu()
    {
        // Uses the same layout functions as the menus, from their present contents. A test that
        // changes an item's text or adds one has to ask again, since the panel's width may change.
        const Rect parent = shell().menuBar().dropDownRect(0);
        return platform::menulayout::placeSubmenu(platform::menulayout::panelSize(*fileMenu().submenu(0), 0), parent,
                                                  platform::menulayout::itemRect(fileMenu(), parent, 0),
                                                  shell().programArea());
    }
};

TEST_F(MenuTest, TheStripIsBelowTheProgramsAreaAndItsPaintingNeverCoversIt)
{
    // The strip takes the bottom 26 rows of 320, which leaves 294 for the program.
    EXPECT_EQ(shell().programArea(), (Rect{0, 0, 240, 294}));
    EXPECT_EQ(shell().menuBar().strip(), (Rect{0, 294, 240, 26}));
    host.window().invalidate(nullptr);
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::Paint), 1);
    // Row 293 is the last one above the strip and has the program's grey; the second point is
    // inside the strip.
    EXPECT_EQ(pixel({120, 293}), platform::rgb(100, 100, 100));
    EXPECT_EQ(pixel({230, 310}), platform::look::face) << "the program painted over the strip";
}

TEST_F(MenuTest, TappingFileThenAnItemDeliversOneCommandAndNoStylusMessage)
{
    // Starts as true, so the check below also fails when no command arrives.
    bool modalAtCommand = true;
    shelltest::onMessage = [&](const platform::Event& e) {
        if (e.kind == platform::Event::Kind::Command)
            modalAtCommand = shell().modal();
        return false;
    };
    // An open menu runs its own message loop, so the test cannot simply continue after the tap
    // that opens it. The steps in host.user are run one after another while a loop waits, each
    // seeing the result of the one before.
    host.user = {
        [&] { tap(buttonCentre(0)); },
        [&] {
            EXPECT_TRUE(shell().modal()) << "the menu stays open after the tap that opened it";
            tap(itemCentre(0, 1));
        },
    };
    ASSERT_TRUE(host.settle());
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40012}));
    EXPECT_FALSE(modalAtCommand) << "the command comes from the program's own loop, the menu closed";
    EXPECT_EQ(stylusMessages(), 0);
    EXPECT_FALSE(shell().modal());
}

TEST_F(MenuTest, PressingFileDraggingOntoAnItemAndReleasingChoosesIt)
{
    const Point file = buttonCentre(0);
    const Point save = itemCentre(0, 3);
    // The press is held here and released only in the step, after the menu has opened. Unlike a
    // tap on File, which leaves the menu open, this release lands on an item and chooses it.
    host.screen.stylusDown(0, file.x, file.y);
    host.user = {[&] {
        host.screen.stylusMove(save.x, save.y);
        host.screen.stylusUp(0, save.x, save.y);
    }};
    host.settle();
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40019}));
    EXPECT_EQ(stylusMessages(), 0);
}

TEST_F(MenuTest, ATapOutsideAnOpenMenuClosesItAndItsReleaseReachesNothing)
{
    const Rect menu = shell().menuBar().dropDownRect(0);
    host.user = {
        [&] { tap(buttonCentre(0)); },
        [&] { host.screen.stylusDown(0, 200, 40); },
        [&] {
            EXPECT_FALSE(shell().modal()) << "the press closed the menu";
            host.screen.stylusMove(201, 41);
            host.screen.stylusUp(0, 201, 41);
        },
    };
    host.settle();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(stylusMessages(), 0) << "neither the press, the move nor the release reached the program";
    EXPECT_EQ(count(platform::Event::Kind::Paint), 1) << "the program paints what the menu uncovered";
    EXPECT_EQ(pixel(centre(menu)), platform::rgb(100, 100, 100));

    // The next tap is the program's again.
    tap({200, 40});
    // Swallowing ends with the release of the dismissing press, so this tap arrives whole.
    host.settle();
    EXPECT_EQ(count(platform::Event::Kind::StylusDown), 1);
    EXPECT_EQ(count(platform::Event::Kind::StylusUp), 1);
}

TEST_F(MenuTest, WhileAMenuIsOpenTheProgramsDrawingStaysBelowIt)
{
    const Rect menu = shell().menuBar().dropDownRect(0);
    host.user = {
        [&] { tap(buttonCentre(0)); },
        [&] {
            // Drawing through getDC() does not wait for a Paint, so the menu has to be protected
            // at any moment. The first pixel checked is just inside the panel's border, the second
            // two columns past its right edge, where the red must show.
            platform::DeviceContext* dc = host.window().getDC();
            dc->fillRect(host.window().clientRect(), platform::Brush::solid(platform::rgb(255, 0, 0)));
            host.window().releaseDC(dc);
            EXPECT_EQ(pixel({menu.x + 1, menu.y + 1}), platform::look::paper);
            EXPECT_EQ(pixel({menu.right() + 2, menu.y}), platform::rgb(255, 0, 0));
            host.screen.pressKey(key::Escape);
        },
    };
    host.settle();
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, KeysOpenTheMenuBarMoveThroughItAndChoose)
{
    using Keys = std::vector<std::uint32_t>;
    // The keys are pressed in order from a closed menu; an empty chosen list means that no command
    // may arrive.
    struct Case {
        const char* what;
        Keys keys;
        std::vector<std::uintptr_t> chosen;
    };
    // For example F10, Right, Right, Return: F10 highlights New, Right opens its sub-menu, Right
    // on an item there moves to Tools, and Return chooses its first item, 40029. Going right twice
    // more instead passes Help and wraps to File with New highlighted, so one Return opens the
    // sub-menu and a second chooses 40018.
    const Case cases[] = {
        {"F10 highlights New; Down moves to Open...", {key::F10, key::Down, key::Return}, {40012}},
        {"Down skips the separator", {key::F10, key::Down, key::Down, key::Return}, {40019}},
        {"Up wraps to the last item", {key::F10, key::Up, key::Return}, {40019}},
        {"Right opens New's sub-menu", {key::F10, key::Right, key::Down, key::Return}, {40200}},
        {"Return opens a sub-menu too", {key::F10, key::Return, key::Return}, {40018}},
        {"Right in a sub-menu moves on to Tools", {key::F10, key::Right, key::Right, key::Return}, {40029}},
        {"Right from Tools moves on to Help", {key::F10, key::Right, key::Right, key::Right, key::Return}, {40041}},
        {"Right from Help wraps to File", {key::F10, key::Right, key::Right, key::Right, key::Right, key::Return, key::Return},
         {40018}},
        {"Left from Tools goes back to File", {key::F10, key::Right, key::Right, key::Left, key::Return, key::Return},
         {40018}},
        {"Left from File wraps to Help", {key::F10, key::Left, key::Return}, {40041}},
        {"Left from Help goes back to Tools", {key::F10, key::Left, key::Left, key::Return}, {40029}},
        {"Left closes the sub-menu", {key::F10, key::Right, key::Left, key::Down, key::Return}, {40012}},
        {"Escape closes the sub-menu, then the menu", {key::F10, key::Right, key::Escape, key::Escape}, {}},
        {"F10 again closes it", {key::F10, key::F10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is shared by the cases, and the commands are compared as a whole list.
        shelltest::received.clear();
        for (std::uint32_t k : c.keys)
            host.screen.pressKey(k);
        // The keys are all queued by now. The first opens the menu and the menu's loop takes the
        // rest from the queue, so no host.user steps are needed.
        host.settle();
        EXPECT_FALSE(shell().modal());
        EXPECT_EQ(commands(), c.chosen);
        EXPECT_EQ(count(platform::Event::Kind::KeyDown), 0) << "the keys were the menu's";
    }
}

TEST_F(MenuTest, AltPressedAndReleasedAloneOpensTheMenuBarButNotWithAnotherKey)
{
    host.screen.keyDown(key::Alt);
    // A key pressed while Alt is down uses it up, so the release of Alt below opens nothing.
    host.screen.keyDown('S', false, platform::keyflag::Alt);
    host.screen.keyUp('S', platform::keyflag::Alt);
    host.screen.keyUp(key::Alt);
    host.settle();
    EXPECT_FALSE(shell().modal());
    EXPECT_EQ(count(platform::Event::Kind::KeyDown), 1) << "Alt+S is the program's";

    // Alt+Tab to another window and back: the Alt released on coming back opens nothing.
    host.screen.keyDown(key::Alt);
    // The press of Alt has to be processed before the keyboard is lost; otherwise there would be
    // no pending Alt to forget.
    host.settle();
    shell().keyboardLost();
    host.screen.keyUp(key::Alt);
    host.settle();
    EXPECT_FALSE(shell().modal());

    shelltest::received.clear();
    host.screen.pressKey(key::Alt);
    host.user = {[&] {
        EXPECT_TRUE(shell().modal());
        host.screen.pressKey(key::Down);
        host.screen.pressKey(key::Return);
    }};
    host.settle();
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40012}));
}

TEST_F(MenuTest, HoveringASubmenuItemOpensItsMenuBesideIt)
{
    const Rect sub = newSubmenu();
    // Item 1 of New's sub-menu is Drums, id 40200.
    const Point drums = centre(platform::menulayout::itemRect(*fileMenu().submenu(0), sub, 1));
    host.user = {
        [&] { tap(buttonCentre(0)); },
        [&] {
            const Point newItem = itemCentre(0, 0);
            // A move with no button down is enough to open the sub-menu; nothing is tapped on New.
            host.screen.stylusMove(newItem.x, newItem.y);
        },
        [&] {
            EXPECT_EQ(pixel({sub.x, sub.y + 2}), platform::look::ink) << "the sub-menu's border";
            tap(drums);
        },
    };
    host.settle();
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40200}));
}

TEST_F(MenuTest, ATapOnAnItemWithASubmenuOpensItBesideTheItemAndChoosesNothing)
{
    // As wide as the composer's File menu: no room for New's sub-menu on either side.
    fileMenu().append(40020, "Save as a new version of the song");
    // Measured after the append, because the long text widens the menu and so decides where the
    // sub-menu goes.
    const Rect parent = shell().menuBar().dropDownRect(0);
    const Rect newRow = platform::menulayout::itemRect(fileMenu(), parent, 0);
    const Rect sub = newSubmenu();
    ASSERT_GT(parent.w + sub.w, shell().programArea().w) << "the case where the sub-menu must overlap its menu";
    // If the sub-menu covered New's row, the same tap that opened it could end on one of its items
    // and choose it.
    EXPECT_TRUE(platform::intersection(sub, newRow).empty()) << "the sub-menu lies under the pointer on New";
    host.user = {
        [&] { tap(buttonCentre(0)); },
        [&] { tap(centre(newRow)); },
        [&] {
            EXPECT_TRUE(shell().modal()) << "the tap on New chose something";
            EXPECT_EQ(pixel({sub.x + 2, sub.y}), platform::look::ink) << "the sub-menu's border";
            tap(centre(platform::menulayout::itemRect(*fileMenu().submenu(0), sub, 1)));
        },
    };
    host.settle();
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40200})) << "Drums, from the sub-menu";
}

TEST(SubmenuPlace, BesideTheItemRightOrLeftElseOffItsRow)
{
    using platform::menulayout::placeSubmenu;
    const Rect area{0, 0, 240, 294};
    // Beside the item, the panels share one border column: a parent ending at 100 puts the
    // sub-menu at 99, and on the left 150 - 60 + 1 = 91. Its top is one row above the item's, 201
    // giving 200. At item row 273 that would be 272 + 50 = 322, past 294, so it moves up to 294 -
    // 50 = 244.
    struct Case {
        const char* what;
        // Only the width and height of size count. With no room on either side, the sub-menu goes
        // to the edge with more space: 240 - 100 = 140 when the right has 60 columns free, 0 when
        // the left has. It then sits below the item, at 151 + 20 = 171, or above it, at 273 - 50 =
        // 223, when below would pass 294.
        Rect parent, item, size, placed;
    } cases[] = {
        {"room on the right: beside it, sharing the border", {0, 200, 100, 80}, {1, 201, 98, 20}, {0, 0, 60, 50},
         {99, 200, 60, 50}},
        {"no room on the right: on the left", {150, 200, 90, 80}, {151, 201, 88, 20}, {0, 0, 60, 50},
         {91, 200, 60, 50}},
        {"beside it, moved up to stay inside", {0, 200, 100, 94}, {1, 273, 98, 20}, {0, 0, 60, 50},
         {99, 244, 60, 50}},
        {"no room either side: over the menu, below the item", {0, 150, 180, 144}, {1, 151, 178, 20},
         {0, 0, 100, 50}, {140, 171, 100, 50}},
        {"no room either side nor below: above the item", {0, 150, 180, 144}, {1, 273, 178, 20}, {0, 0, 100, 50},
         {140, 223, 100, 50}},
        {"no room either side: the left has more", {60, 150, 180, 144}, {61, 151, 178, 20}, {0, 0, 100, 50},
         {0, 171, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect placed = placeSubmenu(c.size, c.parent, c.item, area);
        EXPECT_EQ(placed, c.placed);
        // Touching is allowed: a sub-menu starting at 171 under an item that ends at 171 shares no
        // row with it.
        EXPECT_TRUE(platform::intersection(placed, c.item).empty());
    }
}

TEST_F(MenuTest, ItemsAddedRemovedAndCheckedAtRunTimeAreWhatTheMenuShows)
{
    // A reference to the live sub-menu, so these changes are what the keys meet at the end of the
    // test.
    platform::Menu& fresh = *fileMenu().submenu(0);
    // As the program rebuilds File > New from the templates it finds.
    while (fresh.count() > 1)
        fresh.remove(1);
    fresh.append(40200, "Basic");
    fresh.append(40201, "Techno");
    // The first item was kept and two were added, so the valid positions are 0 to 2. Position 3
    // gives an empty text, and removing it is refused.
    EXPECT_EQ(fresh.count(), 3u);
    EXPECT_EQ(fresh.text(2), "Techno");
    EXPECT_EQ(fresh.text(3), "");
    EXPECT_FALSE(fresh.remove(3));

    platform::Menu& tools = *shell().menuBar().dropDown(40014);
    // check() looks through a menu and its sub-menus but not the neighbouring menus, and returns
    // whether it found the id.
    EXPECT_FALSE(fileMenu().check(40029, true)) << "Liveact is in Tools, not in File";
    EXPECT_TRUE(tools.check(40029, true));
    EXPECT_TRUE(tools.isChecked(40029));
    EXPECT_TRUE(fileMenu().check(40201, true)) << "found in the sub-menu";
    EXPECT_TRUE(fresh.isChecked(40201));
    EXPECT_EQ(shell().menuBar().dropDown(1), nullptr);

    // F10 highlights New, Right opens the sub-menu on its first item, and two Downs reach Techno,
    // 40201, at position 2.
    for (std::uint32_t k : {key::F10, key::Right, key::Down, key::Down, key::Return})
        host.screen.pressKey(k);
    host.settle();
    EXPECT_EQ(commands(), (std::vector<std::uintptr_t>{40201}));
}

TEST_F(MenuTest, ACheckedItemShowsItsMark)
{
    platform::Menu& tools = *shell().menuBar().dropDown(40014);
    // Counts ink pixels at the left end of the first row of Tools. It reads the screen, so the
    // menu has to be open when it is called.
    auto inkInGutter = [&] {
        const Rect row = platform::menulayout::itemRect(tools, shell().menuBar().dropDownRect(1), 0);
        int dark = 0;
        for (int y = row.y; y < row.bottom(); ++y)
            for (int x = row.x; x < row.x + platform::menulayout::gutter - 2; ++x)
                dark += pixel({x, y}) == platform::look::ink;
        return dark;
    };
    // The unchecked pass is the control: it shows that the gutter holds no ink of its own, so ink
    // in the second pass is the mark.
    for (bool checked : {false, true}) {
        tools.check(40029, checked);
        int dark = -1;
        host.user = {[&] { tap(buttonCentre(1)); },
                     [&] {
                         // Counted before Escape, while the panel is still on the screen.
                         dark = inkInGutter();
                         host.screen.pressKey(key::Escape);
                     }};
        host.settle();
        EXPECT_EQ(dark > 0, checked);
    }
}

TEST_F(MenuTest, AShortcutShowsAtTheRightOfItsItemApartFromTheText)
{
    platform::Menu& file = fileMenu();
    const Rect before = platform::menulayout::panelSize(file, 0);
    ASSERT_TRUE(file.setShortcut(40019, "Ctrl+S"));
    EXPECT_FALSE(file.setShortcut(99999, "Ctrl+Z"));
    const Rect after = platform::menulayout::panelSize(file, 0);
    // The panel grows by exactly the gap and the width of the shortcut's text, a column that takes
    // no room while the menu has no shortcut.
    EXPECT_EQ(after.w, before.w + platform::menulayout::shortcutGap + platform::look::font().textWidth("Ctrl+S"));
    // The item's text is unchanged (the program reads it back).
    std::size_t save = 0;
    // The position is looked up by id because layout works by position. Save has to be in the menu
    // for the search to end.
    while (file.item(save).id != 40019)
        ++save;
    EXPECT_EQ(file.text(save), "Save");
    Rect row;
    int dark = 0;
    host.user = {[&] { tap(buttonCentre(0)); },
                 [&] {
                     // Worked out inside the step, with the wider panel that the shortcut has
                     // produced.
                     row = platform::menulayout::itemRect(file, shell().menuBar().dropDownRect(0), static_cast<int>(save));
                     // The right part of the row, where only the shortcut can be.
                     for (int y = row.y; y < row.bottom(); ++y)
                         for (int x = row.right() - platform::menulayout::arrowRoom - 20; x < row.right(); ++x)
                             dark += pixel({x, y}) == platform::look::ink;
                     host.screen.pressKey(key::Escape);
                 }};
    host.settle();
    EXPECT_GT(dark, 0);
}

// Pop-up menus without a menu bar, which a test adds when it needs the strip. By position,
// separators included: 0 Loop, 1 separator, 2 Begin Loop, 3 End Loop, 4 separator, 5 Default.
class PopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The playlist editor's loop menu.
        menu.append(40300, "Loop");
        menu.appendSeparator();
        menu.append(40301, "Begin Loop");
        menu.append(40302, "End Loop");
        menu.appendSeparator();
        menu.append(40303, "Default");
    }
    Point itemAt(Point corner, int item)
    {
        // The corner is where the panel really ends up, which differs from the point asked for
        // when the menu has to move to fit.
        Rect panel = platform::menulayout::panelSize(menu, 0);
        panel.x = corner.x;
        panel.y = corner.y;
        return centre(platform::menulayout::itemRect(menu, panel, item));
    }

    platform::Menu menu;
};

TEST_F(PopupTest, ReturnsTheChosenIdAndNothingWhenDismissed)
{
    // trackPopupMenu() returns only after the menu has closed, so the user's steps are set before
    // the call. 0 means that nothing was chosen.
    host.user = {[&] { tap(itemAt({50, 60}, 3)); }};
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 50, 60), 40302u);

    host.user = {[&] { tap({5, 5}); }};
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 50, 60), 0u) << "a tap outside";
    // Handles what is left of the dismissing tap before the next menu opens, so that its release
    // cannot reach that menu.
    host.settle();

    host.user = {[&] { host.screen.pressKey(key::Escape); }};
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 50, 60), 0u) << "Escape";

    // The tap on the separator leaves the menu open, so Escape is needed to end the call.
    host.user = {[&] { tap(itemAt({50, 60}, 1)); }, [&] { host.screen.pressKey(key::Escape); }};
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 50, 60), 0u) << "a separator is not chosen";
    host.settle();
    EXPECT_EQ(stylusMessages(), 0);
    EXPECT_TRUE(commands().empty()) << "a pop-up returns its choice, it posts nothing";
}

TEST_F(PopupTest, StaysInsideTheProgramsArea)
{
    // Creating the bar takes the strip from the program's area, which now ends at row 294.
    shell().menuBar().create();
    const Rect size = platform::menulayout::panelSize(menu, 0);
    // Opened near the bottom-right corner, it moves left and up, off the strip.
    const Point corner{240 - size.w, 294 - size.h};
    // The tap is aimed at the moved panel. Had the menu opened at (230, 290) as asked, it would
    // miss Default and the call would not return 40303.
    host.user = {[&] { tap(itemAt(corner, 5)); }};
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 230, 290), 40303u);
}

TEST_F(PopupTest, AnEmptyMenuIsNotShownAndWithoutAWindowNothingIsChosen)
{
    platform::Menu empty;
    // No user steps are set: for an empty menu, and later for a destroyed window, the call has to
    // return without waiting for input.
    EXPECT_EQ(platform::trackPopupMenu(host.window(), empty, 10, 10), 0u);
    EXPECT_FALSE(shell().modal());
    host.screen.destroy();
    EXPECT_EQ(platform::trackPopupMenu(host.window(), menu, 10, 10), 0u);
}

} // namespace

// The stylus inside a container: who gets a press, its moves and its release, with and without
// a modal child; and what a container draws.
#include "gui/container.h"
#include "platform/draw/device_context.h"
#include "tests/gui/recorder.h"

#include <gtest/gtest.h>

using platform::Rect;

namespace {

// The rectangles are x, y, width, height, and the tests' points depend on them: (45, 45) lies in
// both low and high, (20, 20) in low alone, (130, 20) in aside, (110, 110) in popup and (180, 180)
// in none. Moving a rectangle changes what those tests prove.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list the recorders write to is not part of the fixture, so lines from an earlier
        // test would otherwise still be in it.
        heard.clear();
        box.setRect({0, 0, 200, 200});
        box.addChild(low);
        box.addChild(high); // added last: tested first
        box.addChild(aside);
    }

    Container box;
    Recorder low{"low", {10, 10, 50, 50}};
    Recorder high{"high", {40, 40, 50, 50}};
    Recorder aside{"aside", {120, 10, 30, 30}};
    // Not added in SetUp: popup takes part only once a test hands it to openModal.
    Recorder popup{"popup", {100, 100, 60, 60}};
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(RoutingTest, TheMostRecentlyAddedOfTwoOverlappingChildrenGetsThePress)
{
    EXPECT_TRUE(box.stylusDown(StylusButton::Left, 45, 45));
    EXPECT_TRUE(box.stylusUp(StylusButton::Left, 45, 45));
    EXPECT_EQ(heard, (Lines{"high down 45 45", "high up 45 45"}));
}

TEST_F(RoutingTest, HiddenChildrenAreNotHit)
{
    // The point is the one that high wins in the test above; with high hidden, the press falls
    // through to low beneath it.
    high.setVisible(false);
    box.stylusDown(StylusButton::Right, 45, 45);
    EXPECT_EQ(heard, (Lines{"low down right 45 45"}));
}

TEST_F(RoutingTest, ThePressedChildGetsTheWholeDragAndTheReleaseOutsideItsRect)
{
    // The moves pass over high and then aside, yet low hears them all: the press fixes the
    // receiver until the release.
    box.stylusDown(StylusButton::Left, 20, 20);
    EXPECT_TRUE(box.stylusMove(45, 45));
    EXPECT_TRUE(box.stylusMove(130, 20));
    EXPECT_TRUE(box.stylusUp(StylusButton::Left, 130, 20));
    EXPECT_EQ(heard, (Lines{"low down 20 20", "low move 45 45", "low move 130 20", "low up 130 20"}));
}

TEST_F(RoutingTest, TheChildsAnswersAreTheContainers)
{
    low.answer = false;
    EXPECT_FALSE(box.stylusDown(StylusButton::Left, 20, 20));
    EXPECT_FALSE(box.stylusMove(21, 21));
    EXPECT_FALSE(box.stylusUp(StylusButton::Left, 21, 21));
}

TEST_F(RoutingTest, APressOnEmptySpaceSwallowsItsMovesAndItsReleaseOverAChild)
{
    EXPECT_FALSE(box.stylusDown(StylusButton::Left, 180, 180));
    // The press counts as in progress although stylusDown returned false, so that result does not
    // tell whether moves and a release are still to be swallowed.
    EXPECT_TRUE(box.pressInProgress());
    EXPECT_FALSE(box.stylusMove(20, 20));
    EXPECT_FALSE(box.stylusUp(StylusButton::Left, 20, 20));
    EXPECT_FALSE(box.pressInProgress());
    EXPECT_TRUE(heard.empty());
}

TEST_F(RoutingTest, MovesAreNeverHitTested)
{
    EXPECT_FALSE(box.stylusMove(20, 20));
    EXPECT_TRUE(heard.empty());
}

TEST_F(RoutingTest, AReleaseWithoutAPressGoesToTheChildUnderIt)
{
    // Unlike a move, a release with no press before it is hit-tested.
    EXPECT_TRUE(box.stylusUp(StylusButton::Left, 130, 20));
    EXPECT_EQ(heard, (Lines{"aside up 130 20"}));
}

TEST_F(RoutingTest, AModalChildGetsPressesInsideItAndEveryMoveAndRelease)
{
    box.openModal(popup);
    EXPECT_EQ(popup.parent(), &box);
    EXPECT_TRUE(box.stylusDown(StylusButton::Left, 110, 110));
    // (20, 20) lies over low and outside popup. Only a press is checked against the popup's
    // rectangle.
    EXPECT_TRUE(box.stylusMove(20, 20));
    EXPECT_TRUE(box.stylusUp(StylusButton::Left, 20, 20));
    EXPECT_EQ(heard, (Lines{"popup down 110 110", "popup move 20 20", "popup up 20 20"}));
    EXPECT_EQ(box.modalChild(), &popup);
}

TEST_F(RoutingTest, ATapOutsideAPopupClosesItAndItsReleaseReachesNothing)
{
    box.openModal(popup);
    // The popup closes on the press, not on the release, and the press counts as handled although
    // no child hears it. The rest of that tap must be swallowed too, or low would get a release
    // whose press it never saw.
    EXPECT_TRUE(box.stylusDown(StylusButton::Left, 20, 20));
    EXPECT_EQ(box.modalChild(), nullptr);
    EXPECT_FALSE(box.stylusMove(21, 21));
    EXPECT_FALSE(box.stylusUp(StylusButton::Left, 21, 21));
    // The message is evaluated only when the check fails, and then the list has a first line to
    // show.
    EXPECT_TRUE(heard.empty()) << heard.front();
    // The next press is an ordinary one again.
    box.stylusDown(StylusButton::Left, 20, 20);
    EXPECT_EQ(heard, (Lines{"low down 20 20"}));
}

TEST_F(RoutingTest, AnExclusiveModalChildTakesEveryPress)
{
    // The flag is added to those the popup already has. Without it, this press outside the popup
    // would close it, as in the test above.
    popup.setFlags(popup.flags().with(ElementFlag::Exclusive));
    box.openModal(popup);
    EXPECT_TRUE(box.stylusDown(StylusButton::Left, 20, 20));
    EXPECT_TRUE(box.stylusUp(StylusButton::Left, 20, 20));
    EXPECT_EQ(heard, (Lines{"popup down 20 20", "popup up 20 20"}));
    EXPECT_EQ(box.modalChild(), &popup);
}

TEST_F(RoutingTest, TheModalChildLeavesAPressInProgressAsItWas)
{
    box.stylusDown(StylusButton::Left, 20, 20);
    box.openModal(popup);
    // The release goes to the popup although low took the press. The one after closeModal reaches
    // low again.
    box.stylusUp(StylusButton::Left, 110, 110);
    box.closeModal();
    box.stylusUp(StylusButton::Left, 22, 22);
    EXPECT_EQ(heard, (Lines{"low down 20 20", "popup up 110 110", "low up 22 22"}));
}

TEST_F(RoutingTest, ChildrenAreDrawnInListOrderAndHiddenOnesNot)
{
    platform::DeviceContext dc;
    aside.setVisible(false);
    EXPECT_TRUE(box.draw(dc, DrawKind::Paint));
    // The children were added as low, high, aside, so the list runs from the newest to the oldest,
    // the same order in which a press is tested.
    EXPECT_EQ(heard, (Lines{"high draw", "low draw"}));
    EXPECT_FALSE(box.flags().has(ElementFlag::FirstDraw));
}

TEST_F(RoutingTest, APopupIsDrawnFirstAnExclusiveOneAlone)
{
    platform::DeviceContext dc;
    box.openModal(popup);
    box.draw(dc, DrawKind::RefreshTick);
    // An ordinary popup comes before the children, which still get their turn. Once it is
    // exclusive the children are skipped, and the flag takes effect at the next draw even while
    // the popup is open.
    EXPECT_EQ(heard, (Lines{"popup tick", "aside tick", "high tick", "low tick"}));
    heard.clear();
    popup.setFlags(popup.flags().with(ElementFlag::Exclusive));
    box.draw(dc, DrawKind::Paint);
    EXPECT_EQ(heard, (Lines{"popup draw"}));
}

TEST(ElementTest, StartsVisibleBeforeItsFirstDrawWithoutParentOrRect)
{
    Container e;
    // Both flags are set from the start. Hiding the element further down must clear Visible alone
    // and leave FirstDraw for the draw still to come.
    EXPECT_EQ(e.flags(), ElementFlags(ElementFlag::FirstDraw).with(ElementFlag::Visible));
    EXPECT_EQ(e.parent(), nullptr);
    EXPECT_EQ(e.getRect(), Rect{});
    EXPECT_EQ(e.getWindow(), nullptr);
    EXPECT_EQ(e.getBackBuffer(), nullptr);
    e.drawNow(); // no window: nothing happens
    e.setVisible(false);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(e.flags().has(ElementFlag::FirstDraw));
}

/*
 * Checks adding, subtracting and intersecting rectangles in a Region, through the points it
 * contains, its bounds and its equality with another region.
 */
#include "platform/draw/region.h"

#include <gtest/gtest.h>

using platform::Rect;
using platform::Region;

TEST(Region, SubtractingARectangleLeavesAFrameAroundIt)
{
    Region frame(Rect{0, 0, 10, 10});
    // Takes out x 2 to 5 and y 3 to 7, so (5, 7) is the last pixel gone, while (6, 7) and (2, 8)
    // stay.
    frame.subtract({2, 3, 4, 5});
    EXPECT_FALSE(frame.contains(2, 3));
    EXPECT_FALSE(frame.contains(5, 7));
    EXPECT_TRUE(frame.contains(6, 7));
    EXPECT_TRUE(frame.contains(1, 3));
    EXPECT_TRUE(frame.contains(2, 8));
    EXPECT_EQ(frame.bounds(), (Rect{0, 0, 10, 10}));
    // The areas add up to 80 only if the region's rectangles do not overlap.
    int pixels = 0;
    for (int i = 0; i < frame.rectCount(); ++i)
        pixels += frame.rectAt(i).w * frame.rectAt(i).h;
    EXPECT_EQ(pixels, 100 - 20);
}

TEST(Region, UnionPutsBackWhatWasTakenOut)
{
    Region clip(Rect{0, 0, 20, 20});
    clip.subtract({5, 5, 5, 5});
    Region added(Rect{5, 5, 5, 5});
    clip.unite(added);
    EXPECT_EQ(clip, Region(Rect{0, 0, 20, 20}));
}

TEST(Region, EmptyRectanglesAddAndTakeNothing)
{
    Region r;
    EXPECT_TRUE(r.empty());
    r.unite(Rect{3, 3, 0, 5});
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.bounds(), Rect{});
    Region full(Rect{0, 0, 4, 4});
    // A negative width counts as empty, like a width of 0.
    full.subtract({1, 1, -2, 2});
    EXPECT_EQ(full, Region(Rect{0, 0, 4, 4}));
    full.intersect(Rect{1, 1, 0, 0});
    EXPECT_TRUE(full.empty());
}

TEST(Region, CopiesAreIndependent)
{
    Region a(Rect{0, 0, 4, 4});
    Region b = a;
    b.subtract({0, 0, 4, 4});
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(b.empty());
    a = b;
    EXPECT_TRUE(a.empty());
}

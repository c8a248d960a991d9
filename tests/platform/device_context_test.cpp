/*
 * Draws on small in-memory surfaces through a device context and compares the resulting pixels,
 * mostly as rows of text where # is ink, . is paper and ? is some other colour. A context keeps
 * its pen, brush, clip and touched area between calls, so the tests build their own surfaces and
 * select the state they need before drawing. Blits read from a source with numbered pixels, which
 * shows where a copied pixel came from. Right and bottom edges, and the last point of a line, lie
 * outside what is drawn, and many of the expected pictures turn on that.
 */
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"
#include "tests/platform/pixel_text.h"

#include <gtest/gtest.h>


using platform::Brush;
using platform::Colour;
using platform::Pen;
using platform::Point;
using platform::Rect;
using platform::Region;
using platform::rgb;
using Rows = std::vector<std::string>;

namespace {
constexpr Colour paper = rgb(255, 255, 255);
// This has to be the colour of a new context's pen: several tests draw lines without selecting one
// and expect ink.
constexpr Colour ink = rgb(0, 0, 0);

// A source whose every pixel has a colour of its own: red = x, green = y.
struct Numbered {
    // The surface is declared before the context because the context is built with its address.
    // Its pixels are made later, in the constructor body, before the first fill.
    platform::Surface surface;
    platform::DeviceContext dc{&surface};
    Numbered(int w, int h)
    {
        surface.create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dc.fillRect({x, y, 1, 1}, Brush::solid(rgb(x, y, 7)));
    }
};
} // namespace

TEST(Blit, CopiesPixelsOneToOneAndSkipsWhatLiesOutsideTheSource)
{
    Numbered source(4, 3);
    Canvas target(10, 10, paper);
    // From (-1, -1): the first row and column of the copy have no source and stay as they were.
    EXPECT_TRUE(target.dc.blit(2, 1, 6, 5, source.dc, -1, -1));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool copied = x >= 3 && x < 7 && y >= 2 && y < 5;
            const Colour expected = copied ? rgb(x - 3, y - 2, 7) : paper;
            ASSERT_EQ(target.surface.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(Blit, WithoutASurfaceOnEitherSideNothingIsCopied)
{
    Numbered source(4, 4);
    platform::DeviceContext empty;
    Canvas target(4, 4, paper);
    EXPECT_FALSE(target.dc.blit(0, 0, 4, 4, empty, 0, 0));
    EXPECT_FALSE(empty.blit(0, 0, 4, 4, source.dc, 0, 0));
    // inkBounds takes the background colour and gives the area that differs from it, so an empty
    // rectangle means the target is still all paper.
    EXPECT_EQ(inkBounds(target.surface, paper), Rect{});
}

// Scrolling copies a part of the screen onto itself: the result is the part as it was before.
struct ScrollCase {
    int dx;
    int dy;
};
class Scroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroll, AnOverlappingCopyMovesThePixelsAsAWhole)
{
    const auto [dx, dy] = GetParam();
    Numbered screen(14, 14);
    // The second surface stays untouched and supplies the expected pixels, since the copy
    // overwrites part of its own source.
    Numbered original(14, 14);
    // The 8 x 8 block overlaps its destination. With dx = 1, a plain left to right copy would
    // write column 3 before reading it and smear column 2 over the row. Offsets from -2 to 3 keep
    // the destination between 0 and 12, inside the 14 pixels.
    screen.dc.blit(2 + dx, 2 + dy, 8, 8, screen.dc, 2, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.surface.pixel(2 + dx + x, 2 + dy + y), original.surface.pixel(2 + x, 2 + y))
                << x << "," << y;
}

// Moves right or down need the opposite copying order from moves left or up, so both signs are
// tried on each axis, and together on diagonals.
INSTANTIATE_TEST_SUITE_P(Directions, Scroll,
                         ::testing::Values(ScrollCase{1, 0}, ScrollCase{-1, 0}, ScrollCase{0, 2}, ScrollCase{0, -2},
                                           ScrollCase{-2, 1}, ScrollCase{3, -1}));

TEST(Clip, AContextStartsWithoutAClipRegion)
{
    Canvas canvas(4, 4, paper);
    Region region(Rect{1, 1, 1, 1});
    EXPECT_FALSE(canvas.dc.getClip(region));
    EXPECT_EQ(region, Region(Rect{1, 1, 1, 1})) << "left untouched";
}

TEST(Clip, AnExcludedRectangleIsNeverPaintedUntilTheClipIsRemoved)
{
    Canvas canvas(8, 6, paper);
    // The excluded area covers columns 2 to 4 and rows 1 and 2, so x = 5 is the first column still
    // drawn. Excluding from a context without a clip gives it one: the rest of the surface.
    canvas.dc.excludeClip({2, 1, 3, 2});
    Region clip;
    ASSERT_TRUE(canvas.dc.getClip(clip));
    EXPECT_FALSE(clip.contains(2, 1));
    EXPECT_TRUE(clip.contains(5, 1));
    canvas.dc.fillRect({0, 0, 8, 6}, Brush::solid(ink));
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 8, 4}, paper, ink),
              (Rows{"########", "##...###", "##...###", "########"}));
    canvas.dc.selectClip(nullptr);
    EXPECT_FALSE(canvas.dc.getClip(clip));
    canvas.dc.fillRect({0, 0, 8, 6}, Brush::solid(ink));
    // The background passed here is ink, so an empty result means that the second fill reached
    // every pixel, the formerly excluded ones too.
    EXPECT_EQ(inkBounds(canvas.surface, ink), Rect{});
}

TEST(Clip, ARectangleCanBeReincludedByUnionWithTheCurrentClip)
{
    Canvas canvas(8, 3, paper);
    canvas.dc.excludeClip({1, 0, 2, 3});
    canvas.dc.excludeClip({5, 0, 2, 3});
    Region clip;
    canvas.dc.getClip(clip);
    // Two exclusions add up: columns 1 and 2, then 5 and 6. The union brings back just 5 and 6,
    // and takes effect once the region is selected again.
    clip.unite(Region(Rect{5, 0, 2, 3}));
    canvas.dc.selectClip(&clip);
    canvas.dc.fillRect({0, 0, 8, 3}, Brush::solid(ink));
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 8, 1}, paper, ink), (Rows{"#..#####"}));
}

TEST(Clip, TheVisibleRegionLimitsTheClipRegionToo)
{
    Canvas canvas(6, 1, paper);
    Region visible(Rect{0, 0, 4, 1});
    // The visible region and the clip are separate limits and a pixel must be in both: columns 0
    // to 3 are visible and column 1 is excluded, which leaves 0, 2 and 3.
    canvas.dc.setVisibleRegion(&visible);
    canvas.dc.excludeClip({1, 0, 1, 1});
    canvas.dc.fillRect({0, 0, 6, 1}, Brush::solid(ink));
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 6, 1}, paper, ink), (Rows{"#.##.."}));
}

TEST(Clip, BlitsAreClippedAtTheTarget)
{
    Numbered source(6, 1);
    Canvas target(6, 1, paper);
    target.dc.excludeClip({2, 0, 2, 1});
    target.dc.blit(0, 0, 6, 1, source.dc, 0, 0);
    EXPECT_EQ(target.surface.pixel(1, 0), rgb(1, 0, 7));
    EXPECT_EQ(target.surface.pixel(2, 0), paper);
    EXPECT_EQ(target.surface.pixel(3, 0), paper);
    // Column 4 still gets source column 4: clipping skips target pixels and does not shift the
    // rest of the copy.
    EXPECT_EQ(target.surface.pixel(4, 0), rgb(4, 0, 7));
}

TEST(Rectangle, ThePenOutlinesTheOuterPixelsAndTheBrushFillsTheInside)
{
    Canvas canvas(7, 6, paper);
    canvas.dc.selectPen(Pen::solid(ink));
    canvas.dc.selectBrush(Brush::solid(rgb(0, 255, 0)));
    // The right and bottom corners are exclusive, so the outline runs over columns 1 to 5 and rows
    // 1 to 4.
    canvas.dc.rectangle(1, 1, 6, 5);
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 7, 6}, paper, ink),
              (Rows{".......", ".#####.", ".#???#.", ".#???#.", ".#####.", "......."}));
    EXPECT_EQ(canvas.surface.pixel(3, 2), rgb(0, 255, 0));
}

TEST(Rectangle, TheNullBrushLeavesTheInsideAndTheNullPenFillsOnePixelShort)
{
    Canvas outline(5, 4, paper);
    outline.dc.selectBrush(platform::stock::nullBrush);
    outline.dc.rectangle(4, 3, 0, 0); // corners in either order
    EXPECT_EQ(pixelText(outline.surface, {0, 0, 5, 4}, paper, ink), (Rows{"####.", "#..#.", "####.", "....."}));

    Canvas filled(5, 4, paper);
    filled.dc.selectPen(platform::stock::nullPen);
    filled.dc.selectBrush(Brush::solid(ink));
    // Without a pen, the column and row where the right and bottom outline would be stay empty:
    // corners (0, 0) and (4, 3) fill 3 x 2 pixels, not 4 x 3.
    filled.dc.rectangle(0, 0, 4, 3);
    EXPECT_EQ(pixelText(filled.surface, {0, 0, 5, 4}, paper, ink), (Rows{"###..", "###..", ".....", "....."}));
}

struct LineCase {
    Point from;
    Point to;
    Rows expected;
};
class Line : public ::testing::TestWithParam<LineCase> {};

TEST_P(Line, GoesFromTheFirstPointUpToButNotIncludingTheLast)
{
    const LineCase& c = GetParam();
    Canvas canvas(6, 4, paper);
    const Point points[] = {c.from, c.to};
    canvas.dc.polyline(points, 2);
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 6, 4}, paper, ink), c.expected);
}

// The minor coordinate is rounded to the nearest pixel. From (0, 0) to (5, 2) the heights are 0,
// 0.4, 0.8, 1.2 and 1.6, giving rows 0, 0, 1, 1, 2. The steep line advances by rows instead, and a
// line whose ends are equal draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, Line,
    ::testing::Values(LineCase{{0, 0}, {5, 0}, {"#####.", "......", "......", "......"}},
                      LineCase{{5, 1}, {0, 1}, {"......", ".#####", "......", "......"}},
                      LineCase{{2, 0}, {2, 4}, {"..#...", "..#...", "..#...", "..#..."}},
                      LineCase{{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
                      LineCase{{0, 0}, {5, 2}, {"##....", "..##..", "....#.", "......"}},
                      LineCase{{1, 3}, {2, 0}, {"......", "..#...", ".#....", ".#...."}},
                      LineCase{{3, 2}, {3, 2}, {"......", "......", "......", "......"}}));

TEST(Line, APolylineDrawsEachSegmentAndLeavesOutOnlyItsLastPoint)
{
    Canvas canvas(5, 4, paper);
    // The inner corners are drawn because each is the first point of the next segment; the end at
    // (3, 3) starts none and stays paper.
    const Point bracket[] = {{3, 0}, {0, 0}, {0, 3}, {3, 3}};
    canvas.dc.selectPen(Pen::solid(ink));
    canvas.dc.polyline(bracket, 4);
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 5, 4}, paper, ink), (Rows{"####.", "#....", "#....", "###.."}));
}

// What it costs (no more than the surface is wide) is measured by bench/clipped_drawing_bench.
TEST(Line, AHugeLineDrawsItsVisiblePart)
{
    Canvas canvas(8, 2, paper);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit integer holds, so the slope
    // needs wider arithmetic. At x = 0 the height is exactly 0.5 and goes to row 0; from x = 1 on
    // it is just above that and goes to row 1.
    const Point points[] = {{-2000000000, 0}, {2000000000, 1}};
    canvas.dc.polyline(points, 2);
    // Half-way along, the line is half a pixel down: the tie goes to the start's row.
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 8, 2}, paper, ink), (Rows{"#.......", ".#######"}));
}

TEST(Line, TheNullPenDrawsNothing)
{
    Canvas canvas(4, 1, paper);
    canvas.dc.selectPen(platform::stock::nullPen);
    const Point points[] = {{0, 0}, {4, 0}};
    canvas.dc.polyline(points, 2);
    EXPECT_EQ(inkBounds(canvas.surface, paper), Rect{});
}

TEST(Polygon, TheBrushFillsTheInsideAndThePenDrawsTheClosedOutline)
{
    Canvas canvas(9, 6, paper);
    canvas.dc.selectPen(Pen::solid(ink));
    canvas.dc.selectBrush(Brush::solid(rgb(0, 0, 255)));
    // The first point is not repeated at the end: the polygon closes itself, and that closing edge
    // is the full bottom row.
    const Point triangle[] = {{0, 5}, {4, 1}, {8, 5}};
    canvas.dc.polygon(triangle, 3);
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 9, 6}, paper, ink),
              (Rows{".........", "....#....", "...#?#...", "..#???#..", ".#?????#.", "#########"}));
    EXPECT_EQ(canvas.surface.pixel(4, 3), rgb(0, 0, 255));
}

TEST(Polygon, OverlappingPartsAlternateBetweenInsideAndOutside)
{
    Canvas canvas(60, 60, paper);
    canvas.dc.selectPen(platform::stock::nullPen);
    canvas.dc.selectBrush(Brush::solid(ink));
    // Going right from (30, 10) crosses one edge, so the point is inside. From (30, 32) it crosses
    // two, near x = 40 and at x = 44, so the centre is outside.
    const Point star[] = {{30, 0}, {48, 56}, {0, 20}, {60, 20}, {12, 56}};
    canvas.dc.polygon(star, 5);
    EXPECT_EQ(canvas.surface.pixel(30, 10), ink) << "a point of the star";
    EXPECT_EQ(canvas.surface.pixel(30, 32), paper) << "the centre is outside";
}

TEST(Touched, EachDrawingAddsItsAreaUntilTaken)
{
    Canvas canvas(20, 20, paper);
    canvas.dc.fillRect({2, 3, 4, 5}, Brush::solid(ink));
    const Point points[] = {{10, 1}, {15, 1}};
    canvas.dc.polyline(points, 2);
    // The fill covers x 2 to 5 and y 3 to 7, the line x 10 to 14 at y = 1. Their common bounds are
    // x 2 to 14 and y 1 to 7, so 13 x 7. Taking the area also resets it.
    EXPECT_EQ(canvas.dc.takeTouched(), (Rect{2, 1, 13, 7}));
    EXPECT_EQ(canvas.dc.takeTouched(), Rect{});
    // This leaves a clip region that is empty, which is not the same as having none: nothing can
    // be drawn, so the fill must not report its rectangle.
    canvas.dc.excludeClip({0, 0, 20, 20});
    canvas.dc.fillRect({0, 0, 20, 20}, Brush::solid(ink));
    EXPECT_EQ(canvas.dc.takeTouched(), Rect{}) << "nothing drawn, nothing touched";
}

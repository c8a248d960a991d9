/*
 * Draws text, arrows, outlines and lines on small in-memory canvases and checks the pixels that
 * result. Text is compared with the same text drawn directly by the device context, or by the
 * bounds of its ink, while the small shapes are compared row by row with pictures made of
 * characters. Each canvas starts filled with the paper colour, so whatever differs from it counts
 * as ink. Several tests also check the pen and brush afterwards, because the painters differ in
 * what they leave selected.
 */
#include "gui/arrow_painter.h"
#include "gui/line_pen.h"
#include "gui/outline_painter.h"
#include "gui/text_painter.h"
#include "tests/platform/pixel_text.h"

#include <gtest/gtest.h>

using platform::Colour;
using platform::Rect;
using platform::rgb;
using Align = platform::DeviceContext::Align;
using Rows = std::vector<std::string>;

namespace {
constexpr Colour paper = rgb(230, 230, 230);
constexpr Colour black = rgb(0, 0, 0);
} // namespace

// Pairs a painter mode with the device context's alignment that must give the same picture.
struct AlignmentCase {
    const char* text;
    TextAlign mode;
    Align drawnAs;
};
class TextAlignment : public ::testing::TestWithParam<AlignmentCase> {};

// The same text is drawn twice in the same font and box, once by the painter and once by the
// context, and the surfaces must match in every pixel. No glyph shapes need to be known for that.
TEST_P(TextAlignment, ModesPlaceTheTextAsTheContextWouldAlignIt)
{
    const AlignmentCase& c = GetParam();
    const Rect box{10, 4, 80, 14};
    // Declared before both canvases, so it is destroyed after the contexts that have it selected.
    platform::Font font;
    ASSERT_TRUE(font.create("Arial", -11, 400));
    Canvas painted(100, 24, paper);
    painted.dc.selectFont(font);
    TextPainter painter;
    painter.text = c.text;
    painter.alignment = c.mode;
    EXPECT_TRUE(painter.drawAt(painted.dc, box.x, box.y, box.w, box.h));
    Canvas direct(100, 24, paper);
    direct.dc.selectFont(font);
    direct.dc.drawText(c.text, box, c.drawnAs);
    EXPECT_TRUE(samePixels(painted.surface, direct.surface));
    // Two blank canvases would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(inkBounds(painted.surface, paper).empty());
}

// Automatic centres a text that fits and aligns a longer one to the right. The last case shows
// that Centred doesn't make that switch, even for the long path.
INSTANTIATE_TEST_SUITE_P(
    Modes, TextAlignment,
    ::testing::Values(AlignmentCase{"Short", TextAlign::Automatic, Align::Centre},
                      AlignmentCase{"/My Documents/Velotune/a long song name.vlu", TextAlign::Automatic, Align::Right},
                      AlignmentCase{"Short", TextAlign::Right, Align::Right},
                      AlignmentCase{"Short", TextAlign::Left, Align::Left},
                      AlignmentCase{"Short", TextAlign::Centred, Align::Centre},
                      AlignmentCase{"/My Documents/Velotune/a long song name.vlu", TextAlign::Centred, Align::Centre}));

TEST(TextPainter, ALongTextInAutomaticModeKeepsItsEndAndLosesItsStart)
{
    platform::Font font;
    ASSERT_TRUE(font.create("Arial", -11, 400));
    Canvas canvas(200, 20, paper);
    canvas.dc.selectFont(font);
    TextPainter painter;
    painter.text = "/My Documents/Velotune/zzzDemo.vlu";
    // The test only means something if the text is wider than its 60-pixel box.
    ASSERT_GT(canvas.dc.textWidth(painter.text), 60);
    painter.drawAt(canvas.dc, 50, 0, 60, 20);
    const Rect ink = inkBounds(canvas.surface, paper);
    EXPECT_EQ(ink.x, 50) << "cut at the box's left edge";
    // The box ends at 110. Two pixels are allowed for the blank space a glyph may have at its
    // right side.
    EXPECT_GE(ink.right(), 108) << "the end is at the right edge";
    EXPECT_LE(ink.right(), 110);
}

TEST(TextPainter, ANullTextDrawsNothing)
{
    Canvas canvas(20, 20, paper);
    TextPainter painter;
    EXPECT_FALSE(painter.drawAt(canvas.dc, 0, 0, 20, 20));
    EXPECT_FALSE(painter.drawAtPoint(canvas.dc, 0, 0));
    EXPECT_EQ(inkBounds(canvas.surface, paper), Rect{});
}

// The arrow reaches one pixel past its box size: a 4 x 2 box at (1, 0) inks columns 1 to 5 and
// rows 0 to 2. The red pen chosen before is replaced and not put back, so a caller must select its
// own pen again.
TEST(ArrowPainter, FillsATriangleWithItsBlackPenAndBrushAndLeavesThemSelected)
{
    Canvas canvas(7, 4, paper);
    canvas.dc.selectPen(platform::Pen::solid(rgb(255, 0, 0)));
    ArrowPainter arrow;
    arrow.direction = ArrowPainter::Down;
    EXPECT_TRUE(arrow.drawAt(canvas.dc, 1, 0, 4, 2));
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 7, 4}, paper, black), (Rows{".#####.", "..###..", "...#...", "......."}));
    EXPECT_EQ(canvas.dc.pen(), platform::Pen::solid(black));
    EXPECT_EQ(canvas.dc.brush(), platform::Brush::solid(black));
}

TEST(ArrowPainter, EachDirectionPointsItsWayWithinTheBox)
{
    struct Case {
        std::int32_t direction;
        platform::Point tip;
    };
    // A box at (10, 10) of 8 x 6: halves 4 and 3.
    const Case cases[] = {{ArrowPainter::Up, {14, 10}},
                          {ArrowPainter::Down, {14, 16}},
                          {ArrowPainter::Left, {10, 13}},
                          {ArrowPainter::Right, {18, 13}}};
    for (const Case& c : cases) {
        Canvas canvas(30, 30, paper);
        ArrowPainter arrow;
        arrow.direction = c.direction;
        arrow.drawAt(canvas.dc, 10, 10, 8, 6);
        EXPECT_EQ(canvas.surface.pixel(c.tip.x, c.tip.y), black) << c.direction;
        EXPECT_EQ(inkBounds(canvas.surface, paper), (Rect{10, 10, 9, 7})) << c.direction;
    }
    Canvas canvas(30, 30, paper);
    ArrowPainter arrow;
    // A value outside the four directions draws nothing, yet drawAt() still returns true.
    arrow.direction = 4;
    EXPECT_TRUE(arrow.drawAt(canvas.dc, 10, 10, 8, 6));
    EXPECT_EQ(inkBounds(canvas.surface, paper), Rect{}) << "no such direction";
}

TEST(OutlinePainter, DrawsTheBoxEdgeInItsColourAndRestoresPenAndBrush)
{
    Canvas canvas(8, 6, paper);
    const platform::Pen pen = platform::Pen::solid(rgb(1, 2, 3));
    const platform::Brush brush = platform::Brush::solid(rgb(4, 5, 6));
    canvas.dc.selectPen(pen);
    canvas.dc.selectBrush(brush);
    OutlinePainter outline;
    // Red is the low byte of a colour, so 0x0000FF is compared with rgb(255, 0, 0) below.
    outline.colour = 0x0000FF;
    EXPECT_TRUE(outline.drawAt(canvas.dc, 1, 1, 5, 4));
    // Unlike the arrow, the outline stays within its 5 x 4 box, and the inside keeps the paper
    // colour.
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 8, 6}, paper, rgb(255, 0, 0)),
              (Rows{"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
    EXPECT_EQ(canvas.dc.pen(), pen);
    EXPECT_EQ(canvas.dc.brush(), brush);
}

TEST(LinePen, DrawsFromTheCurrentPointAndMovesIt)
{
    Canvas canvas(6, 5, paper);
    const platform::Pen pen = platform::Pen::solid(rgb(9, 9, 9));
    canvas.dc.selectPen(pen);
    LinePen line;
    line.colour = 0x88FFFF;
    line.moveTo(4, 0);
    EXPECT_EQ(inkBounds(canvas.surface, paper), Rect{}) << "moving draws nothing";
    EXPECT_TRUE(line.lineTo(canvas.dc, 1, 0));
    EXPECT_TRUE(line.lineTo(canvas.dc, 1, 4));
    // A line leaves out its end point, and the next line paints it as its start. Nothing follows
    // this one, so (4, 4) stays blank and the bottom row has three pixels where the top one has
    // four.
    EXPECT_TRUE(line.lineTo(canvas.dc, 4, 4));
    EXPECT_EQ((line.currentPoint()), (platform::Point{4, 4}));
    EXPECT_EQ(pixelText(canvas.surface, {0, 0, 6, 5}, paper, 0x88FFFF),
              (Rows{".####.", ".#....", ".#....", ".#....", ".###.."}));
    EXPECT_EQ(canvas.dc.pen(), pen);
    // Here the last two numbers are a distance, not a point: from (0, 2) down by 3 paints rows 2
    // to 4 and leaves the current point at (0, 5).
    EXPECT_TRUE(line.drawAt(canvas.dc, 0, 2, 0, 3));
    EXPECT_EQ(canvas.surface.pixel(0, 2), 0x88FFFF);
    EXPECT_EQ(canvas.surface.pixel(0, 4), 0x88FFFF);
    EXPECT_EQ(line.currentPoint(), (platform::Point{0, 5}));
}

TEST(Painters, HaveNoImageToCopy)
{
    Canvas canvas(5, 5, paper);
    ArrowPainter arrow;
    EXPECT_FALSE(arrow.blit(canvas.dc, 0, 0, 1, 1, 0, 0)) << "painters have no image";
    EXPECT_EQ(inkBounds(canvas.surface, paper), Rect{});
}

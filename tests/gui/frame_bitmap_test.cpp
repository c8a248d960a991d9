/*
 * Checks how a small image is drawn as a frame of any size: corners copied once, sides and centre
 * filled with repeated tiles, the last tile cut to fit. Each test writes an image whose colours
 * encode their own coordinates, loads it, sets the border and draws into a canvas. The result is
 * judged either from the pixels, which tell which image pixel landed where, or from the list of
 * copies kept by a frame that overrides blit. The border is set after loading because the image's
 * size limits it.
 */
#include "gui/frame_bitmap.h"
#include "tests/gui/bmp_bytes.h"
#include "tests/platform/pixel_text.h"
#include "tests/support/headless_test.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

using platform::Colour;
using platform::Rect;
using platform::rgb;

namespace {

// Every pixel of the image tells where it came from: red = x, green = y.
Colour origin(std::int32_t x, std::int32_t y) { return rgb(x, y, 77); }

// A frame that records its copies instead of making them.
class RecordingFrame : public FrameBitmap {
public:
    // One size serves both source and destination, since the copies are never scaled.
    struct Copy {
        Rect from;
        platform::Point to;
        friend bool operator==(const Copy&, const Copy&) = default;
    };
    std::vector<Copy> copies;

    // Nothing reaches the canvas here, so a test using this frame has only the copies to look at.
    // Returning true reports each copy as done.
    bool blit(platform::DeviceContext&, std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h,
              std::int32_t dstX, std::int32_t dstY) override
    {
        copies.push_back({{srcX, srcY, w, h}, {dstX, dstY}});
        return true;
    }
};

class FrameBitmapTest : public HeadlessTest {
protected:
    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
    }
    // A failed ASSERT leaves only this function, not the test that called it. The process id and
    // the running count keep file names apart between parallel runs and between several loads in
    // one test.
    template <class Frame> void load(Frame& frame, std::int32_t w, std::int32_t h)
    {
        const std::string path = testing::TempDir() + "frame-" + std::to_string(getpid()) + "-" +
                                 std::to_string(written.size()) + ".bmp";
        ASSERT_TRUE(writeBytes(path, bmpBytes({w, h, 24, false, origin})));
        // Noted before the frame loads it, so that TearDown removes the file even when loading
        // fails.
        written.push_back(path);
        ASSERT_TRUE(frame.load(path.c_str()));
    }
    std::vector<std::string> written;
};

} // namespace

TEST_F(FrameBitmapTest, TheBorderIsHalfTheSmallerSideWhenItWouldNotFit)
{
    struct Case {
        std::int32_t w, h, asked, border;
    };
    // Two borders must fit into the smaller side. For 5 x 9 and 3 asked, 2 * 3 = 6 exceeds 5, so
    // the border becomes 5 / 2 = 2; for 2 x 2 a border of 1 just fits.
    const Case cases[] = {{4, 10, 3, 2}, {4, 10, 1, 1}, {2, 2, 1, 1}, {2, 2, 2, 1}, {10, 10, 0, 0}, {5, 9, 3, 2}};
    for (const Case& c : cases) {
        FrameBitmap frame;
        load(frame, c.w, c.h);
        frame.setBorder(c.asked);
        EXPECT_EQ(frame.border(), c.border) << c.w << "x" << c.h << " asked " << c.asked;
    }
    // Without an image the sides are 0, and so is the largest border.
    FrameBitmap empty;
    empty.setBorder(1);
    EXPECT_EQ(empty.border(), 0);
}

TEST_F(FrameBitmapTest, LoadingKeepsTheBorderItHasWhereTheImageAllows)
{
    FrameBitmap frame;
    // A new frame has a border of 2 although it holds no image yet; the limit is applied by load
    // and setBorder. The 3 x 8 image below then cuts it to 3 / 2 = 1.
    EXPECT_EQ(frame.border(), 2);
    load(frame, 10, 10);
    EXPECT_EQ(frame.border(), 2);
    load(frame, 3, 8);
    EXPECT_EQ(frame.border(), 1);
}

TEST_F(FrameBitmapTest, TenPixelImageWithBorderOneTilesAHundredPixelBox)
{
    RecordingFrame frame;
    load(frame, 10, 10);
    frame.setBorder(1);
    Canvas canvas(200, 50, rgb(0, 0, 0));
    frame.copies.clear();
    ASSERT_TRUE(frame.drawAt(canvas.dc, 20, 5, 100, 12));

    using Copy = RecordingFrame::Copy;
    std::vector<Copy> top;
    // Starting at image column 1 picks out the top side, as the corners start at columns 0 and 9.
    // Between the corners lie 98 pixels: 12 tiles of 8 and a part of 2, which starts at 21 + 96 =
    // 117.
    for (const Copy& c : frame.copies)
        if (c.to.y == 5 && c.from.y == 0 && c.from.x == 1)
            top.push_back(c);
    ASSERT_EQ(top.size(), 13u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(top[static_cast<std::size_t>(i)], (Copy{{1, 0, 8, 1}, {21 + 8 * i, 5}})) << "tile " << i;
    EXPECT_EQ(top[12], (Copy{{1, 0, 2, 1}, {117, 5}})) << "the last part ends where the corner begins";

    // The corners must be the first four copies, in this order. The far ones sit at 20 + 100 - 1 =
    // 119 and 5 + 12 - 1 = 16.
    const std::vector<Copy> corners(frame.copies.begin(), frame.copies.begin() + 4);
    EXPECT_EQ(corners, (std::vector<Copy>{{{0, 0, 1, 1}, {20, 5}},
                                          {{9, 0, 1, 1}, {119, 5}},
                                          {{0, 9, 1, 1}, {20, 16}},
                                          {{9, 9, 1, 1}, {119, 16}}}));
    // The sides: one whole 8-pixel tile and a 2-pixel part; the centre 13 columns of 2 rows.
    int leftSide = 0;
    int centre = 0;
    for (const Copy& c : frame.copies) {
        // The height is compared with itself, so that the whole tile of 8 and the part of 2 both
        // count.
        leftSide += c.to.x == 20 && c.from == Rect{0, 1, 1, c.from.h};
        centre += c.from.x == 1 && c.from.y == 1;
    }
    EXPECT_EQ(leftSide, 2);
    EXPECT_EQ(centre, 13 * 2);
}

TEST_F(FrameBitmapTest, TheFrameIsMadeOfOneToOneCopiesOfItsParts)
{
    FrameBitmap frame;
    load(frame, 10, 10);
    frame.setBorder(1);
    Canvas canvas(120, 30, rgb(0, 0, 0));
    ASSERT_TRUE(frame.drawAt(canvas.dc, 0, 0, 100, 20));
    const platform::Surface& s = canvas.surface;
    EXPECT_EQ(s.pixel(0, 0), origin(0, 0));
    EXPECT_EQ(s.pixel(99, 0), origin(9, 0));
    EXPECT_EQ(s.pixel(0, 19), origin(0, 9));
    EXPECT_EQ(s.pixel(99, 19), origin(9, 9));
    EXPECT_EQ(s.pixel(1, 0), origin(1, 0));
    EXPECT_EQ(s.pixel(8, 0), origin(8, 0));
    EXPECT_EQ(s.pixel(9, 0), origin(1, 0)) << "the second tile starts over";
    // The tiles start at column 1, so column 98 is (98 - 1) % 8 = 1 into its tile, which is image
    // column 2.
    EXPECT_EQ(s.pixel(98, 0), origin(2, 0)) << "the last part is the tile's start";
    EXPECT_EQ(s.pixel(97, 19), origin(1, 9));
    EXPECT_EQ(s.pixel(0, 16), origin(0, 8));
    EXPECT_EQ(s.pixel(0, 17), origin(0, 1)) << "the left side's last part";
    EXPECT_EQ(s.pixel(0, 18), origin(0, 2));
    EXPECT_EQ(s.pixel(9, 9), origin(1, 1)) << "the centre starts over every 8 pixels";
    EXPECT_EQ(s.pixel(98, 18), origin(2, 2));
    // Every image pixel has 77 in blue, so even the one from (0, 0) differs from the black canvas
    // and counts as ink.
    EXPECT_EQ(inkBounds(s, rgb(0, 0, 0)), (Rect{0, 0, 100, 20}));
}

TEST_F(FrameBitmapTest, BorderZeroTilesTheWholeImage)
{
    FrameBitmap back;
    load(back, 7, 5);
    back.setBorder(0);
    Canvas canvas(30, 12, rgb(0, 0, 0));
    ASSERT_TRUE(back.drawAt(canvas.dc, 1, 1, 20, 9));
    for (int y = 1; y < 10; ++y)
        for (int x = 1; x < 21; ++x)
            ASSERT_EQ(canvas.surface.pixel(x, y), origin((x - 1) % 7, (y - 1) % 5)) << x << "," << y;
    // The box ends inside both a tile across (20 = 2 * 7 + 6) and one down (9 = 5 + 4); the cut
    // tiles must not spill past it.
    EXPECT_EQ(inkBounds(canvas.surface, rgb(0, 0, 0)), (Rect{1, 1, 20, 9}));
}

TEST_F(FrameBitmapTest, AnImageWithoutACentreDrawsNothing)
{
    Canvas canvas(40, 40, rgb(0, 0, 0));
    FrameBitmap empty;
    EXPECT_FALSE(empty.drawAt(canvas.dc, 0, 0, 20, 20));
    FrameBitmap narrow; // 2 x 10 with border 1: no centre across, 8 pixels down
    load(narrow, 2, 10);
    // A border of 1 is allowed on a width of 2, but leaves 2 - 2 * 1 = 0 columns for the centre.
    // Then not even the corners are drawn.
    narrow.setBorder(1);
    EXPECT_FALSE(narrow.drawAt(canvas.dc, 0, 0, 20, 20));
    EXPECT_EQ(inkBounds(canvas.surface, rgb(0, 0, 0)), Rect{});
}

TEST_F(FrameBitmapTest, ABoxSmallerThanTheBordersGetsOverlappingCorners)
{
    FrameBitmap frame;
    load(frame, 10, 10);
    frame.setBorder(2);
    Canvas canvas(10, 10, rgb(0, 0, 0));
    ASSERT_TRUE(frame.drawAt(canvas.dc, 3, 3, 3, 3));
    EXPECT_EQ(canvas.surface.pixel(3, 3), origin(0, 0));
    // The right and bottom corners start at 3 + 3 - 2 = 4, so all four cover this pixel. The
    // bottom right one comes last, and its first pixel is (8, 8) in the image.
    EXPECT_EQ(canvas.surface.pixel(4, 4), origin(8, 8)) << "the last corner drawn wins";
    EXPECT_EQ(canvas.surface.pixel(5, 3), origin(9, 0));
    EXPECT_EQ(inkBounds(canvas.surface, rgb(0, 0, 0)), (Rect{3, 3, 3, 3}));
}

// What it costs (no more than the screen) is measured by bench/clipped_drawing_bench.
TEST_F(FrameBitmapTest, AHugeBoxDrawsItsVisiblePart)
{
    FrameBitmap frame;
    load(frame, 4, 4);
    frame.setBorder(1);
    Canvas canvas(50, 20, rgb(0, 0, 0));
    // The far edge is at -1000000000 + 2000000000 = 1000000000, so the numbers still fit in 32
    // bits. The canvas lies wholly in the centre, whose tiles are 2 x 2: pixel 0 is 999999999 into
    // it, an odd distance, so it shows image pixel (2, 2).
    ASSERT_TRUE(frame.drawAt(canvas.dc, -1000000000, -1000000000, 2000000000, 2000000000));
    EXPECT_EQ(canvas.surface.pixel(0, 0), origin(1 + (1000000000 - 1) % 2, 1 + (1000000000 - 1) % 2));
    EXPECT_EQ(inkBounds(canvas.surface, rgb(0, 0, 0)), (Rect{0, 0, 50, 20}));
}

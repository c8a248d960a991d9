/*
 * Loads BMP files built in memory and checks the decoded pixels, the fatal end of a bad file, and
 * drawing from and into bitmaps. bmpBytes makes a well-formed image, putLe alters single header
 * fields to vary or spoil it, and the fixture saves the bytes to a temporary file, since load
 * takes a path. The images are painted by one function of x and y, so a shifted or flipped picture
 * shows up as a wrong pixel.
 */
#include "gui/bitmap.h"
#include "tests/gui/bmp_bytes.h"
#include "tests/platform/pixel_text.h"
#include "tests/support/headless_test.h"

#include <cstdio>
#include <unistd.h>

using platform::Colour;
using platform::rgb;

namespace {

// Each channel follows its own rule, so swapped channels are noticed too: pixel (1, 2) is (10, 40,
// 103). The values fit a byte for x up to 25 and y up to 12.
Colour numbered(std::int32_t x, std::int32_t y) { return rgb(10 * x, 20 * y, 100 + x + y); }

class BitmapTest : public HeadlessTest {
protected:
    // Saves the bytes under a name that carries the process id and notes the path, so that
    // TearDown can delete the file.
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = testing::TempDir() + "bitmap-" + std::to_string(getpid()) + "-" + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a string.
        EXPECT_TRUE(writeBytes(path, bytes));
        written.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
    }

    // The ASSERTs stop at the first wrong pixel, but they leave only this function: the calling
    // test goes on.
    void expectNumbered(const Bitmap& bitmap, int w, int h)
    {
        ASSERT_EQ(bitmap.width(), w);
        ASSERT_EQ(bitmap.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(bitmap.surface().pixel(x, y), numbered(x, y)) << x << "," << y;
    }

    std::vector<std::string> written;
};

} // namespace

TEST_F(BitmapTest, RowsWhoseBytesAreNotAMultipleOfFourLoadIntact)
{
    Bitmap bitmap;
    // 5 x 3 bytes a row: each row carries one byte of padding.
    ASSERT_TRUE(bitmap.load(file("padded.bmp", bmpBytes({5, 4, 24, false, numbered})).c_str()));
    expectNumbered(bitmap, 5, 4);
}

TEST_F(BitmapTest, ThirtyTwoBitAndTopDownImagesLoadTheRightWayUp)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(file("top-down.bmp", bmpBytes({3, 5, 32, true, numbered})).c_str()));
    expectNumbered(bitmap, 3, 5);
    ASSERT_TRUE(bitmap.load(file("bottom-up.bmp", bmpBytes({7, 2, 32, false, numbered})).c_str()));
    expectNumbered(bitmap, 7, 2);
}

TEST_F(BitmapTest, ThirtyTwoBitImagesWithTheUsualColourMasksLoad)
{
    std::vector<std::uint8_t> bytes = bmpBytes({4, 3, 32, false, numbered});
    const std::uint8_t masks[12] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    // The three colour masks, 4 bytes each, stand between the 54 header bytes and the pixels.
    bytes.insert(bytes.begin() + 54, masks, masks + 12);
    // The pixels now start at 54 + 12 = 66, and the compression value 3 in the field at offset 30
    // announces the masks.
    putLe(bytes, 10, 66, 4);
    putLe(bytes, 30, 3, 4);
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(file("masks.bmp", bytes).c_str()));
    expectNumbered(bitmap, 4, 3);
}

TEST_F(BitmapTest, EveryLoadFailureIsFatalWithItsMessage)
{
    host.boxesToStderr = true;
    std::vector<std::uint8_t> palette = bmpBytes({4, 4, 24, false, numbered});
    // Offset 28 holds the bits per pixel; 8 makes it a palette image.
    putLe(palette, 28, 8, 2);
    std::vector<std::uint8_t> compressed = bmpBytes({4, 4, 24, false, numbered});
    // A compression value of 1 means run-length coding.
    putLe(compressed, 30, 1, 4);
    std::vector<std::uint8_t> truncated = bmpBytes({4, 4, 24, false, numbered});
    // Rows of 4 x 3 = 12 bytes carry no padding, so the byte cut off belongs to a pixel.
    truncated.resize(truncated.size() - 1);
    std::vector<std::uint8_t> noWidth = bmpBytes({4, 4, 24, false, numbered});
    putLe(noWidth, 18, 0, 4);
    std::vector<std::uint8_t> farOffset = bmpBytes({4, 4, 24, false, numbered});
    // The pixels would start far past the end of the file. Adding the 48 bytes of image to this
    // offset also exceeds the largest signed 32-bit number, so a bounds check done in that type
    // would overflow.
    putLe(farOffset, 10, 0x7FFFFFF0, 4);
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent/panel.bmp", "no bmp"},
        {testing::TempDir(), "no bmp"}, // a folder is not a file
        {file("empty.bmp", {}), "noread"},
        {file("text.bmp", {'P', 'K', 3, 4, 5, 6, 7, 8}), "not a bitmap file"},
        {file("short.bmp", {'B', 'M', 0, 0, 0, 0}), "not a bitmap file"},
        {file("palette.bmp", palette), "can't create bitmap"},
        {file("compressed.bmp", compressed), "can't create bitmap"},
        {file("truncated.bmp", truncated), "can't create bitmap"},
        {file("nowidth.bmp", noWidth), "can't create bitmap"},
        {file("offset.bmp", farOffset), "can't create bitmap"},
    };
    for (const Case& c : cases) {
        Bitmap bitmap;
        // EXPECT_EXIT runs load in a child process, so the loop goes on after each fatal exit.
        EXPECT_EXIT(bitmap.load(c.path.c_str()), ::testing::ExitedWithCode(255), c.message) << c.path;
    }
}

TEST_F(BitmapTest, AMissingFileIsTracedWithItsPath)
{
    host.boxesToStderr = true;
    Bitmap bitmap;
    // The (.|\n)* part lets other lines stand between the trace and the fatal message, but the
    // trace has to come first.
    EXPECT_EXIT(bitmap.load("/nonexistent/Skins/Default/panel.bmp"), ::testing::ExitedWithCode(255),
                "no bitmap file: /nonexistent/Skins/Default/panel.bmp\n(.|\n)*no bmp");
}

TEST_F(BitmapTest, DrawAtCopiesTheTopLeftPartAndDrawAtPointTheWholeImage)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(file("image.bmp", bmpBytes({6, 4, 24, false, numbered})).c_str()));
    // The pixels of the image have a blue of at least 100, so none equals this background and
    // inkBounds finds exactly the part drawn.
    Canvas canvas(20, 10, rgb(1, 1, 1));
    EXPECT_TRUE(bitmap.drawAt(canvas.dc, 2, 3, 2, 2));
    EXPECT_EQ(inkBounds(canvas.surface, rgb(1, 1, 1)), (platform::Rect{2, 3, 2, 2}));
    // The image's corner is at (2, 3), so canvas (3, 4) shows image pixel (1, 1).
    EXPECT_EQ(canvas.surface.pixel(3, 4), numbered(1, 1));
    EXPECT_TRUE(bitmap.drawAtPoint(canvas.dc, 10, 5));
    // 15 - 10 = 5 and 8 - 5 = 3: the last pixel of the 6 x 4 image.
    EXPECT_EQ(canvas.surface.pixel(15, 8), numbered(5, 3));
    // blit takes the source corner first, then the size, then the target corner: canvas (1, 2)
    // comes from image (4 + 1, 1 + 2) = (5, 3).
    EXPECT_TRUE(bitmap.blit(canvas.dc, 4, 1, 2, 3, 0, 0));
    EXPECT_EQ(canvas.surface.pixel(1, 2), numbered(5, 3));
}

TEST_F(BitmapTest, AnEmptyBitmapDrawsNothing)
{
    Canvas canvas(4, 4, rgb(1, 1, 1));
    Bitmap empty;
    EXPECT_FALSE(empty.drawAt(canvas.dc, 0, 0, 4, 4));
    EXPECT_FALSE(empty.drawAtPoint(canvas.dc, 0, 0));
    EXPECT_EQ(inkBounds(canvas.surface, rgb(1, 1, 1)), platform::Rect{});
}

TEST_F(BitmapTest, CreateSurfaceMakesADrawableBufferOrFailsKeepingTheOldSize)
{
    Canvas screen(30, 20, rgb(1, 1, 1));
    Bitmap buffer;
    ASSERT_TRUE(buffer.createSurface(&screen.dc, 30, 20));
    EXPECT_EQ(buffer.width(), 30);
    EXPECT_EQ(buffer.height(), 20);
    ASSERT_NE(buffer.sourceContext(), nullptr);
    buffer.sourceContext()->fillRect({5, 5, 3, 3}, platform::Brush::solid(rgb(0, 200, 0)));
    buffer.blit(screen.dc, 5, 5, 3, 3, 5, 5);
    EXPECT_EQ(screen.surface.pixel(6, 6), rgb(0, 200, 0));

    // A failed call gives up the old surface but not the old size, so width() does not tell
    // whether there is anything to draw; empty() does.
    EXPECT_FALSE(buffer.createSurface(&screen.dc, 0, 10));
    EXPECT_FALSE(buffer.createSurface(nullptr, 10, 10));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.sourceContext(), nullptr);
    EXPECT_EQ(buffer.width(), 30) << "the size stays as it was";
    EXPECT_FALSE(buffer.drawAt(screen.dc, 0, 0, 30, 20));
}

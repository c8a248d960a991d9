/*
 * Checks how fonts are found and measured, and where the drawing context puts text. The drawing
 * tests paint on a canvas of one known colour and then look at which pixels changed, mostly
 * through inkOf, which returns the bounds of the ink. Expected positions are worked out from the
 * font's own measurements or from a second drawing, so few of them are fixed pixel numbers.
 */
#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "tests/platform/pixel_text.h"

#include <gtest/gtest.h>

#include <set>

using platform::Colour;
using platform::Font;
using platform::Rect;
using platform::rgb;

namespace {
constexpr Colour paper = rgb(240, 240, 200);
constexpr Colour ink = rgb(108, 0, 0);

// A negative height asks for the size of the characters, a positive one for the height of the
// whole line.
Font arial(int height, int weight = 400)
{
    Font font;
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions
    // returning void.
    EXPECT_TRUE(font.create("Arial", height, weight));
    return font;
}

// Draws text into box on a fresh canvas and returns the bounds of the ink.
Rect inkOf(const char* text, const Rect& box, platform::DeviceContext::Align align, const Font& font)
{
    // Ink is whatever differs from paper, so the canvas must start out in exactly that colour.
    Canvas canvas(200, 40, paper);
    canvas.dc.selectFont(font);
    canvas.dc.setTextColour(ink);
    canvas.dc.drawText(text, box, align);
    return inkBounds(canvas.surface, paper);
}
} // namespace

TEST(Font, ArialIsFoundAsItsMetricTwin)
{
    EXPECT_EQ(arial(-11).familyFound(), "Liberation Sans");
    EXPECT_EQ(arial(-12, 600).familyFound(), "Liberation Sans");
}

TEST(Font, ElevenPixelArialHasTheHandheldsLineOfThirteenPixels)
{
    const Font font = arial(-11);
    // Ascent and descent add up to 10 + 3 = 13, the line height that the positive height below
    // asks for directly.
    EXPECT_EQ(font.ascent(), 10);
    EXPECT_EQ(font.descent(), 3);
    EXPECT_EQ(arial(13).lineHeight(), 13) << "a positive height asks for the line height";
}

TEST(Font, WidthsAddUpWithoutKerning)
{
    const Font font = arial(-11);
    EXPECT_GT(font.textWidth("W"), 0);
    // A and V are a classic kerning pair: with kerning, AV would come out narrower than the two
    // letters measured apart.
    EXPECT_EQ(font.textWidth("AVAV"), 2 * font.textWidth("AV"));
    EXPECT_EQ(font.textWidth("AV"), font.textWidth("A") + font.textWidth("V"));
    EXPECT_EQ(font.textWidth(""), 0);
    // The bytes FF and FE never occur in UTF-8, and the readable rest of the string counts for
    // nothing either.
    EXPECT_EQ(font.textWidth("\xff\xfe broken"), 0) << "not UTF-8";
    EXPECT_GT(arial(-12, 600).textWidth("Volume"), arial(-12).textWidth("Volume")) << "bold is wider";
}

TEST(Text, IsDrawnInTheTextColourOnlyWithoutAntiAliasing)
{
    Canvas canvas(120, 20, paper);
    canvas.dc.selectFont(arial(-11));
    canvas.dc.setTextColour(ink);
    canvas.dc.drawText("Instrument properties", {0, 0, 120, 20}, platform::DeviceContext::Align::Left);
    std::set<Colour> colours;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            colours.insert(canvas.surface.pixel(x, y));
    // Comparing the whole set catches both failures: blended edges would add a third colour, and
    // missing text would leave only paper.
    EXPECT_EQ(colours, (std::set<Colour>{paper, ink})) << "background kept, no blended pixels";
}

TEST(Text, AlignmentPlacesTheMeasuredWidthInTheBox)
{
    using A = platform::DeviceContext::Align;
    const Font font = arial(-11);
    const int width = font.textWidth("Tempo");
    const Rect box{10, 5, 100, 16};
    const Rect left = inkOf("Tempo", box, A::Left, font);
    const Rect right = inkOf("Tempo", box, A::Right, font);
    const Rect centre = inkOf("Tempo", box, A::Centre, font);
    ASSERT_FALSE(left.empty());
    // Ink need not begin exactly where the text is placed, since a letter can have blank space at
    // its side. Taking the difference of two drawings of the same word cancels that out.
    EXPECT_EQ(right.x - left.x, box.w - width);
    EXPECT_EQ(centre.x - left.x, (box.w - width) / 2);
    EXPECT_EQ(right.y, left.y);
    EXPECT_LE(right.right(), box.right());
}

TEST(Text, IsCentredVerticallyOnTheLineHeight)
{
    using A = platform::DeviceContext::Align;
    const Font font = arial(-11);
    const Rect tight = inkOf("Hg", {0, 0, 50, 13}, A::Left, font);
    const Rect taller = inkOf("Hg", {0, 0, 50, 17}, A::Left, font);
    const Rect lower = inkOf("Hg", {0, 6, 50, 13}, A::Left, font);
    // A 13 pixel box fits the line exactly, so a 17 pixel one has 4 to spare, and half of them go
    // above the text.
    EXPECT_EQ(taller.y - tight.y, 2) << "(17 - 13) / 2";
    EXPECT_EQ(lower.y - tight.y, 6);
    EXPECT_GE(tight.y, 0);
    EXPECT_LE(tight.bottom(), 13);
}

TEST(Text, IsCutOffAtTheBox)
{
    using A = platform::DeviceContext::Align;
    const Font font = arial(-11);
    const Rect box{20, 10, 30, 8};
    // The box is narrower than the text and, at 8 pixels, lower than the 13 pixel line, so the
    // text overflows it both ways.
    const Rect ink = inkOf("A rather long text that does not fit", box, A::Right, font);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.x, box.x);
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.right(), box.right());
    EXPECT_LE(ink.bottom(), box.bottom());
}

TEST(Text, WithoutAFontSelectedTheSystemFontIsUsed)
{
    Canvas canvas(60, 20, paper);
    // No font has been selected on this canvas, so the context must measure with the system font
    // by itself.
    EXPECT_EQ(canvas.dc.textWidth("Velotune"), platform::stock::systemFont().textWidth("Velotune"));
    canvas.dc.drawText("Velotune", {0, 0, 60, 20}, platform::DeviceContext::Align::Left);
    EXPECT_FALSE(inkBounds(canvas.surface, paper).empty());
}

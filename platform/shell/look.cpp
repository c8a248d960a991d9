/*
 * Draws the shell's shared parts from filled rectangles and text, and fits text to a width by
 * measuring it. Frames, buttons, caption bars and glyphs all come down to fillRect calls in whole
 * pixels, with labels going through text(), which leaves the context's font and colour as it found
 * them. Wrapping and eliding step through UTF-8 by whole characters and measure with the font they
 * are given, so that font must be the one used for drawing.
 */
#include "platform/shell/look.h"

#include "platform/utf8.h"

#include <array>
#include <cstring>

namespace platform::look {
namespace {

Font makeFont(std::int32_t weight)
{
    Font f;
    f.create("Arial", -12, weight);
    return f;
}

// Glyphs as rows of pixels, '#' drawn.
struct Pixels {
    std::int32_t w;
    std::int32_t h;
    std::array<const char*, 8> rows;
};

// Each table needs h rows of at least w characters, since glyph() indexes them by these sizes
// without a check; unused rows are "". The return after the switch covers a value outside the
// enum.
const Pixels& pixelsOf(Glyph g)
{
    static const Pixels check{7, 7, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....", ""}};
    static const Pixels down{7, 4, {"#######", ".#####.", "..###..", "...#...", "", "", "", ""}};
    static const Pixels up{7, 4, {"...#...", "..###..", ".#####.", "#######", "", "", "", ""}};
    static const Pixels right{4, 7, {"#...", "##..", "###.", "####", "###.", "##..", "#...", ""}};
    static const Pixels folder{9, 7, {"###......", "#..#####.", "#.......#", "#.......#", "#.......#", "#.......#",
                                      "#########", ""}};
    switch (g) {
    case Glyph::Check: return check;
    case Glyph::ArrowDown: return down;
    case Glyph::ArrowUp: return up;
    case Glyph::ArrowRight: return right;
    case Glyph::Folder: return folder;
    }
    return check;
}

// The length in bytes of the character at p, found from how far decodeUtf8 moves the pointer.
// Callers stop before the end of the text.
std::size_t charLength(const char* p)
{
    const char* q = p;
    decodeUtf8(q);
    return static_cast<std::size_t>(q - p);
}

} // namespace

const Font& font()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Font regular = makeFont(400);
    return regular;
}

const Font& boldFont()
{
    static const Font bold = makeFont(700);
    return bold;
}

std::int32_t lineHeight() { return font().lineHeight(); }

std::int32_t controlHeight() { return lineHeight() + 6; }

void frame(DeviceContext& dc, const Rect& rect, Colour border, Colour fill)
{
    if (rect.empty())
        return;
    dc.fillRect(rect, Brush::solid(border));
    // The border is what remains of the first fill: a 10 by 6 rectangle at (0, 0) gets an 8 by 4
    // inside at (1, 1).
    dc.fillRect({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, Brush::solid(fill));
}

void text(DeviceContext& dc, const char* text, const Rect& box, DeviceContext::Align align, Colour colour,
          const Font& font)
{
    // The previous font and colour are put back at the end, so a caller's own selection survives
    // the call.
    const Font before = dc.selectFont(font);
    const Colour beforeColour = dc.setTextColour(colour);
    dc.drawText(text, box, align);
    dc.setTextColour(beforeColour);
    dc.selectFont(before);
}

void focusFrame(DeviceContext& dc, const Rect& rect)
{
    if (rect.empty())
        return;
    const Brush dot = Brush::solid(ink);
    // Every second pixel is set, counted from the left edge: a width of 5 gives dots at 0, 2 and
    // 4. right() and bottom() lie just outside the rectangle, hence the - 1 for the far edges.
    for (std::int32_t x = rect.x; x < rect.right(); x += 2) {
        dc.fillRect({x, rect.y, 1, 1}, dot);
        dc.fillRect({x, rect.bottom() - 1, 1, 1}, dot);
    }
    for (std::int32_t y = rect.y; y < rect.bottom(); y += 2) {
        dc.fillRect({rect.x, y, 1, 1}, dot);
        dc.fillRect({rect.right() - 1, y, 1, 1}, dot);
    }
}

void pushButton(DeviceContext& dc, const Rect& rect, const char* label, bool pressed, bool isDefault, bool focused)
{
    frame(dc, rect, ink, pressed ? ink : face);
    // A second frame one pixel further in makes the default button's border two pixels thick. The
    // focus dots start three pixels in, clear of both.
    if (isDefault)
        frame(dc, {rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, ink, pressed ? ink : face);
    text(dc, label, rect, DeviceContext::Align::Centre, pressed ? paper : ink);
    if (focused)
        focusFrame(dc, {rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6});
}

void captionBar(DeviceContext& dc, const Rect& rect, const char* caption)
{
    // The last row is left for the line: a bar 22 high gets 21 grey rows and one black.
    dc.fillRect({rect.x, rect.y, rect.w, rect.h - 1}, Brush::solid(face));
    dc.fillRect({rect.x, rect.bottom() - 1, rect.w, 1}, Brush::solid(ink));
    text(dc, caption, {rect.x + 6, rect.y, rect.w - 12, rect.h - 1}, DeviceContext::Align::Left, ink, boldFont());
}

std::int32_t glyphWidth(Glyph g) { return pixelsOf(g).w; }
std::int32_t glyphHeight(Glyph g) { return pixelsOf(g).h; }

void glyph(DeviceContext& dc, Glyph g, std::int32_t x, std::int32_t y, Colour colour)
{
    const Pixels& p = pixelsOf(g);
    const Brush brush = Brush::solid(colour);
    for (std::int32_t row = 0; row < p.h; ++row) {
        const char* line = p.rows[static_cast<std::size_t>(row)];
        // Each run of '#' becomes one rectangle instead of single pixels: "##.###." takes two
        // fills, 2 and 3 pixels wide.
        for (std::int32_t col = 0; col < p.w;) {
            if (line[col] != '#') {
                ++col;
                continue;
            }
            std::int32_t end = col;
            while (end < p.w && line[end] == '#')
                ++end;
            dc.fillRect({x + col, y + row, end - col, 1}, brush);
            col = end;
        }
    }
}

// Handles one line-feed-separated part at a time, cutting lines from its front until the rest
// fits. There is at least one line in the result: null or empty text gives a single empty line,
// and a final line feed adds one.
std::vector<std::string> wrapText(const Font& font, const char* text, std::int32_t width)
{
    std::vector<std::string> lines;
    const char* p = text ? text : "";
    for (;;) {
        const char* end = std::strchr(p, '\n');
        std::string rest(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        while (font.textWidth(rest.c_str()) > width) {
            // The longest start that fits, in whole characters; at least one character.
            std::size_t fit = 0;
            std::size_t blank = std::string::npos;
            // The blank is noted before the width test, so one that itself falls past the edge
            // still counts. At 10 pixels a character and a width of 50, "hello world" stops at the
            // blank at 5 and gives "hello" and "world".
            for (std::size_t at = 0; at < rest.size();) {
                // A blank may hang past the width: the line breaks there.
                if (rest[at] == ' ')
                    blank = at;
                const std::size_t next = at + charLength(rest.c_str() + at);
                // The first character is taken even when it is too wide; otherwise nothing would
                // be cut and the outer loop would not end.
                if (fit != 0 && font.textWidth(rest.substr(0, next).c_str()) > width)
                    break;
                fit = next;
                at = next;
            }
            std::size_t cut = fit;
            std::size_t resume = fit;
            // The blank at the break is dropped. A blank at 0 is not used, as it would give an
            // empty line; the cut then falls between characters.
            if (blank != std::string::npos && blank > 0) {
                cut = blank;
                resume = blank + 1;
            }
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, resume);
        }
        lines.push_back(rest);
        if (!end)
            break;
        p = end + 1;
    }
    return lines;
}

std::string elideStart(const Font& font, const std::string& text, std::int32_t width)
{
    if (font.textWidth(text.c_str()) <= width)
        return text;
    // Drops one character at a time from the front until "..." and the rest fit. At 10 pixels a
    // character and a width of 60, "abcdefgh" becomes "...fgh". When not even the dots fit, they
    // are returned all the same.
    for (std::size_t at = 0; at < text.size();) {
        at += charLength(text.c_str() + at);
        std::string shown = "..." + text.substr(at);
        if (font.textWidth(shown.c_str()) <= width)
            return shown;
    }
    return "...";
}

} // namespace platform::look

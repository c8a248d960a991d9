// The two-face buttons (off at the left, on at the right), the volume bar and the view
// selector's segments.
#include "tools/skin/palette.h"
#include "tools/skin/pixel_art.h"
#include "tools/skin/skin_images.h"

#include <algorithm>

namespace {

constexpr std::int32_t bar = skin_size::bar;

// A raised face (off) or an amber, pressed-in face (on), bar x bar, at x.
void buttonFace(Canvas& c, std::int32_t x, bool on)
{
    const platform::Rect face{x, 0, bar, bar};
    if (on) {
        c.fill(face, mix(palette::amber, palette::white, 0.45));
        c.bevel(face, palette::amberDark, palette::amberLight, palette::amber);
    } else {
        c.fill(face, palette::face);
        c.bevel(face, palette::faceLight, palette::faceShadow, palette::faceCorner);
    }
}

// The icon's colour on each face; pressed in, it sits one pixel lower and to the right.
platform::Colour iconColour(bool on) { return on ? palette::ink : palette::slate; }
std::int32_t iconShift(bool on) { return on ? 1 : 0; }

void drawTwoFaces(Canvas& c, void (*icon)(Canvas&, std::int32_t x, std::int32_t y, bool on))
{
    for (bool on : {false, true}) {
        const std::int32_t x = on ? bar : 0;
        buttonFace(c, x, on);
        icon(c, x + 3 + iconShift(on), 3 + iconShift(on), on);
    }
}

// A play triangle, 11 rows tall, as wide as an equilateral one.
void playIcon(Canvas& c, std::int32_t x, std::int32_t y, bool on)
{
    const std::int32_t widths[11] = {1, 3, 4, 6, 8, 10, 8, 6, 4, 3, 1};
    for (std::int32_t row = 0; row < 11; ++row)
        c.fill({x + 1, y + row, widths[row], 1}, on ? palette::ink : palette::slate);
}

void pencilIcon(Canvas& c, std::int32_t x, std::int32_t y, bool on)
{
    drawArt(c, x, y,
            {
                ".........##.",
                "........#pp#",
                ".......#--#.",
                "......#aa#..",
                ".....#aa#...",
                "....#aa#....",
                "...#aa#.....",
                "..#aa#......",
                ".#oo#.......",
                ".#o#........",
                ".##.........",
            },
            {{'#', iconColour(on)},
             {'p', palette::rows[0].light},
             {'-', palette::faceShadow},
             {'a', on ? palette::amberDark : palette::amber},
             {'o', palette::amberLight}});
}

// Four arrows from the middle: the tool that moves notes.
void moveIcon(Canvas& c, std::int32_t x, std::int32_t y, bool on)
{
    drawArt(c, x, y,
            {
                ".....#.....",
                "....###....",
                "...#####...",
                ".....#.....",
                "..#..#..#..",
                ".##########",
                "###########",
                ".##########",
                "..#..#..#..",
                ".....#.....",
                "...#####...",
                "....###....",
                ".....#.....",
            },
            {{'#', iconColour(on)}});
}

// The volume wedge between x = 3 and x = w - 4, on a sunken field; lit (amber) or not.
void volumeFace(Canvas& c, std::int32_t x0, bool lit)
{
    const std::int32_t w = skin_size::volumeWidth;
    const platform::Rect face{x0, 0, w, bar};
    c.fill(face, palette::track);
    c.bevel(face, palette::sunkenShadow, palette::white, palette::faceCorner);
    const std::int32_t first = 4;
    const std::int32_t last = w - 5;
    const std::int32_t base = bar - 4;
    for (std::int32_t x = first; x <= last; ++x) {
        const std::int32_t height = 1 + (x - first) * 10 / (last - first);
        for (std::int32_t i = 0; i < height; ++i) {
            const std::int32_t y = base - i;
            platform::Colour colour = palette::faceCorner;
            if (lit)
                colour = i == height - 1 ? palette::amberLight : mix(palette::amber, palette::amberDark, double(i) / 10);
            c.set(x0 + x, y, colour);
        }
    }
}

// A breadcrumb segment: a tab with a pointed right end and its label, the current view in
// amber, a view passed on the way deeper in the button colour.
void viewSegment(Canvas& c, std::int32_t x0, const char* label, bool current)
{
    const std::int32_t w = skin_size::viewSegment;
    c.fill({x0, 0, w, bar}, palette::back);
    const platform::Colour fill = current ? palette::amber : palette::face;
    const platform::Colour light = current ? palette::amberLight : palette::faceLight;
    const platform::Colour dark = current ? palette::amberDark : palette::faceShadow;
    const std::int32_t point = 6;
    for (std::int32_t y = 0; y < bar; ++y) {
        // The right end runs out to a point over the middle two rows.
        const std::int32_t fromMiddle = std::min(y, bar - 1 - y);
        const std::int32_t end = w - 1 - point + fromMiddle * point / (bar / 2 - 1);
        const platform::Colour colour = y == 0 ? light : y == bar - 1 ? dark : fill;
        c.fill({x0, y, end - 1, 1}, colour);
        c.set(x0 + end - 1, y, y < bar / 2 ? light : dark);
    }
    c.fill({x0, 1, 1, bar - 2}, light);
    // The current view's label in bold where it fits.
    const std::int32_t labelWidth = w - point - 4;
    const bool bold = current && c.textWidth(label, 11, true) <= labelWidth;
    c.text(label, {x0 + 2, 0, labelWidth, bar}, current ? palette::ink : palette::slate, 11, bold);
}

} // namespace

void drawPlayButton(Canvas& c) { drawTwoFaces(c, playIcon); }

void drawDrawTool(Canvas& c) { drawTwoFaces(c, pencilIcon); }

void drawHandTool(Canvas& c) { drawTwoFaces(c, moveIcon); }

void drawVolume(Canvas& c)
{
    volumeFace(c, 0, true);
    volumeFace(c, skin_size::volumeWidth, false);
}

void drawViewSelector(Canvas& c)
{
    const char* labels[3] = {"Song", "Pattern", "Instrument"};
    for (std::int32_t view = 0; view < 3; ++view) {
        viewSegment(c, (2 * view) * skin_size::viewSegment, labels[view], true);
        viewSegment(c, (2 * view + 1) * skin_size::viewSegment, labels[view], false);
    }
}

// The grids' cells: twelve 12 x 12 sub-images side by side: 0 ruler, 1 ruler of the playing
// column, 2 and 3 empty cells of an even and an odd column group, then for each row colour m
// a filled cell of an even (4 + 2m) and an odd (5 + 2m) group. Pattern notes are pads;
// playlist entries are bars that join along a row, as a pattern playing on.
#include "tools/skin/palette.h"
#include "tools/skin/skin_images.h"

namespace {

constexpr std::int32_t cell = skin_size::cell;

void ruler(Canvas& c, std::int32_t x, bool playing)
{
    const platform::Colour fill = playing ? palette::amber : palette::slate;
    const platform::Colour mark = playing ? palette::amberDark : palette::faceShadow;
    c.fill({x, 0, cell, cell}, fill);
    c.fill({x, 0, cell, 1}, playing ? palette::amberLight : palette::slateLight);
    c.fill({x, cell - 1, cell, 1}, palette::ink);
    // A tick at the start of the step.
    c.fill({x, cell - 5, 1, 4}, mark);
}

void emptyCell(Canvas& c, std::int32_t x, bool odd)
{
    c.fill({x, 0, cell, cell}, odd ? palette::cellOdd : palette::cellEven);
    c.fill({x + cell - 1, 0, 1, cell}, palette::gridLine);
    c.fill({x, cell - 1, cell, 1}, palette::gridLine);
}

palette::RowColour shade(std::int32_t m, bool odd)
{
    palette::RowColour colour = palette::rows[m];
    if (odd) {
        colour.fill = mix(colour.fill, colour.dark, 0.3);
        colour.light = mix(colour.light, colour.fill, 0.3);
    }
    return colour;
}

// A pad inset one pixel, its corners rounded off.
void pad(Canvas& c, std::int32_t x, std::int32_t m, bool odd)
{
    emptyCell(c, x, odd);
    const palette::RowColour colour = shade(m, odd);
    const platform::Rect body{x + 1, 1, cell - 3, cell - 3};
    c.fill(body, colour.fill);
    c.fill({body.x, body.y, body.w, 1}, colour.light);
    c.fill({body.x, body.y, 1, body.h}, colour.light);
    c.fill({body.x, body.bottom() - 1, body.w, 1}, colour.dark);
    c.fill({body.right() - 1, body.y, 1, body.h}, colour.dark);
    const platform::Colour under = odd ? palette::cellOdd : palette::cellEven;
    for (const auto& [cx, cy] : {std::pair{body.x, body.y}, std::pair{body.right() - 1, body.y},
                                 std::pair{body.x, body.bottom() - 1}, std::pair{body.right() - 1, body.bottom() - 1}})
        c.set(cx, cy, under);
}

// A bar across the whole cell, so that neighbours in a row join into one.
void bar(Canvas& c, std::int32_t x, std::int32_t m, bool odd)
{
    emptyCell(c, x, odd);
    const palette::RowColour colour = shade(m, odd);
    c.fill({x, 2, cell, cell - 5}, colour.fill);
    c.fill({x, 2, cell, 1}, colour.light);
    c.fill({x, cell - 4, cell, 1}, colour.dark);
    // The step's start, a notch in the bar's top edge.
    c.set(x, 2, colour.dark);
}

void drawCells(Canvas& c, void (*filled)(Canvas&, std::int32_t, std::int32_t, bool))
{
    ruler(c, 0, false);
    ruler(c, cell, true);
    emptyCell(c, 2 * cell, false);
    emptyCell(c, 3 * cell, true);
    for (std::int32_t m = 0; m < 4; ++m) {
        filled(c, (4 + 2 * m) * cell, m, false);
        filled(c, (5 + 2 * m) * cell, m, true);
    }
}

} // namespace

void drawPatternCells(Canvas& c) { drawCells(c, pad); }

void drawPlaylistCells(Canvas& c) { drawCells(c, bar); }

// Drawing a grid editor: the ruler, the rows, the cursor, the background around them, and
// scrolling by moving pixels.
#include "gui/editors/grid_editor.h"

#include "gui/bitmap.h"
#include "gui/line_pen.h"
#include "gui/window_element.h"
#include "platform/draw/device_context.h"
#include "platform/window.h"
#include "song/sequence.h"

#include <algorithm>
#include <cstdlib>

bool GridEditor::draw(platform::DeviceContext& dc, DrawKind kind)
{
    // The name editor goes into the window once the window exists.
    if (flags().has(ElementFlag::FirstDraw)) {
        if (WindowElement* frame = getWindow(); frame && frame->nativeWindow())
            nameEdit.create(*frame->nativeWindow());
    }
    // The pattern editor (or the instrument dialog) covers this one: only it is drawn, and the
    // cells left on the screen are its pixels.
    if (modalChild() && modalChild()->flags().has(ElementFlag::Exclusive)) {
        stale = true;
        return Container::draw(dc, kind);
    }
    if (kind == DrawKind::RefreshTick) {
        if (rulerState() != rulerShown)
            drawRuler(dc);
        return true;
    }

    const Cell before = first;
    const std::int32_t columnsBefore = drawnColumns();
    const std::int32_t rowsBefore = drawnRows();
    first.column += pendingScroll.column;
    first.row += pendingScroll.row;
    pendingScroll = {};
    clampScroll();
    const std::int32_t dx = first.column - before.column;
    const std::int32_t dy = first.row - before.row;
    updateScroller();

    Container::draw(dc, kind);
    drawRuler(dc);
    // The paint's clip may have let only a part of the ruler through: the next tick draws it
    // whole.
    rulerShown = {};

    // Pixels the window exposed (a menu, box or dialog lay over them, a resize) are not the
    // grid's: they are drawn again, not moved.
    if (WindowElement* frame = getWindow(); frame && frame->nativeWindow() && frame->nativeWindow()->exposed(area))
        stale = true;
    const std::int32_t ch = grid.cellHeight;
    excludeClip(dc, {area.x, area.y + area.h - ch, area.w, ch});
    const bool small = std::abs(dx) < grid.visibleColumns && std::abs(dy) < grid.visibleRows - 1;
    if (!stale && small && columnsBefore == drawnColumns() && rowsBefore == drawnRows()) {
        if (dx != 0 || dy != 0)
            scrollPixels(dc, dx, dy);
        else
            drawGrid(dc);
    } else {
        drawGrid(dc);
    }
    stale = false;
    return true;
}

GridEditor::RulerState GridEditor::rulerState() const
{
    return {sequence.getPlayingColumn(), sequence.getLoopBegin(), sequence.getLoopEnd(), first.column};
}

// The ruler's cells, the playing column lit, and the loop brackets, composed in the back
// buffer and copied in one piece.
void GridEditor::drawRuler(platform::DeviceContext& dc)
{
    const platform::Rect ruler = rulerArea();
    if (ruler.empty())
        return;
    rulerShown = rulerState();
    Bitmap* buffer = getBackBuffer();
    platform::DeviceContext& into = buffer && buffer->sourceContext() ? *buffer->sourceContext() : dc;
    const std::int32_t cw = grid.cellWidth;
    for (std::int32_t j = 0; j * cw < ruler.w; ++j) {
        const bool playing = first.column + j == rulerShown.playing;
        const std::int32_t sub = playing ? grid_cell::playingRuler : grid_cell::ruler;
        cells.image.blit(into, sub * cw, 0, std::min(cw, ruler.w - j * cw), grid.cellHeight, ruler.x + j * cw, ruler.y);
    }
    if (rulerShown.loopBegin - first.column >= 0 && rulerShown.loopBegin - first.column < grid.visibleColumns)
        drawLoopMarker(into, rulerShown.loopBegin, true);
    if (rulerShown.loopEnd - first.column >= 0 && rulerShown.loopEnd - first.column < grid.visibleColumns)
        drawLoopMarker(into, rulerShown.loopEnd, false);
    if (&into != &dc) {
        buffer->blit(dc, ruler.x, ruler.y, ruler.w, ruler.h, ruler.x, ruler.y);
    }
}

// An opening bracket in the left half of the column's ruler cell, or a closing one in its
// right half.
void GridEditor::drawLoopMarker(platform::DeviceContext& dc, std::int32_t column, bool begin)
{
    const std::int32_t x = area.x + grid.headerWidth + (column - first.column) * grid.cellWidth;
    const std::int32_t half = grid.cellWidth / 2;
    const std::int32_t top = area.y;
    const std::int32_t bottom = area.y + grid.cellHeight - 1;
    LinePen pen;
    pen.colour = markColour;
    const std::int32_t middle = begin ? x + half - 1 : x + half;
    const std::int32_t edge = begin ? x : x + grid.cellWidth - 1;
    pen.moveTo(middle, top);
    pen.lineTo(dc, edge, top);
    pen.lineTo(dc, edge, bottom);
    pen.lineTo(dc, middle, bottom);
}

void GridEditor::drawGrid(platform::DeviceContext& dc)
{
    const std::int32_t rows = drawnRows();
    const std::int32_t columns = drawnColumns();
    for (std::int32_t i = 0; i < rows; ++i) {
        drawHeader(dc, i);
        drawRow(dc, i, 0, columns);
    }
    fillBackground(dc);
    drawCursor(dc);
}

// Screen row i's cells from screen column `from` up to (not including) `to`, the last one cut
// at the editor's right edge.
void GridEditor::drawRow(platform::DeviceContext& dc, std::int32_t i, std::int32_t from, std::int32_t to)
{
    const std::int32_t cw = grid.cellWidth;
    const std::int32_t row = first.row + i;
    const std::int32_t data = dataRow(row);
    const std::int32_t group = std::max(groupSize(), 1);
    const std::int32_t right = area.x + area.w;
    const std::int32_t y = area.y + (i + 1) * grid.cellHeight;
    Grid& g = sequence.getGrid();
    for (std::int32_t j = from; j < to; ++j) {
        const std::int32_t column = first.column + j;
        const bool filled = data >= 0 && g.getCell(static_cast<std::uint32_t>(data), static_cast<std::uint32_t>(column)) > 0.0f;
        const std::int32_t x = area.x + grid.headerWidth + j * cw;
        const std::int32_t sub = grid_cell::index(column, group, filled, row);
        const std::int32_t w = std::min(cw, right - x);
        cells.image.blit(dc, sub * cw, 0, w, grid.cellHeight, x, y);
        if (filled)
            drawCellMarks(dc, row, column, {x, y, w, grid.cellHeight});
        if (selectedCells.contains(column, row))
            drawSelectionEdges(dc, column, row, {x, y, w, grid.cellHeight});
    }
}

// The selection's frame, 2 pixels inside the cells on its edge: each cell draws its part, so
// that a cell drawn alone (a stroke, a scroll) keeps it.
void GridEditor::drawSelectionEdges(platform::DeviceContext& dc, std::int32_t column, std::int32_t row,
                                    const platform::Rect& box)
{
    const CellRange& s = selectedCells;
    const std::int32_t ch = box.h;
    const std::int32_t fullWidth = grid.cellWidth;
    const std::int32_t right = box.x + box.w;
    if (row == s.firstRow)
        dc.fillRect({box.x, box.y, box.w, 2}, platform::Brush::solid(selectionColour));
    if (row == s.lastRow)
        dc.fillRect({box.x, box.y + ch - 2, box.w, 2}, platform::Brush::solid(selectionColour));
    if (column == s.firstColumn)
        dc.fillRect({box.x, box.y, std::min(2, box.w), ch}, platform::Brush::solid(selectionColour));
    if (column == s.lastColumn && box.w == fullWidth)
        dc.fillRect({right - 2, box.y, 2, ch}, platform::Brush::solid(selectionColour));
}

void GridEditor::drawHeader(platform::DeviceContext& dc, std::int32_t i)
{
    const platform::Rect box{area.x, area.y + (i + 1) * grid.cellHeight, grid.headerWidth, grid.cellHeight};
    if (cells.face) {
        cells.face->drawAt(dc, box.x, box.y, box.w, box.h);
    }
    // A muted track: a red stripe at the label's left edge, a soloed one a yellow stripe; the
    // text of every track that does not sound is grey.
    const RowLook look = rowLook(first.row + i);
    if (look == RowLook::Muted || look == RowLook::Soloed)
        dc.fillRect({box.x + 1, box.y + 1, markWidth, std::max(box.h - 2, 0)},
                    platform::Brush::solid(look == RowLook::Muted ? muteMark : soloMark));
    rowLabelPainter.text = rowLabel(first.row + i);
    if (look == RowLook::Muted || look == RowLook::Silenced) {
        const platform::Colour before = dc.setTextColour(silentText);
        rowLabelPainter.drawAt(dc, box.x, box.y, box.w, box.h);
        dc.setTextColour(before);
    } else {
        rowLabelPainter.drawAt(dc, box.x, box.y, box.w, box.h);
    }
}

void GridEditor::drawCursor(platform::DeviceContext& dc)
{
    const Cell c = cursorCell;
    if (c.column < first.column || c.column >= first.column + grid.visibleColumns || c.row < first.row ||
        c.row >= first.row + grid.visibleRows)
        return;
    const platform::Rect box = cellRect(c.column, c.row);
    cursorPainter.colour = currentTool == EditTool::Draw ? markColour : handCursorColour;
    cursorPainter.drawAt(dc, box.x, box.y, box.w, box.h);
}

// The skin's background where there are no cells: below the last row, and right of the last
// column from the ruler down.
void GridEditor::fillBackground(platform::DeviceContext& dc)
{
    const std::int32_t ch = grid.cellHeight;
    const std::int32_t rowsBottom = area.y + (drawnRows() + 1) * ch;
    const std::int32_t columnsRight = area.x + grid.headerWidth + drawnColumns() * grid.cellWidth;
    if (rowsBottom < area.y + area.h)
        background.drawAt(dc, area.x, rowsBottom, area.w, area.y + area.h - rowsBottom);
    if (columnsRight < area.x + area.w)
        background.drawAt(dc, columnsRight, area.y, area.x + area.w - columnsRight, rowsBottom - area.y);
}

// The grid moved by (dx, dy) cells: the pixels that stay visible are moved with one copy
// (the labels with a second one when the rows moved), and only the rows and columns that
// come into view are drawn.
void GridEditor::scrollPixels(platform::DeviceContext& dc, std::int32_t dx, std::int32_t dy)
{
    const std::int32_t cw = grid.cellWidth;
    const std::int32_t ch = grid.cellHeight;
    const std::int32_t columns = drawnColumns();
    const std::int32_t rows = drawnRows();
    // The drawn cells, cut at the editor's right edge and at the bottom strip.
    const platform::Rect cellsShown{area.x + grid.headerWidth, area.y + ch,
                                    std::min(columns * cw, area.w - grid.headerWidth),
                                    std::min(rows * ch, area.h - 2 * ch)};
    const std::int32_t sx = dx * cw;
    const std::int32_t sy = dy * ch;
    const platform::Rect source = intersection(
        {cellsShown.x + sx, cellsShown.y + sy, cellsShown.w, cellsShown.h}, cellsShown);
    const platform::Rect target{source.x - sx, source.y - sy, source.w, source.h};
    if (!source.empty())
        dc.blit(target.x, target.y, target.w, target.h, dc, source.x, source.y);
    if (sy != 0 && !source.empty())
        dc.blit(area.x, target.y, grid.headerWidth, target.h, dc, area.x, source.y);

    // Columns and rows not wholly inside the moved pixels are drawn anew.
    const auto inside = [](std::int32_t from, std::int32_t length, std::int32_t start, std::int32_t size) {
        return size > 0 && from >= start && from + length <= start + size;
    };
    std::int32_t firstColumnKept = columns;
    std::int32_t lastColumnKept = -1;
    for (std::int32_t j = 0; j < columns; ++j) {
        const std::int32_t x = cellsShown.x + j * cw;
        if (inside(x, std::min(cw, cellsShown.right() - x), target.x, target.w)) {
            firstColumnKept = std::min(firstColumnKept, j);
            lastColumnKept = j;
        }
    }
    for (std::int32_t i = 0; i < rows; ++i) {
        const std::int32_t y = cellsShown.y + i * ch;
        if (lastColumnKept < 0 || !inside(y, std::min(ch, cellsShown.bottom() - y), target.y, target.h)) {
            drawHeader(dc, i);
            drawRow(dc, i, 0, columns);
            continue;
        }
        drawRow(dc, i, 0, firstColumnKept);
        drawRow(dc, i, lastColumnKept + 1, columns);
    }
    // The cursor's outline moved with its cell; where the cell is only partly shown now, a
    // whole paint would show it without one.
    const Cell c = cursorCell;
    if (columnShown(c.column) && rowShown(c.row))
        drawRow(dc, c.row - first.row, c.column - first.column, c.column - first.column + 1);
    drawCursor(dc);
}

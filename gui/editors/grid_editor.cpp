/*
 * Shows a Sequence as a grid of cells and handles its layout, scrolling, stylus strokes, row
 * renaming, selection and cell copying. setRect computes the layout that the geometry and hit
 * tests read. stylusDown sorts a press into press and drag, gridPress turns each point into a
 * column and row, and cellAction edits the cells, with last holding the previous point until
 * stylusUp or endPress finishes the stroke. Rows on the screen are not rows of the sequence:
 * dataRow translates them through rowOrder. Edits that change something are reported with
 * host.markModified.
 */
#include "gui/editors/grid_editor.h"

#include "gui/window_element.h"
#include "platform/shell/shell.h"
#include "platform/window.h"
#include "song/sequence.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {
// Far beyond any grid, so that scroll requests can add up without overflowing.
constexpr std::int32_t scrollRequestLimit = 1 << 16;
} // namespace

GridEditor::GridEditor(EditorHost& editorHost, Sequence& shown, CellImage& cellImage, FrameBitmap& back)
    : host(editorHost), sequence(shown), cells(cellImage), background(back)
{
    rowUpButton.setDirection(ArrowPainter::Up);
    rowUpButton.onClick = [this] { scrollBy(0, -rowButtonStep); };
    rowDownButton.setDirection(ArrowPainter::Down);
    rowDownButton.onClick = [this] { scrollBy(0, +rowButtonStep); };
    scroller.onValueChanged = [this](double v) { onScrolled(v); };
    nameEdit.entered = [this] { commitRename(); };
    // Escape goes straight to closeModal, so the typed text is dropped; commitRename is what
    // writes it to the sequence.
    nameEdit.escaped = [this] { closeModal(); };
    holdTimer.onTimer = [this] { return held(); };
    addChild(rowUpButton);
    addChild(rowDownButton);
    addChild(scroller);
    // Added last, so that it is hit first; shown only while a row is renamed.
    nameEdit.setVisible(false);
    addChild(nameEdit);
}

std::int32_t GridEditor::columnCount() const { return static_cast<std::int32_t>(sequence.getColumnCount()); }

std::int32_t GridEditor::rowCount() const { return static_cast<std::int32_t>(sequence.getRowCount()); }

void GridEditor::setTool(EditTool t)
{
    currentTool = t;
    invalidateCell(cursorCell.column, cursorCell.row);
}

const char* GridEditor::rowLabel(std::int32_t) { return nullptr; }

void GridEditor::setCursor(std::int32_t column, std::int32_t row)
{
    // The old cell is invalidated before cursorCell changes, since its position is lost
    // afterwards. The new position is not clamped here, so callers pass a cell of the grid.
    invalidateCell(cursorCell.column, cursorCell.row);
    invalidateCell(column, row);
    cursorCell = {column, row};
}

void GridEditor::setSelectedRow(std::int32_t row)
{
    // A row out of range leaves the earlier selection standing. Unlike a tap on a label, this does
    // not call onRowSelected.
    if (row >= 0 && row < rowCount())
        selected = row;
}

void GridEditor::setRowOrder(std::int32_t count)
{
    // Resets the order to the identity, so that dataRow(i) is i. The block is sized in bytes: 3
    // rows take 12. A negative count is taken as 0, and nothing is written when resize returns 0.
    count = std::max(count, 0);
    if (rowOrder.resize(static_cast<std::uint32_t>(count) * sizeof(std::int32_t)) == 0)
        return;
    std::int32_t* order = rowOrder.as<std::int32_t>();
    for (std::int32_t i = 0; i < count; ++i)
        order[i] = i;
}

std::int32_t GridEditor::dataRow(std::int32_t row) const
{
    // The limit is the length of the order, not rowCount, so a row the order does not cover gives
    // -1. Test for that before converting the result to unsigned.
    if (row < 0 || static_cast<std::uint32_t>(row) >= rowOrder.count<std::int32_t>())
        return -1;
    return rowOrder.as<std::int32_t>()[row];
}

// ---- Layout and scrolling ----

void GridEditor::setRect(const platform::Rect& r)
{
    area = r;
    grid = layoutGrid(r, columnCount(), rowCount(), cells.cellWidth(), cells.cellHeight());
    // When the view would run past the last column it goes back to the start, not to the last full
    // page: with 64 columns, 32 visible and first at 40, 72 > 64 gives 0, where clampScroll alone
    // would give 32.
    if (first.column + grid.visibleColumns > columnCount())
        first.column = 0;
    clampScroll();
    // One cell height is kept at the top for the ruler and the up button, and one at the bottom
    // for the scroller and the down button. cellArea and drawnRows subtract the same two strips,
    // so change them together.
    const std::int32_t ch = grid.cellHeight;
    const std::int32_t hw = grid.headerWidth;
    scroller.setRect({r.x + hw, r.y + r.h - ch, r.w - hw, ch});
    rowUpButton.setRect({r.x, r.y, hw, ch});
    rowDownButton.setRect({r.x, r.y + r.h - ch, hw, ch});
    updateScroller();
    stale = true;
}

void GridEditor::clampScroll()
{
    // The inner max keeps the upper bound valid when everything fits: 16 columns with 20 visible
    // would give -4, and std::clamp needs a bound that is not below the lower one.
    first.column = std::clamp(first.column, 0, std::max(0, columnCount() - grid.visibleColumns));
    first.row = std::clamp(first.row, 0, std::max(0, rowCount() - grid.visibleRows));
}

// One step of the scroller is one column; its thumb is the visible part of the columns.
void GridEditor::updateScroller()
{
    const std::int32_t range = columnCount() - grid.visibleColumns;
    // With 64 columns, 16 visible and first at 12, range is 48, the step 1/48, the thumb 0.25 and
    // the value 12/48 = 0.25. When all columns fit, the other branch avoids dividing by zero and
    // lets the thumb fill the scroller.
    if (range > 0) {
        scroller.step = 1.0 / range;
        scroller.thumbFraction = static_cast<double>(grid.visibleColumns) / columnCount();
        scroller.slider.setValue(static_cast<double>(first.column) / range);
    } else {
        scroller.step = 0.0;
        scroller.thumbFraction = 1.0;
        scroller.slider.setValue(0.0);
    }
}

void GridEditor::scrollBy(std::int32_t dx, std::int32_t dy)
{
    // The request is only added up here; first does not move, so several requests can gather
    // before they are applied. The sum is not trimmed to the grid, only target below is.
    pendingScroll.column = std::clamp(pendingScroll.column + dx, -scrollRequestLimit, scrollRequestLimit);
    pendingScroll.row = std::clamp(pendingScroll.row + dy, -scrollRequestLimit, scrollRequestLimit);
    // A request that ends where the grid already is (at an end, or taken back) draws nothing.
    const Cell target{std::clamp(first.column + pendingScroll.column, 0, std::max(0, columnCount() - grid.visibleColumns)),
                      std::clamp(first.row + pendingScroll.row, 0, std::max(0, rowCount() - grid.visibleRows))};
    if (target == first) {
        pendingScroll = {};
        return;
    }
    // Not through this editor's invalidate: the cells on the screen stay good to be moved.
    Container::invalidate(area);
}

void GridEditor::scrollTo(std::int32_t column, std::int32_t row)
{
    // Jumps at once, unlike scrollBy, and refuses a position out of range instead of clamping it.
    // The pending scroll is dropped so that it is not added on top of the new place.
    if (column < 0 || row < 0 || column > std::max(0, columnCount() - grid.visibleColumns) ||
        row > std::max(0, rowCount() - grid.visibleRows))
        return;
    first = {column, row};
    pendingScroll = {};
    updateScroller();
    invalidate(area);
}

void GridEditor::onScrolled(double value)
{
    const std::int32_t range = std::max(0, columnCount() - grid.visibleColumns);
    // Adding 0.5 rounds to the nearest column: range 48 and value 0.27 give 12.96, so column 13,
    // where plain truncation would give 12.
    const std::int32_t target = static_cast<std::int32_t>(range * value + 0.5);
    // The slider gives an absolute place, so what is already pending is taken off: with first 4,
    // pending 3 and target 12, 5 more are requested, and 4 + 8 reaches 12.
    scrollBy(target - (first.column + pendingScroll.column), 0);
}

// ---- Geometry ----

namespace {
// Whole and partial cells in a length, at most `left` of them.
std::int32_t cellsIn(std::int32_t length, std::int32_t cell, std::int32_t left)
{
    if (length <= 0 || cell <= 0)
        return 0;
    // A cell cut off by the edge counts as a whole one: a length of 100 with cells of 16 gives 6 +
    // 1 = 7, or fewer when the song ends sooner.
    return std::clamp(length / cell + (length % cell != 0 ? 1 : 0), 0, std::max(left, 0));
}
} // namespace

std::int32_t GridEditor::drawnColumns() const
{
    return cellsIn(area.w - grid.headerWidth, grid.cellWidth, columnCount() - first.column);
}

std::int32_t GridEditor::drawnRows() const
{
    return cellsIn(area.h - 2 * grid.cellHeight, grid.cellHeight, rowCount() - first.row);
}

bool GridEditor::columnShown(std::int32_t column) const
{
    return column >= first.column && column - first.column < drawnColumns();
}

bool GridEditor::rowShown(std::int32_t row) const { return row >= first.row && row - first.row < drawnRows(); }

platform::Rect GridEditor::cellRect(std::int32_t column, std::int32_t row) const
{
    // The + 1 skips the ruler, so the first shown row starts one cell height below the top.
    // Nothing checks that the cell is shown; one scrolled out gives a rect outside the shown
    // cells.
    return {area.x + grid.headerWidth + (column - first.column) * grid.cellWidth,
            area.y + (row - first.row + 1) * grid.cellHeight, grid.cellWidth, grid.cellHeight};
}

std::int32_t GridEditor::rowAt(std::int32_t x, std::int32_t y) const
{
    const platform::Rect rows = cellArea();
    if (grid.cellHeight <= 0 || !rows.contains(x, y))
        return -1;
    // Labels count as part of their row, because cellArea includes them. The space under the last
    // row passes the contains test, so rowShown has to reject it.
    const std::int32_t row = first.row + (y - rows.y) / grid.cellHeight;
    return rowShown(row) ? row : -1;
}

// The rows below the ruler down to the bottom strip, labels included.
platform::Rect GridEditor::cellArea() const
{
    return {area.x, area.y + grid.cellHeight, area.w, std::max(0, area.h - 2 * grid.cellHeight)};
}

platform::Rect GridEditor::rulerArea() const
{
    return {area.x + grid.headerWidth, area.y, std::min(drawnColumns() * grid.cellWidth, area.w - grid.headerWidth),
            grid.cellHeight};
}

void GridEditor::invalidate(const platform::Rect& rect)
{
    // Only a rect that touches the rows or their labels makes the cells stale; the ruler can be
    // repainted without that.
    if (!intersection(rect, cellArea()).empty())
        stale = true;
    Container::invalidate(rect);
}

void GridEditor::invalidateCell(std::int32_t column, std::int32_t row) { invalidate(cellRect(column, row)); }

void GridEditor::invalidateRuler() { invalidate(rulerArea()); }

// ---- The stylus ----

bool GridEditor::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    holdTimer.setTimer(holdDelay);
    pressPoint = {x, y};
    drag = Drag::None;
    if (modalChild() || childAt(x, y)) {
        // This also covers a tap outside the open rename field, which the container answers by
        // closing the field. The rest of that press stays with the container and edits no cells.
        press = Press::Child;
        Container::stylusDown(button, x, y);
        return true;
    }
    // No child under the stylus: the container notes a press of its own.
    Container::stylusDown(button, x, y);
    const std::int32_t lx = x - area.x;
    const std::int32_t ly = y - area.y;
    if (ly >= area.h) {
        press = Press::None;
        holdTimer.setTimer(0);
        return false;
    }
    if (lx >= grid.headerWidth) {
        press = Press::Grid;
        const bool shift = getWindow() && getWindow()->pressedWithShift();
        // Only a left press on the cells themselves starts or clears a selection. One on the ruler
        // leaves the selection alone, so seeking does not lose it.
        if (button == StylusButton::Left && ly >= grid.cellHeight && ly < area.h - grid.cellHeight) {
            if (shift) {
                startSelecting(lx, ly);
                return true;
            }
            clearSelection();
        }
        gridPress(lx, ly);
    } else {
        press = Press::Header;
    }
    return true;
}

bool GridEditor::stylusMove(std::int32_t x, std::int32_t y)
{
    if (press == Press::Child || modalChild())
        return Container::stylusMove(x, y);
    // drag is still None when the press found nothing to act on, such as the space past the last
    // column. Such a press cannot turn into a stroke by moving onto a cell.
    if (press != Press::Grid || drag == Drag::None)
        return false;
    if (drag == Drag::Selecting) {
        select(selectionAnchor, cellNear(x, y));
        return true;
    }
    // Points over the labels are skipped because division truncates toward zero: 5 pixels left of
    // the cells, -5 / 16 is 0 and would hit the first column.
    if (x >= area.x + grid.headerWidth)
        gridPress(x - area.x, y - area.y);
    return true;
}

bool GridEditor::stylusUp(StylusButton button, std::int32_t x, std::int32_t y)
{
    holdTimer.setTimer(0);
    const Press was = std::exchange(press, Press::None);
    // A hold can have opened the rename field since the press. The release then goes to the field,
    // so it does not also select the row.
    if (was == Press::Child || modalChild()) {
        drag = Drag::None;
        return Container::stylusUp(button, x, y);
    }
    // This clears the press the container noted for itself in stylusDown, without which
    // pressInProgress would stay true.
    Container::stylusUp(button, x, y);
    if (was == Press::None) {
        drag = Drag::None;
        return false;
    }
    if (button == StylusButton::Right) {
        rightClickAction(x, y);
        drag = Drag::None;
        return true;
    }
    // Every release ends the stroke, wherever it happens: moves without a press must not go on
    // drawing.
    if (drag == Drag::Selecting)
        select(selectionAnchor, cellNear(x, y));
    drag = Drag::None;
    const std::int32_t lx = x - area.x;
    const std::int32_t ly = y - area.y;
    if (ly < grid.cellHeight || ly >= area.h - grid.cellHeight)
        return false;
    // A tap on a label: pressed and released there (a stroke that ends over the labels opens
    // nothing).
    if (was == Press::Header && lx >= 0 && lx < grid.headerWidth) {
        // The - 1 takes off the ruler: with cells 16 high, first.row 4 and ly 40, the row is 4 + 2
        // - 1 = 5.
        const std::int32_t row = first.row + ly / grid.cellHeight - 1;
        if (rowShown(row)) {
            selected = row;
            onRowSelected();
        }
    }
    return true;
}

void GridEditor::endPress()
{
    // Ends a press that gets no release of its own: no row is selected and rightClickAction is not
    // called. The container is given a release at the press point so that its state, and a pressed
    // child, are let go too. With a modal child open the release would reach that child instead,
    // so it is left out.
    holdTimer.setTimer(0);
    drag = Drag::None;
    if (std::exchange(press, Press::None) != Press::None && !modalChild())
        Container::stylusUp(StylusButton::Left, pressPoint.x, pressPoint.y);
}

std::int32_t GridEditor::held()
{
    // The timer is armed by every press, so the kind of press is tested here: one held on a child
    // does nothing. The action gets the point of the press, not where the stylus has moved since.
    if ((press == Press::Grid || press == Press::Header) && !modalChild())
        holdAction(pressPoint.x, pressPoint.y);
    return -1;
}

void GridEditor::gridPress(std::int32_t lx, std::int32_t ly)
{
    if (ly < 0 || grid.cellWidth <= 0 || grid.cellHeight <= 0)
        return;
    const std::int32_t column = first.column + (lx - grid.headerWidth) / grid.cellWidth;
    if (!columnShown(column))
        return;
    const std::int32_t screenRow = ly / grid.cellHeight;
    // Screen row 0 is the ruler, so the cells start at screen row 1: with first.row 4, screen row
    // 3 is row 6.
    const std::int32_t row = screenRow == 0 ? rulerRow : first.row + screenRow - 1;
    // A stroke stays in its row and acts once per column.
    if (drag != Drag::None && (row != last.row || column == last.column))
        return;
    if (row == rulerRow) {
        drag = Drag::Seeking;
        sequence.setColumn(column);
        invalidateRuler();
        last = {column, rulerRow};
        return;
    }
    if (!rowShown(row))
        return;
    if (cellAction(column, row))
        host.markModified();
    // Updated after cellAction, which still reads last as the previous point of the stroke.
    last = {column, row};
}

bool GridEditor::cellAction(std::int32_t column, std::int32_t row)
{
    bool changed = false;
    if (currentTool == EditTool::Hand) {
        if (drag == Drag::None) {
            // The first cell decides the stroke: on a set cell the hand drags it along, on an
            // empty one later moves change nothing.
            drag = isCellOn(row, column) ? Drag::Moving : Drag::HandOnEmpty;
            if (drag == Drag::Moving)
                beginMove();
        } else if (drag == Drag::Moving) {
            changed = moveCell(last.row, last.column, row, column);
            invalidateCell(last.column, last.row);
            invalidateCell(column, row);
        }
        // The cursor goes only to set cells, so the hand passing over empty ones leaves it where
        // it was.
        if (isCellOn(row, column))
            setCursor(column, row);
        return changed;
    }
    std::int32_t from = column;
    std::int32_t to = column;
    if (drag == Drag::None) {
        // The first cell fixes what the whole stroke does: starting on a set cell clears, on an
        // empty one sets. Cells passed later are therefore not toggled one by one.
        drag = isCellOn(row, column) ? Drag::Clearing : Drag::Setting;
    } else if (std::abs(column - last.column) > 1) {
        // The stylus skipped columns: the stroke covers them too.
        from = std::min(last.column, column);
        // A jump from column 3 to 7 covers 3 to 7. Column 3 gets the same value again, since the
        // kind of stroke has not changed. The row is the same too, because gridPress ignores
        // points in another row.
        to = std::max(last.column, column);
    }
    for (std::int32_t k = from; k <= to; ++k) {
        changed |= setCellOn(row, k, drag == Drag::Setting);
        invalidateCell(k, row);
    }
    setCursor(to, row);
    return changed;
}

std::int32_t GridEditor::labelRowAt(std::int32_t x, std::int32_t y) const
{
    const std::int32_t lx = x - area.x;
    const std::int32_t ly = y - area.y;
    const std::int32_t ch = grid.cellHeight;
    if (ch <= 0 || lx < 0 || lx >= grid.headerWidth || ly < ch || ly >= area.h - ch)
        return -1;
    const std::int32_t row = first.row + ly / ch - 1;
    // Both tests are needed: a row can be on the screen and yet have no entry in the order.
    // holdAction relies on this when it uses dataRow unchecked.
    return rowShown(row) && dataRow(row) >= 0 ? row : -1;
}

void GridEditor::holdAction(std::int32_t x, std::int32_t y)
{
    const std::int32_t ch = grid.cellHeight;
    const std::int32_t row = labelRowAt(x, y);
    if (row < 0 || modalChild())
        return;
    const std::int32_t data = dataRow(row);
    // Kept for commitRename, which runs later, on Return. It looks the row up again, so an order
    // that has become shorter meanwhile closes the field without writing a name.
    renameRow = row;
    nameEdit.setRect({area.x, area.y + ch * (row - first.row + 1), grid.headerWidth, ch});
    const char* name = sequence.getName(static_cast<std::uint32_t>(data));
    nameEdit.setText(name ? name : "");
    nameEdit.setVisible(true);
    openModal(nameEdit);
    nameEdit.showKeyboard();
    nameEdit.focus();
}

void GridEditor::commitRename()
{
    const std::int32_t data = dataRow(renameRow);
    if (data < 0) {
        closeModal();
        return;
    }
    const auto row = static_cast<std::uint32_t>(data);
    const char* before = sequence.getName(row);
    // Copied before setName, because the text behind the pointer may not outlive the change.
    const std::string old = before ? before : "";
    sequence.setName(row, nameEdit.getText().c_str());
    // The name is read back instead of comparing the typed text, so the song counts as modified
    // only when the stored name really differs.
    const char* after = sequence.getName(row);
    const bool changed = old != (after ? after : "");
    closeModal();
    if (changed) {
        invalidate({area.x, area.y + grid.cellHeight * (renameRow - first.row + 1), grid.headerWidth, grid.cellHeight});
        host.markModified();
    }
}

void GridEditor::closeModal()
{
    // Tested before the base call, which clears the modal child. The keyboard and focus are only
    // handled for the rename field; another modal child simply closes.
    if (modalChild() == &nameEdit) {
        nameEdit.setVisible(false);
        nameEdit.hideKeyboard();
        if (WindowElement* frame = getWindow(); frame && frame->nativeWindow())
            frame->nativeWindow()->shell().takeFocus();
    }
    Container::closeModal();
}

// ---- The selection and the clipboard's cells ----

void GridEditor::startSelecting(std::int32_t lx, std::int32_t ly)
{
    // Stops the hold timer, so that resting the stylus during a selection does not trigger the
    // hold action.
    holdTimer.setTimer(0);
    // The point arrives relative to the editor, while cellNear expects window coordinates, so the
    // origin is added back.
    const Cell at = cellNear(area.x + lx, area.y + ly);
    drag = Drag::Selecting;
    selectionAnchor = at;
    select(at, at);
}

GridEditor::Cell GridEditor::cellNear(std::int32_t x, std::int32_t y) const
{
    // Before there is a usable layout the anchor is returned, which also avoids dividing by zero.
    if (grid.cellWidth <= 0 || grid.cellHeight <= 0)
        return selectionAnchor;
    // A drag past the edge of what is shown selects up to the last cell shown there.
    const std::int32_t lx = std::max(0, x - area.x - grid.headerWidth);
    const std::int32_t ly = std::max(0, y - area.y - grid.cellHeight);
    // With first.column 8, 5 columns drawn and cells of 16, a point 200 pixels into the cells
    // gives min(12, 4), so column 12. A point left of the cells gives column 8.
    const std::int32_t column = first.column + std::min(lx / grid.cellWidth, std::max(drawnColumns() - 1, 0));
    const std::int32_t row = first.row + std::min(ly / grid.cellHeight, std::max(drawnRows() - 1, 0));
    return {column, row};
}

void GridEditor::invalidateRange(const CellRange& range)
{
    if (range.empty())
        return;
    // The two corner cells span the whole range, even when they are scrolled out; the intersection
    // then keeps the part on the screen.
    const platform::Rect a = cellRect(range.firstColumn, range.firstRow);
    const platform::Rect b = cellRect(range.lastColumn, range.lastRow);
    invalidate(intersection(boundingUnion(a, b), cellArea()));
}

void GridEditor::select(Cell from, Cell to)
{
    const std::int32_t lastColumn = columnCount() - 1;
    // Rows are limited by the order as well, so each selected row has a valid dataRow.
    const std::int32_t lastRow = std::min(rowCount(), static_cast<std::int32_t>(rowOrder.count<std::int32_t>())) - 1;
    CellRange range;
    if (lastColumn >= 0 && lastRow >= 0) {
        // The two corners may come in either order: a drag from column 6, row 3 to column 2, row 5
        // selects columns 2 to 6 and rows 3 to 5. An empty grid keeps the default, empty range.
        range.firstColumn = std::clamp(std::min(from.column, to.column), 0, lastColumn);
        range.lastColumn = std::clamp(std::max(from.column, to.column), 0, lastColumn);
        range.firstRow = std::clamp(std::min(from.row, to.row), 0, lastRow);
        range.lastRow = std::clamp(std::max(from.row, to.row), 0, lastRow);
    }
    if (range == selectedCells)
        return;
    // Invalidated both before and after the change, so that cells leaving the selection are
    // redrawn as well as those joining it.
    invalidateRange(selectedCells);
    selectedCells = range;
    invalidateRange(selectedCells);
}

// Includes cells scrolled out of view. An empty grid passes -1, which select turns into an empty
// selection.
void GridEditor::selectAll() { select({0, 0}, {columnCount() - 1, rowCount() - 1}); }

bool GridEditor::clearSelection()
{
    if (selectedCells.empty())
        return false;
    invalidateRange(selectedCells);
    selectedCells = {};
    return true;
}

GridClip GridEditor::copyCells(const CellRange& range)
{
    GridClip clip;
    clip.kind = clipKind();
    if (range.empty())
        return clip;
    clip.columns = range.columns();
    clip.rows = range.rows();
    // The row by row order matters: pasteCells computes its index from it. The range is not
    // clamped here, so it must lie within the grid.
    for (std::int32_t row = range.firstRow; row <= range.lastRow; ++row)
        for (std::int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            copyClipCell(clip, row, column);
    return clip;
}

void GridEditor::copyClipCell(GridClip& clip, std::int32_t row, std::int32_t column)
{
    clip.set.push_back(isCellOn(row, column));
}

bool GridEditor::storeClipCell(const GridClip& clip, std::int32_t index, std::int32_t row, std::int32_t column)
{
    // An index past the end of the stored cells counts as an empty cell, so it clears its target.
    const bool on = static_cast<std::size_t>(index) < clip.set.size() && clip.set[static_cast<std::size_t>(index)];
    return setCellOn(row, column, on);
}

bool GridEditor::clearCells(const CellRange& range)
{
    // Collected with |= because that still calls setCellOn for each cell; || would stop clearing
    // after the first change.
    bool changed = false;
    for (std::int32_t row = range.firstRow; row <= range.lastRow; ++row)
        for (std::int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            changed |= setCellOn(row, column, false);
    invalidateRange(range);
    if (changed) {
        showCursorNote();
        host.markModified();
    }
    return changed;
}

bool GridEditor::pasteCells(const GridClip& clip, Cell at)
{
    if (clip.kind != clipKind() || clip.empty() || at.column < 0 || at.row < 0 || at.column >= columnCount() ||
        at.row >= rowCount())
        return false;
    // A clip that reaches past the edge is cut off: 8 columns pasted at column 60 of 64 end at
    // min(68, 64) - 1 = 63, so 4 are stored.
    const std::int32_t lastColumn = std::min(at.column + clip.columns, columnCount()) - 1;
    const std::int32_t lastRow = std::min(at.row + clip.rows, rowCount()) - 1;
    bool changed = false;
    // The index steps by the full width of the clip even when the paste is cut: in a clip 8 wide,
    // the second row starts at index 8.
    for (std::int32_t row = at.row; row <= lastRow; ++row)
        for (std::int32_t column = at.column; column <= lastColumn; ++column)
            changed |= storeClipCell(clip, (row - at.row) * clip.columns + (column - at.column), row, column);
    select(at, {lastColumn, lastRow});
    // Needed besides select, which does nothing when the range is already selected, as when
    // pasting twice at the same place.
    invalidateRange(selectedCells);
    // The cursor lands just right of the pasted block, in its top row, or stays on the last column
    // when the block ends there.
    setCursor(std::min(lastColumn + 1, columnCount() - 1), at.row);
    if (changed)
        host.markModified();
    return changed;
}

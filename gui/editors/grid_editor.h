#pragma once
// The base of the pattern and playlist editors: a Sequence shown as a grid of cells against a
// ruler of columns, with a label per row (grid_layout.h has the geometry).
//
// The stylus:
//   - a press on a cell starts a stroke along its row, acting once per column it reaches
//     (the columns it skips included): the draw tool fills the cells it passes when the stroke
//     starts on an empty one (a note already there stays as it is) and clears them when it
//     starts on a filled one; the hand tool carries the note it started on along the row, each
//     cell it passes getting back what it held before;
//   - a press or drag on the ruler moves playback to that column;
//   - a tap on a row label selects the row (onRowSelected); holding the label for 300 ms renames
//     the row in place (holdAction), and so does releasing the right button on it unless the
//     editor has a menu for the row (rightClickAction);
//   - the arrow buttons scroll the rows by 4, the scroller the columns;
//   - a press on a cell with Shift held selects the rectangle of cells from there to where the
//     stylus is let go (drawn as a frame round it); a press on a cell without Shift clears the
//     selection.
// The selection copies into a clip (copyCells), is cleared (clearCells), and a clip pastes
// with its top-left cell at the cursor cell (pasteCells), cells beyond the grid dropped.
// Every change the song really takes is reported to the host (markModified), nothing else.
//
// Rows are addressed in screen order and mapped to the sequence's rows through the row order
// (setRowOrder; dataRow). The operations below take and give screen-order rows and data
// columns; every index is checked against the grid before it is used.
//
// Drawing: the cells come from the skin's cell image; the ruler shows the playing column and
// the loop markers, composed in the back buffer and refreshed on every refresh tick while it
// changes; a scroll of less than a screenful moves the pixels and draws only what it uncovers.
#include "core/mem_block.h"
#include "core/text_buffer.h"
#include "core/timer.h"
#include "gui/arrow_button.h"
#include "gui/cell_image.h"
#include "gui/container.h"
#include "gui/edit_box.h"
#include "gui/editors/editor_host.h"
#include "gui/editors/grid_clip.h"
#include "gui/editors/grid_layout.h"
#include "gui/outline_painter.h"
#include "gui/slider_panel.h"
#include "gui/text_painter.h"

class Sequence;

enum class EditTool { Draw, Hand };

class GridEditor : public Container {
public:
    static constexpr std::int32_t holdDelay = 300;
    static constexpr std::int32_t rowButtonStep = 4;
    // The cursor's outline: light yellow with the draw tool, red with the hand tool; the loop
    // brackets on the ruler in the same yellow.
    static constexpr platform::Colour markColour = 0x88FFFF;
    static constexpr platform::Colour handCursorColour = 0x0000FF;
    // The selection's frame: a clear blue, 2 pixels wide, round the selected cells.
    static constexpr platform::Colour selectionColour = 0xE08020;

    struct Cell {
        std::int32_t column = 0;
        std::int32_t row = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    // cells: the skin's cell image of the editor; background: the skin's background, drawn
    // where there are no cells.
    GridEditor(EditorHost& host, Sequence& sequence, CellImage& cells, FrameBitmap& background);

    // Stores the tool and redraws the cursor in its colour.
    virtual void setTool(EditTool tool);
    // A tap on the label of selectedRow(); the subclass opens what the row stands for.
    virtual void onRowSelected() {}
    // The label of a row; null for none. Valid until the next call.
    virtual const char* rowLabel(std::int32_t row);
    // Moves the cursor (no check: it is drawn only where it is visible).
    virtual void setCursor(std::int32_t column, std::int32_t row);
    // The cell operations of the strokes. True when the song changed.
    virtual bool setCellOn(std::int32_t row, std::int32_t column, bool on) = 0;
    virtual bool isCellOn(std::int32_t row, std::int32_t column) = 0;
    virtual void beginMove() = 0;
    virtual bool moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn) = 0;
    // One cell added to a clip, and one cell of a clip stored (true when the cell changed). The
    // clip's kind is the editor's.
    virtual GridClip::Kind clipKind() const { return GridClip::Kind::Playlist; }
    virtual void copyClipCell(GridClip& clip, std::int32_t row, std::int32_t column);
    virtual bool storeClipCell(const GridClip& clip, std::int32_t index, std::int32_t row, std::int32_t column);
    // Drawn over a cell after its image (a note's volume and pitch); nothing by default.
    virtual void drawCellMarks(platform::DeviceContext&, std::int32_t, std::int32_t, const platform::Rect&) {}
    // The cursor cell's note shown again after its cell changed (the pattern editor's panel).
    virtual void showCursorNote() {}
    // A menu command the application does not know itself.
    virtual void onCommand(std::int32_t) {}
    // Columns shaded alike; at least 1.
    virtual std::int32_t groupSize() { return 4; }
    // One step of a stroke on the cell (column, row), both inside the grid. True when the
    // song changed.
    virtual bool cellAction(std::int32_t column, std::int32_t row);
    // The stylus held still (or the right button released) at (x, y): over a row label,
    // opens the name editor over it, holding the row's own name (Return keeps the new name,
    // Escape or a tap elsewhere drops it).
    virtual void holdAction(std::int32_t x, std::int32_t y);
    // The right button released at (x, y): holdAction, unless the editor has more to offer.
    virtual void rightClickAction(std::int32_t x, std::int32_t y) { holdAction(x, y); }
    // How a row's label looks: as the skin draws it, or marked (the pattern editor's muted,
    // soloed and silenced tracks).
    enum class RowLook { Plain, Muted, Soloed, Silenced };
    virtual RowLook rowLook(std::int32_t) { return RowLook::Plain; }

    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusMove(std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;
    void closeModal() override;
    // A change inside the rows also means the next paint draws them all.
    void invalidate(const platform::Rect& rect) override;

    // The selection (empty for none), in data columns and screen-order rows.
    const CellRange& selection() const { return selectedCells; }
    // Selects the rectangle between two cells, both kept inside the grid.
    void select(Cell from, Cell to);
    // Every cell of the grid.
    void selectAll();
    // True when there was a selection to clear.
    bool clearSelection();
    // The selected cells as a clip; an empty clip without a selection.
    GridClip copyCells(const CellRange& range);
    // Empties the cells; true when the song changed (the host is told).
    bool clearCells(const CellRange& range);
    // The clip with its top-left cell at `at`, cells beyond the grid dropped; the pasted cells
    // become the selection and the cursor moves to the column after them (kept in the grid).
    // False when nothing changed (a clip of the other kind, or the same cells). The host is
    // told of a change.
    bool pasteCells(const GridClip& clip, Cell at);

    // The row whose name is being edited (-1 while none is).
    std::int32_t renamedRow() const { return modalChild() == &nameEdit ? renameRow : -1; }

    // Scrolls by whole columns and rows at the next paint, within the grid (requests add up).
    void scrollBy(std::int32_t dx, std::int32_t dy);
    // Shows that column and row first; ignored when either lies outside the scroll range.
    void scrollTo(std::int32_t column, std::int32_t row);
    // The scroller at value (0 ... 1) over the columns.
    void onScrolled(double value);
    // Rows shown in their own order, row i showing the sequence's row i.
    void setRowOrder(std::int32_t count);
    // The sequence's row shown at row; -1 outside the row order.
    std::int32_t dataRow(std::int32_t row) const;

    EditTool tool() const { return currentTool; }
    std::int32_t selectedRow() const { return selected; }
    // A row outside the grid is ignored.
    void setSelectedRow(std::int32_t row);
    Cell cursor() const { return cursorCell; }
    std::int32_t firstColumn() const { return first.column; }
    std::int32_t firstRow() const { return first.row; }
    const GridLayout& layout() const { return grid; }
    std::int32_t columnCount() const;
    std::int32_t rowCount() const;
    // Where the cell (column, row) is on the screen, visible or not.
    platform::Rect cellRect(std::int32_t column, std::int32_t row) const;
    // The row (screen order) whose label or cells are shown at (x, y); -1 where none is.
    std::int32_t rowAt(std::int32_t x, std::int32_t y) const;
    // The row whose label is at (x, y); -1 where none is.
    std::int32_t labelRowAt(std::int32_t x, std::int32_t y) const;
    // The row labels' colours for the looks: a silent track's text, and the marks' faces.
    static constexpr platform::Colour silentText = platform::rgb(128, 128, 128);
    static constexpr platform::Colour muteMark = platform::rgb(200, 40, 40);
    static constexpr platform::Colour soloMark = platform::rgb(230, 190, 0);
    static constexpr std::int32_t markWidth = 3;

protected:
    // Ruler clicks and stroke steps in data coordinates: the row of the ruler is -1.
    static constexpr std::int32_t rulerRow = -1;

    enum class Drag { None, Setting, Clearing, Seeking, Moving, HandOnEmpty, Selecting };

    void invalidateCell(std::int32_t column, std::int32_t row);
    void invalidateRuler();
    // The press that is going on is over: the hold timer stops and no stroke continues.
    void endPress();
    Drag dragState() const { return drag; }
    // The column of the last ruler press or stroke step.
    std::int32_t lastColumn() const { return last.column; }

    CellImage& cellImage() { return cells; }

    EditorHost& host;
    Sequence& sequence;
    TextBuffer<64> labelText;

private:
    enum class Press { None, Grid, Header, Child };

    void gridPress(std::int32_t lx, std::int32_t ly);
    void startSelecting(std::int32_t lx, std::int32_t ly);
    // The cell under (x, y), or the nearest one shown.
    Cell cellNear(std::int32_t x, std::int32_t y) const;
    // Return in the name editor: the row takes its text (at most 31 UTF-16 code units).
    void commitRename();
    void strokeStep(std::int32_t column, std::int32_t row);
    // The columns and rows drawn, the last of them perhaps in part.
    std::int32_t drawnColumns() const;
    std::int32_t drawnRows() const;
    platform::Rect cellArea() const;
    platform::Rect rulerArea() const;
    bool columnShown(std::int32_t column) const;
    bool rowShown(std::int32_t row) const;
    void clampScroll();
    void updateScroller();

    // Drawing (grid_editor_draw.cpp).
    void drawRuler(platform::DeviceContext& dc);
    void drawLoopMarker(platform::DeviceContext& dc, std::int32_t column, bool begin);
    void drawGrid(platform::DeviceContext& dc);
    void drawRow(platform::DeviceContext& dc, std::int32_t i, std::int32_t fromColumn, std::int32_t toColumn);
    void drawHeader(platform::DeviceContext& dc, std::int32_t i);
    void drawCursor(platform::DeviceContext& dc);
    void drawSelectionEdges(platform::DeviceContext& dc, std::int32_t column, std::int32_t row, const platform::Rect& box);
    void invalidateRange(const CellRange& range);
    void fillBackground(platform::DeviceContext& dc);
    void scrollPixels(platform::DeviceContext& dc, std::int32_t dx, std::int32_t dy);

    CellImage& cells;
    FrameBitmap& background;
    GridLayout grid;
    SliderPanel scroller;
    ArrowButton rowUpButton;
    ArrowButton rowDownButton;
    EditBox nameEdit;
    std::int32_t renameRow = -1;
    TextPainter rowLabelPainter;
    OutlinePainter cursorPainter;
    // The hold time of a press held still.
    Timer holdTimer;
    std::int32_t held();
    MemBlock rowOrder{64};
    EditTool currentTool = EditTool::Draw;
    std::int32_t selected = 0;
    Cell first;
    Cell cursorCell;
    // The last cell of the stroke (rulerRow for the ruler).
    Cell last;
    Drag drag = Drag::None;
    Press press = Press::None;
    CellRange selectedCells;
    // Where a selecting drag was pressed.
    Cell selectionAnchor;
    platform::Point pressPoint;
    // Scroll requested, not yet drawn.
    Cell pendingScroll;
    // The cells on the screen no longer show the grid (a change waits for its paint, or
    // something covered them): the next paint draws them all instead of moving them.
    bool stale = true;
    // What the ruler shows; a refresh tick redraws it when any of it changes.
    struct RulerState {
        std::int32_t playing = -2;
        std::int32_t loopBegin = -1;
        std::int32_t loopEnd = -1;
        std::int32_t firstColumn = 0;
        friend bool operator==(const RulerState&, const RulerState&) = default;
    };
    RulerState rulerState() const;
    RulerState rulerShown;
};

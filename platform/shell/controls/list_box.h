#pragma once
// A list of rows, one selected, with a scroll bar when they do not all fit. Folders show a
// folder sign. A tap selects a row (SelectionChanged); a tap on the row already selected
// opens it (Activated), so a double click opens too. Up, Down, Page Up, Page Down, Home and
// End move the selection, Return opens it; the wheel and the scroll bar (arrows, the track
// beside the thumb for a page, the thumb dragged) scroll.
#include "platform/shell/dialog_control.h"

#include <vector>

namespace platform {

class ListBox final : public DialogControl {
public:
    struct Row {
        std::string text;
        bool folder = false;
    };

    explicit ListBox(std::int32_t id) : DialogControl(ControlKind::List, id) {}

    // New rows, none selected, scrolled to the top.
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return items; }
    int selection() const { return selected; }
    // Selects a row (-1: none) and scrolls it into view; tells nothing.
    void setSelection(int row);
    int firstVisible() const { return first; }
    // Where a row is on the screen; empty when it is scrolled out of view.
    Rect rowRect(int row) const;
    int visibleRows() const;

    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;
    void wheel(int notches) override;

private:
    enum class Drag { None, Rows, Thumb };
    bool scrollable() const;
    Rect rowsArea() const;
    Rect scrollBar() const;
    Rect upArrow() const;
    Rect downArrow() const;
    Rect track() const;
    Rect thumbRect() const;
    int rowAt(Point at) const;
    void scrollTo(int row);
    void select(int row);

    std::vector<Row> items;
    int selected = -1;
    int first = 0;
    Drag drag = Drag::None;
    int pressedRow = -1;
    bool pressedSelected = false;
    std::int32_t grab = 0;
};

} // namespace platform

/*
 * Shows a window of rows that starts at first, and derives all geometry for drawing and hit
 * testing from area, first and the row count, so the two agree. User selection goes through
 * select, which tells SelectionChanged, while setSelection is silent; scrolling leaves the
 * selection alone. A press sets drag, which decides what later moves and the release mean.
 */
#include "platform/shell/controls/list_box.h"

#include "platform/shell/look.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::int32_t barWidth = 13;
// Keeps the thumb large enough to grab when the list is very long.
constexpr std::int32_t minimumThumb = 8;

std::int32_t rowHeight() { return look::lineHeight() + 2; }

} // namespace

void ListBox::setRows(std::vector<Row> rows)
{
    items = std::move(rows);
    selected = -1;
    first = 0;
    drag = Drag::None;
    refresh();
}

// Counts whole rows inside the one-pixel frame, and at least one, so that paging and scrolling
// still advance in a very low box.
int ListBox::visibleRows() const { return std::max(1, (area.h - 2) / rowHeight()); }

bool ListBox::scrollable() const { return static_cast<int>(items.size()) > visibleRows(); }

Rect ListBox::rowsArea() const
{
    // The bar covers the frame's right edge, hence barWidth - 1: in a box 100 wide the rows end at
    // x + 87, just where the bar begins.
    return {area.x + 1, area.y + 1, area.w - 2 - (scrollable() ? barWidth - 1 : 0), area.h - 2};
}

Rect ListBox::scrollBar() const { return {area.right() - barWidth, area.y, barWidth, area.h}; }
Rect ListBox::upArrow() const { return {area.right() - barWidth, area.y, barWidth, barWidth}; }
Rect ListBox::downArrow() const { return {area.right() - barWidth, area.bottom() - barWidth, barWidth, barWidth}; }
Rect ListBox::track() const
{
    // Overlaps each arrow by one pixel so that neighbouring frames share a border line.
    return {area.right() - barWidth, area.y + barWidth - 1, barWidth, area.h - 2 * barWidth + 2};
}

Rect ListBox::thumbRect() const
{
    const Rect t = track();
    const int total = static_cast<int>(items.size());
    const int shown = visibleRows();
    // The thumb's share of the track is the visible share of the rows. With a track of 100, 50
    // rows and 10 shown, it is 20 high; at first = 20 of a range of 40 it sits 80 * 20 / 40 = 40
    // down.
    const std::int32_t h = std::max(minimumThumb, t.h * shown / std::max(1, total));
    const int range = std::max(1, total - shown);
    return {t.x, t.y + (t.h - h) * first / range, t.w, h};
}

Rect ListBox::rowRect(int row) const
{
    if (row < first || row >= first + visibleRows() || row >= static_cast<int>(items.size()))
        return {};
    const Rect rows = rowsArea();
    return {rows.x, rows.y + (row - first) * rowHeight(), rows.w, rowHeight()};
}

int ListBox::rowAt(Point at) const
{
    const Rect rows = rowsArea();
    if (!rows.contains(at.x, at.y))
        return -1;
    const int row = first + (at.y - rows.y) / rowHeight();
    // The second test rejects the strip below the last whole row, where no row is drawn.
    return row < static_cast<int>(items.size()) && row < first + visibleRows() ? row : -1;
}

void ListBox::scrollTo(int row)
{
    // The last valid top row leaves the final page full; a list that fits gives 0 and cannot
    // scroll.
    const int last = std::max(0, static_cast<int>(items.size()) - visibleRows());
    row = std::clamp(row, 0, last);
    if (row == first)
        return;
    first = row;
    refresh();
}

void ListBox::setSelection(int row)
{
    selected = row >= 0 && row < static_cast<int>(items.size()) ? row : -1;
    // Scrolls only as far as needed: with 5 visible rows from 0, selecting row 7 makes first 3, so
    // row 7 is at the bottom. A selection of -1 meets neither condition.
    if (selected >= 0 && selected < first)
        first = selected;
    if (selected >= first + visibleRows())
        first = selected - visibleRows() + 1;
    refresh();
}

void ListBox::select(int row)
{
    row = std::clamp(row, 0, static_cast<int>(items.size()) - 1);
    if (items.empty() || row == selected)
        return;
    setSelection(row);
    tell(Notice::SelectionChanged);
}

void ListBox::draw(DeviceContext& dc, bool focused) const
{
    look::frame(dc, area, look::ink, look::paper);
    const Rect rows = rowsArea();
    const std::int32_t textX = rows.x + 3 + look::glyphWidth(look::Glyph::Folder) + 4;
    for (int row = first; row < first + visibleRows() && row < static_cast<int>(items.size()); ++row) {
        const Rect r = rowRect(row);
        const bool isSelected = row == selected;
        const Colour colour = isSelected && focused ? look::paper : look::ink;
        if (isSelected)
            dc.fillRect(r, Brush::solid(focused ? look::ink : look::face));
        const Row& item = items[static_cast<std::size_t>(row)];
        if (item.folder)
            look::glyph(dc, look::Glyph::Folder, rows.x + 3, r.y + (r.h - 7) / 2, colour);
        look::text(dc, item.text.c_str(), {textX, r.y, rows.right() - textX, r.h}, DeviceContext::Align::Left, colour);
    }
    // Without a selected row to highlight, the frame is what shows that the list has the keyboard.
    if (focused && selected < 0)
        look::focusFrame(dc, rows);
    if (!scrollable())
        return;
    look::frame(dc, scrollBar(), look::ink, look::face);
    for (const Rect& arrow : {upArrow(), downArrow()})
        look::frame(dc, arrow, look::ink, look::face);
    const Rect up = upArrow();
    const Rect down = downArrow();
    look::glyph(dc, look::Glyph::ArrowUp, up.x + (up.w - 7) / 2, up.y + (up.h - 4) / 2, look::ink);
    look::glyph(dc, look::Glyph::ArrowDown, down.x + (down.w - 7) / 2, down.y + (down.h - 4) / 2, look::ink);
    look::frame(dc, thumbRect(), look::ink, look::paper);
}

void ListBox::stylus(const Message& message)
{
    const Point at = stylusPoint(message.lParam);
    switch (message.id) {
    case msg::LeftButtonDown:
        drag = Drag::None;
        if (scrollable() && scrollBar().contains(at.x, at.y)) {
            const Rect thumb = thumbRect();
            if (upArrow().contains(at.x, at.y))
                scrollTo(first - 1);
            else if (downArrow().contains(at.x, at.y))
                scrollTo(first + 1);
            else if (at.y < thumb.y)
                scrollTo(first - visibleRows());
            else if (at.y >= thumb.bottom())
                scrollTo(first + visibleRows());
            else {
                drag = Drag::Thumb;
                // Remembers where in the thumb the press landed, so the thumb does not jump to the
                // stylus on the first move.
                grab = at.y - thumb.y;
            }
            break;
        }
        pressedRow = rowAt(at);
        // Must be read before select, which makes the pressed row the selected one and would turn
        // a first tap into an opening.
        pressedSelected = pressedRow >= 0 && pressedRow == selected;
        drag = Drag::Rows;
        if (pressedRow >= 0)
            select(pressedRow);
        break;
    case msg::MouseMove:
        if (drag == Drag::Thumb) {
            const Rect t = track();
            const std::int32_t room = std::max(1, t.h - thumbRect().h);
            const int range = std::max(0, static_cast<int>(items.size()) - visibleRows());
            // Inverts thumbRect, rounding to the nearest row: with 80 pixels of room and a range
            // of 40, a thumb 40 down gives (40 * 40 + 40) / 80 = 20.
            scrollTo(((at.y - grab - t.y) * range + room / 2) / room);
        } else if (drag == Drag::Rows) {
            const int row = rowAt(at);
            if (row >= 0 && row != selected) {
                // Once the stylus has reached another row, returning to the first no longer opens
                // it.
                pressedSelected = false;
                select(row);
            }
        }
        break;
    case msg::LeftButtonUp:
        if (drag == Drag::Rows && pressedSelected && rowAt(at) == pressedRow)
            tell(Notice::Activated);
        drag = Drag::None;
        break;
    default: break;
    }
}

bool ListBox::key(std::uint32_t code, std::intptr_t)
{
    // A page is one row short of the view, so one row stays visible as context.
    const int page = std::max(1, visibleRows() - 1);
    switch (code) {
    case key::Up: select(selected < 0 ? 0 : selected - 1); return true;
    case key::Down: select(selected + 1); return true;
    case key::PageUp: select(selected - page); return true;
    case key::PageDown: select(selected < 0 ? page : selected + page); return true;
    case key::Home: select(0); return true;
    case key::End: select(static_cast<int>(items.size()) - 1); return true;
    case key::Return:
        // Declining Return without a selection lets the dialog use it for its default button.
        if (selected < 0)
            return false;
        tell(Notice::Activated);
        return true;
    default: return false;
    }
}

// Each positive notch moves three rows towards the top; scrollTo stops at the ends.
void ListBox::wheel(int notches) { scrollTo(first - 3 * notches); }

} // namespace platform

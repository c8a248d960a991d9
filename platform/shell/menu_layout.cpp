/*
 * Works out the rectangles that menus are drawn and hit-tested with, keeping no state of its own.
 * panelSize measures a panel at the origin, placeSubmenu or keepInside moves it, and itemRect then
 * finds rows in the placed panel. Measuring and row lookup both rest on rowHeight, so the rows
 * fill the panel exactly.
 */
#include "platform/shell/menu_layout.h"

#include "platform/shell/look.h"

#include <algorithm>

namespace platform::menulayout {

std::int32_t rowHeight(const Menu::Item& item) { return item.separator ? separatorHeight : look::lineHeight() + 4; }

Rect panelSize(const Menu& menu, std::int32_t minWidth)
{
    std::int32_t widest = 0;
    std::int32_t widestShortcut = 0;
    std::int32_t height = 2;
    for (std::size_t i = 0; i < menu.count(); ++i) {
        const Menu::Item& item = menu.item(i);
        widest = std::max(widest, look::font().textWidth(item.text.c_str()));
        if (!item.shortcut.empty())
            widestShortcut = std::max(widestShortcut, shortcutGap + look::font().textWidth(item.shortcut.c_str()));
        height += rowHeight(item);
    }
    // The 2 is the left and right border. A widest text of 60 and a shortcut of 30 give 2 + 17 +
    // 60 + (16 + 30) + 18 = 143.
    return {0, 0, std::max(minWidth, 2 + gutter + widest + widestShortcut + arrowRoom), height};
}

Rect itemRect(const Menu& menu, const Rect& panel, int item)
{
    std::int32_t y = panel.y + 1;
    for (int i = 0; i < item; ++i)
        y += rowHeight(menu.item(static_cast<std::size_t>(i)));
    return {panel.x + 1, y, panel.w - 2, rowHeight(menu.item(static_cast<std::size_t>(item)))};
}

Rect keepInside(Rect r, const Rect& area)
{
    // The max is applied last, so an r wider than area ends at area.x instead of left of it.
    r.x = std::max(area.x, std::min(r.x, area.right() - r.w));
    r.y = std::max(area.y, std::min(r.y, area.bottom() - r.h));
    return r;
}

Rect placeSubmenu(Rect r, const Rect& parent, const Rect& item, const Rect& area)
{
    // Beside the parent the two panels share a border column, which is no item's.
    const std::int32_t right = parent.right() - 1;
    const std::int32_t left = parent.x - r.w + 1;
    // One pixel up for the sub-menu's own top border, which puts its first row level with the
    // item.
    r.y = item.y - 1;
    if (right + r.w <= area.right()) {
        r.x = right;
    } else if (left >= area.x) {
        r.x = left;
    } else {
        r.x = area.right() - right >= parent.x - area.x ? right : left;
        r.y = item.bottom() + r.h <= area.bottom() ? item.bottom() : item.y - r.h;
    }
    return keepInside(r, area);
}

} // namespace platform::menulayout

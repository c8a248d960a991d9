#include "platform/shell/menu_layout.h"

#include "platform/shell/look.h"

#include <algorithm>

namespace platform::menulayout {

std::int32_t rowHeight(const Menu::Item& item) { return item.separator ? separatorHeight : look::lineHeight() + 4; }

Rect panelSize(const Menu& menu, std::int32_t minWidth)
{
    std::int32_t widest = 0;
    std::int32_t height = 2;
    for (std::size_t i = 0; i < menu.count(); ++i) {
        const Menu::Item& item = menu.item(i);
        widest = std::max(widest, look::font().textWidth(item.text.c_str()));
        height += rowHeight(item);
    }
    return {0, 0, std::max(minWidth, 2 + gutter + widest + arrowRoom), height};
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
    r.x = std::max(area.x, std::min(r.x, area.right() - r.w));
    r.y = std::max(area.y, std::min(r.y, area.bottom() - r.h));
    return r;
}

} // namespace platform::menulayout

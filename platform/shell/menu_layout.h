#pragma once
// Where a menu's panel and rows are: one row per item (a line and some air), a separator is a
// thin row; the panel is as wide as its widest text with room for the check mark and a
// sub-menu's arrow, and has a one-pixel border.
#include "platform/draw/draw_types.h"
#include "platform/shell/menu.h"

namespace platform::menulayout {

// Room left of an item's text for its check mark, and right of it for a sub-menu's arrow.
constexpr std::int32_t gutter = 17;
constexpr std::int32_t arrowRoom = 18;
constexpr std::int32_t separatorHeight = 7;
// Room between an item's text and its shortcut.
constexpr std::int32_t shortcutGap = 16;

std::int32_t rowHeight(const Menu::Item& item);
// The panel's size (at 0, 0), at least minWidth wide: room for the widest text and, apart from
// it, the widest shortcut.
Rect panelSize(const Menu& menu, std::int32_t minWidth);
// The row of an item in a panel placed at panel.
Rect itemRect(const Menu& menu, const Rect& panel, int item);
// Moves r as little as needed to lie inside area (its top-left corner wins when it cannot).
Rect keepInside(Rect r, const Rect& area);
// Where a sub-menu of size r (at 0, 0) opens for the row `item` of the panel `parent`: beside the
// panel with its first row level with the item, to the right, or to the left where there is no
// room. Where neither side has room it overlaps the parent on the side with more room, but
// below the item's row (above it where there is no room below): never over the item, where
// the pointer that opened it is. Kept inside area.
Rect placeSubmenu(Rect r, const Rect& parent, const Rect& item, const Rect& area);

} // namespace platform::menulayout

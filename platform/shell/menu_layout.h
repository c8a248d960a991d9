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

std::int32_t rowHeight(const Menu::Item& item);
// The panel's size (at 0, 0), at least minWidth wide.
Rect panelSize(const Menu& menu, std::int32_t minWidth);
// The row of an item in a panel placed at panel.
Rect itemRect(const Menu& menu, const Rect& panel, int item);
// Moves r as little as needed to lie inside area (its top-left corner wins when it cannot).
Rect keepInside(Rect r, const Rect& area);

} // namespace platform::menulayout

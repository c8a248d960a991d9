/*
 * Keeps the items and the selected index, draws the closed box, and lends the open list to a menu
 * tracker. Stylus and keys lead to drop or choose, and only choose tells SelectionChanged; clear
 * and setSelection change the selection silently. The index is either -1 or a valid item, which
 * draw relies on.
 */
#include "platform/shell/controls/drop_down_list.h"

#include "platform/shell/look.h"
#include "platform/shell/menu.h"
#include "platform/shell/menu_layout.h"
#include "platform/shell/menu_tracker.h"
#include "platform/window.h"

namespace platform {

void DropDownList::addItem(const char* text)
{
    items.emplace_back(text ? text : "");
    refresh();
}

void DropDownList::clear()
{
    items.clear();
    selected = -1;
    refresh();
}

void DropDownList::setSelection(int index)
{
    selected = index >= 0 && index < count() ? index : -1;
    refresh();
}

void DropDownList::setRect(const Rect& rect) { DialogControl::setRect({rect.x, rect.y, rect.w, look::controlHeight()}); }

void DropDownList::draw(DeviceContext& dc, bool focused) const
{
    look::frame(dc, area, look::ink, look::paper);
    const Rect arrow{area.right() - area.h, area.y, area.h, area.h};
    look::frame(dc, arrow, look::ink, look::face);
    look::glyph(dc, look::Glyph::ArrowDown, arrow.x + (arrow.w - 7) / 2, arrow.y + (arrow.h - 4) / 2, look::ink);
    const Rect text{area.x + 5, area.y + 1, arrow.x - area.x - 6, area.h - 2};
    if (selected >= 0)
        look::text(dc, item(selected).c_str(), text, DeviceContext::Align::Left, look::ink);
    if (focused)
        look::focusFrame(dc, {area.x + 2, area.y + 2, arrow.x - area.x - 3, area.h - 4});
}

// The current index and any outside the list are dropped without a notice, so the arrow keys can
// pass one step too far at either end.
void DropDownList::choose(int index)
{
    if (index == selected || index < 0 || index >= count())
        return;
    selected = index;
    refresh();
    tell(Notice::SelectionChanged);
}

void DropDownList::drop()
{
    if (!host || items.empty())
        return;
    Menu list;
    // Ids start at 1 because a 0 from run means no choice; id 3 comes back as index 2.
    for (std::size_t i = 0; i < items.size(); ++i)
        list.append(static_cast<std::uint32_t>(i + 1), items[i].c_str());
    // Below the box, or above it where there is no room below.
    const Rect room = host->popupArea();
    const std::int32_t height = menulayout::panelSize(list, area.w).h;
    // A box from y 200 to 218 with a panel 60 high would reach 278; if the room ends at 240, the
    // top becomes 200 - 60 = 140.
    const std::int32_t top = area.bottom() + height <= room.bottom() ? area.bottom() : area.y - height;
    MenuTracker tracker(host->shell(), list, {area.x, top}, room, area.w, selected);
    if (const std::uint32_t id = tracker.run())
        choose(static_cast<int>(id) - 1);
}

void DropDownList::stylus(const Message& message)
{
    if (message.id == msg::LeftButtonDown)
        drop();
}

bool DropDownList::key(std::uint32_t code, std::intptr_t lParam)
{
    const bool alt = (lParam & keyflag::Alt) != 0;
    switch (code) {
    case key::F4:
    case key::Space: drop(); return true;
    case key::Down:
        if (alt)
            drop();
        else
            choose(selected + 1);
        return true;
    // With nothing selected, Up picks the first item, as Down does through -1 + 1.
    case key::Up: choose(selected < 0 ? 0 : selected - 1); return true;
    default: return false;
    }
}

} // namespace platform

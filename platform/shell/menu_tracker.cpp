/*
 * Runs a menu as a modal overlay and returns the id chosen. The open panels form a stack: the root
 * is at the front, each sub-menu follows the panel that opened it, and keys act on the last one.
 * Stylus and key handlers change the stack through setHot, openSubmenu, closeFrom and
 * switchButton, which also repaint what changed. Choosing or cancelling sets the result and
 * finishes the overlay, which ends the loop in run.
 */
#include "platform/shell/menu_tracker.h"

#include "platform/draw/surface_window.h"
#include "platform/shell/look.h"
#include "platform/shell/menu.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/menu_layout.h"
#include "platform/shell/modal_loop.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {
using namespace menulayout;

MenuTracker::MenuTracker(Shell& shell, const Menu& menu, Point at, const Rect& within, std::int32_t minWidth,
                         int hot)
    : shell(shell), popup(&menu), origin(at), within(within), minWidth(minWidth), firstHot(hot)
{
}

// From the keyboard the first row starts highlighted, so Return works at once; from the stylus
// nothing is highlighted until the pointer reaches a row.
MenuTracker::MenuTracker(Shell& shell, MenuBar& bar, std::size_t button, bool byKeyboard)
    : shell(shell), bar(&bar), button(button), firstHot(byKeyboard ? 0 : -1)
{
}

const Menu& MenuTracker::rootMenu() const { return bar ? bar->menuAt(button) : *popup; }

std::uint32_t MenuTracker::run()
{
    // An empty menu would give a panel with no row to choose, so it counts as dismissed.
    if (rootMenu().count() == 0 || !shell.window().exists())
        return 0;
    if (bar)
        bar->showOpen(static_cast<int>(button));
    runModal(shell, *this);
    // Cleared only after the loop, as switchButton may have moved the open mark to another button
    // meanwhile.
    if (bar)
        bar->showOpen(-1);
    return chosen;
}

Rect MenuTracker::placeRoot() const
{
    if (bar)
        return bar->dropDownRect(button);
    Rect r = panelSize(rootMenu(), minWidth);
    r.x = origin.x;
    r.y = origin.y;
    return keepInside(r, within);
}

// Rebuilds the stack with the root panel alone, so a new layout closes the open sub-menus. The
// client rectangle is not needed: the position comes from the bar, or from origin and within.
void MenuTracker::layout(const Rect&)
{
    Panel root{&rootMenu(), placeRoot()};
    // A first row that is a separator, or a position past the end, leaves the highlight at -1.
    if (firstHot >= 0 && selectable(root, firstHot))
        root.hot = firstHot;
    panels.assign(1, root);
}

Region MenuTracker::area() const
{
    Region covered;
    for (const Panel& panel : panels)
        covered.unite(panel.rect);
    return covered;
}

Rect MenuTracker::itemRect(const Panel& panel, int item) const { return menulayout::itemRect(*panel.menu, panel.rect, item); }

// Gives -1 on the panel's border as well as outside it. A separator's position is returned like
// any other, so callers filter with selectable.
int MenuTracker::itemAt(const Panel& panel, Point at) const
{
    for (std::size_t i = 0; i < panel.menu->count(); ++i)
        if (itemRect(panel, static_cast<int>(i)).contains(at.x, at.y))
            return static_cast<int>(i);
    return -1;
}

// Searches from the innermost panel outwards, since later panels are drawn over earlier ones. The
// border column shared by a parent and its sub-menu thus counts as the sub-menu's, and a stylus
// crossing it does not close the sub-menu.
int MenuTracker::panelAt(Point at) const
{
    for (std::size_t i = panels.size(); i-- > 0;)
        if (panels[i].rect.contains(at.x, at.y))
            return static_cast<int>(i);
    return -1;
}

bool MenuTracker::selectable(const Panel& panel, int item) const
{
    return item >= 0 && static_cast<std::size_t>(item) < panel.menu->count() &&
           !panel.menu->item(static_cast<std::size_t>(item)).separator;
}

void MenuTracker::draw(DeviceContext& dc)
{
    for (const Panel& panel : panels) {
        look::frame(dc, panel.rect, look::ink, look::paper);
        for (std::size_t i = 0; i < panel.menu->count(); ++i) {
            const Menu::Item& item = panel.menu->item(i);
            const Rect r = itemRect(panel, static_cast<int>(i));
            if (item.separator) {
                // In a row of 7 pixels the line is at offset 3, with three pixels above and below
                // it.
                dc.fillRect({r.x + 2, r.y + separatorHeight / 2, r.w - 4, 1}, Brush::solid(look::shadow));
                continue;
            }
            const bool hot = panel.hot == static_cast<int>(i);
            const Colour colour = hot ? look::paper : look::ink;
            if (hot)
                dc.fillRect(r, Brush::solid(look::ink));
            // The 7 is the height allowed for the glyph: in a row of 17 it starts 5 pixels down.
            const std::int32_t glyphTop = r.y + (r.h - 7) / 2;
            if (item.checked)
                look::glyph(dc, look::Glyph::Check, r.x + 5, glyphTop, colour);
            look::text(dc, item.text.c_str(), {r.x + gutter, r.y, r.w - gutter - arrowRoom, r.h},
                       DeviceContext::Align::Left, colour);
            // Shares the text's rectangle, aligned to the other side. They do not collide because
            // panelSize adds the widest shortcut to the widest text.
            if (!item.shortcut.empty())
                look::text(dc, item.shortcut.c_str(), {r.x + gutter, r.y, r.w - gutter - arrowRoom, r.h},
                           DeviceContext::Align::Right, colour);
            if (item.submenu)
                look::glyph(dc, look::Glyph::ArrowRight, r.right() - 10, glyphTop, colour);
        }
    }
}

// Callers take area() before they change the panels and pass it here. What was covered then and is
// not now is given back to whatever lies beneath; the current panels are then redrawn whole.
void MenuTracker::shown(const Region& before)
{
    Region gone = before;
    const Region now = area();
    for (int i = 0; i < now.rectCount(); ++i)
        gone.subtract(now.rectAt(i));
    if (!gone.empty())
        shell.uncover(gone);
    shell.redraw(now);
}

void MenuTracker::setHot(std::size_t panel, int item)
{
    if (panels[panel].hot == item)
        return;
    // The whole panel is redrawn, as both the old row and the new one change.
    panels[panel].hot = item;
    shell.redraw(panels[panel].rect);
}

// Drops the panel at this position and all those inside it. The root is never dropped here, and a
// position past the end does nothing, so callers need not check whether a sub-menu is open.
void MenuTracker::closeFrom(std::size_t panel)
{
    if (panel == 0 || panel >= panels.size())
        return;
    const Region before = area();
    panels.resize(panel);
    // Without this, openSubmenu would take the item's sub-menu for open and refuse to show it
    // again.
    panels.back().opened = -1;
    shown(before);
}

// Puts the item's sub-menu on the stack just after its panel, replacing any other opened from
// there. An item without a sub-menu, or with an empty or already open one, changes nothing, so
// repeated stylus moves over a row do not reopen it.
void MenuTracker::openSubmenu(std::size_t panel, int item, bool byKeyboard)
{
    const Menu* inner = panels[panel].menu->submenu(static_cast<std::size_t>(item));
    if (!inner || inner->count() == 0 || panels[panel].opened == item)
        return;
    closeFrom(panel + 1);
    const Region before = area();
    // Sub-menus stay within the same limits as their root: the program's area for a drop-down, the
    // caller's rectangle for a pop-up.
    const Rect inside = bar ? shell.programArea() : within;
    Panel opened{inner, placeSubmenu(panelSize(*inner, 0), panels[panel].rect, itemRect(panels[panel], item), inside)};
    if (byKeyboard)
        opened.hot = selectable(opened, 0) ? 0 : -1;
    panels[panel].hot = item;
    panels[panel].opened = item;
    panels.push_back(opened);
    shown(before);
}

// Makes the highlight follow the stylus. Sliding from row 2 with its sub-menu open to row 3 closes
// that sub-menu, then highlights 3 and opens its own if it has one. A separator or the border
// counts as no row and closes it too.
void MenuTracker::track(std::size_t panel, Point at)
{
    const int item = itemAt(panels[panel], at);
    const int hot = selectable(panels[panel], item) ? item : -1;
    if (panels[panel].opened >= 0 && panels[panel].opened != hot)
        closeFrom(panel + 1);
    setHot(panel, hot);
    if (hot >= 0 && panels[panel].menu->submenu(static_cast<std::size_t>(hot)))
        openSubmenu(panel, hot, false);
}

// An item with a sub-menu never ends the menu. On a stylus release track has usually opened it
// already, so openSubmenu returns at once and the menu stays up.
void MenuTracker::activate(std::size_t panel, int item, bool byKeyboard)
{
    if (!selectable(panels[panel], item))
        return;
    const Menu::Item& chosenItem = panels[panel].menu->item(static_cast<std::size_t>(item));
    if (chosenItem.submenu) {
        openSubmenu(panel, item, byKeyboard);
        return;
    }
    chosen = chosenItem.id;
    finish();
}

// Replaces the whole stack with another button's menu inside the same modal loop. A button with an
// empty menu is refused, and the current menu stays open.
void MenuTracker::switchButton(std::size_t to, bool byKeyboard)
{
    if (!bar || to == button || bar->menuAt(to).count() == 0)
        return;
    const Region before = area();
    button = to;
    firstHot = byKeyboard ? 0 : -1;
    // Builds the new root from button and firstHot, so both must be set first.
    layout(shell.clientRect());
    bar->showOpen(static_cast<int>(button));
    shown(before);
}

void MenuTracker::stylus(const Message& message)
{
    const Point at = stylusPoint(message.lParam);
    const int panel = panelAt(at);
    // Buttons are looked for only with a menu bar; for a pop-up a press outside the panels always
    // cancels.
    const int onButton = bar ? bar->buttonAt(at) : -1;
    switch (message.id) {
    case msg::LeftButtonDown:
    case msg::RightButtonDown:
        if (panel >= 0)
            track(static_cast<std::size_t>(panel), at);
        else if (onButton >= 0 && static_cast<std::size_t>(onButton) != button)
            switchButton(static_cast<std::size_t>(onButton), false);
        else
            cancel();
        break;
    // Moving along the strip changes menus without a new press.
    case msg::MouseMove:
        if (panel >= 0)
            track(static_cast<std::size_t>(panel), at);
        else if (onButton >= 0)
            switchButton(static_cast<std::size_t>(onButton), false);
        else if (panels.back().opened < 0)
            setHot(panels.size() - 1, -1);
        break;
    case msg::LeftButtonUp:
    case msg::RightButtonUp:
        // A release outside the panels is ignored, so letting go of the button that opened the
        // menu leaves it open.
        if (panel >= 0)
            activate(static_cast<std::size_t>(panel), itemAt(panels[static_cast<std::size_t>(panel)], at), false);
        break;
    default: break;
    }
}

// Moves the innermost panel's highlight, skipping separators and wrapping at the ends. With four
// items, Up from 0 gives (0 - 1 + 4) % 4 = 3; with no highlight, Down starts at 0 and Up at 3. The
// bound on tries ends the search in a menu of separators only.
void MenuTracker::step(int direction)
{
    Panel& panel = panels.back();
    const int count = static_cast<int>(panel.menu->count());
    int item = panel.hot;
    for (int tries = 0; tries < count; ++tries) {
        item = item < 0 ? (direction > 0 ? 0 : count - 1) : (item + direction + count) % count;
        if (selectable(panel, item)) {
            setHot(panels.size() - 1, item);
            return;
        }
    }
}

void MenuTracker::key(std::uint32_t code)
{
    const std::size_t last = panels.size() - 1;
    switch (code) {
    case key::Up: step(-1); break;
    case key::Down: step(+1); break;
    case key::Right:
        if (panels[last].hot >= 0 && panels[last].menu->submenu(static_cast<std::size_t>(panels[last].hot)))
            openSubmenu(last, panels[last].hot, true);
        else if (bar)
            switchButton((button + 1) % bar->buttonCount(), true);
        break;
    // The count is added before the 1 is taken off because button is unsigned: from button 0 of 3,
    // (0 + 3 - 1) % 3 = 2.
    case key::Left:
        if (last > 0)
            closeFrom(last);
        else if (bar)
            switchButton((button + bar->buttonCount() - 1) % bar->buttonCount(), true);
        break;
    case key::Return:
    // With no row highlighted, hot is -1, which activate turns away.
    case key::Space: activate(last, panels[last].hot, true); break;
    case key::Escape:
        if (last > 0)
            closeFrom(last);
        else
            cancel();
        break;
    case key::Alt:
    case key::F10: cancel(); break;
    default: break;
    }
}

void MenuTracker::input(const Message& message)
{
    if (message.id == msg::KeyDown)
        key(static_cast<std::uint32_t>(message.wParam));
    else
        stylus(message);
}

void MenuTracker::cancel()
{
    chosen = 0;
    finish();
}

// Blocks in the nested loop and hands the id straight to the caller; nothing is posted from here.
std::uint32_t trackPopupMenu(Window& window, const Menu& menu, std::int32_t x, std::int32_t y)
{
    if (!window.exists())
        return 0;
    Shell& shell = window.shell();
    MenuTracker tracker(shell, menu, {x, y}, shell.programArea());
    return tracker.run();
}

} // namespace platform

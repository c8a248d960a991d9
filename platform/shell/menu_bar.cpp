/*
 * Runs the row of buttons along the bottom of the shell's client area and the menus that open
 * above them. A press or the keyboard picks a button, a MenuTracker runs its menu, and the chosen
 * id is posted as a command message. Button positions are not stored but measured from the labels
 * each time, so drawing and hit testing agree. Until create() succeeds the strip is empty, though
 * buttons can already be added.
 */
#include "platform/shell/menu_bar.h"

#include "platform/draw/surface_window.h"
#include "platform/services.h"
#include "platform/shell/look.h"
#include "platform/shell/menu_layout.h"
#include "platform/shell/menu_tracker.h"
#include "platform/shell/shell.h"

namespace platform {
namespace {

// Room left and right of a button's label.
constexpr std::int32_t buttonPadding = 8;

} // namespace

bool MenuBar::create()
{
    if (created || !shell.window().exists())
        return false;
    // Must be set before strip() is called, which returns an empty rectangle while created is
    // false.
    created = true;
    const Rect r = strip();
    shell.window().invalidate(&r);
    shell.redraw(r);
    return true;
}

void MenuBar::destroy()
{
    if (!created)
        return;
    // Taken while created is still true; afterwards strip() would be empty and the area under the
    // bar would not be uncovered.
    const Rect r = strip();
    created = false;
    buttons.clear();
    openIndex = -1;
    shell.uncover(Region(r));
}

// Each menu is held by pointer, so the returned reference outlives growth of buttons, until
// destroy(). With a repeated command, dropDown() finds the first button.
Menu& MenuBar::addButton(std::uint32_t command, const char* label)
{
    buttons.push_back({command, label ? label : "", std::make_unique<Menu>()});
    if (created)
        shell.redraw(strip());
    return *buttons.back().menu;
}

Menu* MenuBar::dropDown(std::uint32_t command)
{
    for (Button& b : buttons)
        if (b.command == command)
            return b.menu.get();
    return nullptr;
}

Rect MenuBar::strip() const
{
    if (!created)
        return {};
    const Rect client = shell.clientRect();
    return {client.x, client.bottom() - look::menuBarHeight, client.w, look::menuBarHeight};
}

// Adds up the widths before index: labels 30 and 40 wide make buttons of 46 and 56, the second
// starting 46 from the left. An index past the end gives zero width. The top row is left to the
// bar's shadow line.
Rect MenuBar::buttonRect(std::size_t index) const
{
    const Rect bar = strip();
    std::int32_t x = bar.x;
    for (std::size_t i = 0; i < index && i < buttons.size(); ++i)
        x += look::font().textWidth(buttons[i].label.c_str()) + 2 * buttonPadding;
    const std::int32_t w =
        index < buttons.size() ? look::font().textWidth(buttons[index].label.c_str()) + 2 * buttonPadding : 0;
    return {x, bar.y + 1, w, bar.h - 1};
}

// The index must name an existing button. The panel's bottom edge meets the top of the strip
// before keepInside fits it to the program area.
Rect MenuBar::dropDownRect(std::size_t index) const
{
    Rect r = menulayout::panelSize(*buttons[index].menu, 0);
    r.x = buttonRect(index).x;
    r.y = strip().y - r.h;
    return menulayout::keepInside(r, shell.programArea());
}

int MenuBar::buttonAt(Point at) const
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttonRect(i).contains(at.x, at.y))
            return static_cast<int>(i);
    return -1;
}

void MenuBar::draw(DeviceContext& dc) const
{
    const Rect bar = strip();
    dc.fillRect(bar, Brush::solid(look::face));
    dc.fillRect({bar.x, bar.y, bar.w, 1}, Brush::solid(look::shadow));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Rect r = buttonRect(i);
        const bool open = openIndex == static_cast<int>(i);
        if (open)
            dc.fillRect(r, Brush::solid(look::ink));
        look::text(dc, buttons[i].label.c_str(), r, DeviceContext::Align::Centre, open ? look::paper : look::ink);
    }
}

// Marks the button drawn inverted; -1 matches none. An unchanged index returns early and saves a
// redraw.
void MenuBar::showOpen(int index)
{
    if (index == openIndex)
        return;
    openIndex = index;
    if (created)
        shell.redraw(strip());
}

void MenuBar::press(Point at)
{
    const int index = buttonAt(at);
    if (index >= 0)
        open(static_cast<std::size_t>(index), false);
}

void MenuBar::openByKeyboard()
{
    if (!buttons.empty())
        open(0, true);
}

void MenuBar::open(std::size_t index, bool byKeyboard)
{
    MenuTracker tracker(shell, *this, index, byKeyboard);
    // A result of 0 posts nothing, so an item with id 0 cannot send a command. The message is
    // posted only after run() has returned.
    if (const std::uint32_t id = tracker.run())
        services().postMessage({msg::Command, id, 0});
}

} // namespace platform

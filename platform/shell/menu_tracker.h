#pragma once
// A menu on the screen while the user chooses from it: a white panel with a black border, one
// row per item (a separator is a thin grey line, a checked item shows its check mark, an item
// with a sub-menu an arrow), the highlighted row inverted. A sub-menu opens when its item is
// highlighted, beside it and never over it (menulayout::placeSubmenu): a tap on the item leaves
// the sub-menu open and chooses nothing.
//  - the stylus highlights the item under it; releasing on an item chooses it (so a press on a
//    menu bar button, a drag up and a release on an item chooses too); a press outside every
//    panel closes the menu and chooses nothing (its release then reaches nothing);
//  - Up and Down move the highlight, Right opens a sub-menu (or, from the menu bar, the next
//    button's menu), Left closes one (or moves to the previous button), Return or Space
//    chooses, Escape closes the innermost panel; F10 and Alt close the menu.
// A menu opened from the menu bar sits above the strip, its left edge at its button's; a
// pop-up is placed with its top-left corner at a point, moved as little as needed to stay
// inside an area (the program's area: a menu never covers the menu bar strip).
#include "platform/shell/overlay.h"

#include <cstdint>
#include <vector>

namespace platform {

class Menu;
class MenuBar;
class Shell;
class Window;

class MenuTracker final : public Overlay {
public:
    // A pop-up with its top-left corner at `at`, kept inside `within`, at least minWidth wide,
    // with the item at position `hot` highlighted at first (-1: none).
    MenuTracker(Shell& shell, const Menu& menu, Point at, const Rect& within, std::int32_t minWidth = 0,
                int hot = -1);
    // The drop-down of a menu bar button; opened from the keyboard, its first item is
    // highlighted.
    MenuTracker(Shell& shell, MenuBar& bar, std::size_t button, bool byKeyboard);

    // Shows the menu and waits for the user: the id of the item chosen, 0 for none (an empty
    // menu is not shown at all).
    std::uint32_t run();

    Region area() const override;
    void draw(DeviceContext& dc) override;
    void layout(const Rect& client) override;
    void input(const Message& message) override;
    void cancel() override;

private:
    struct Panel {
        const Menu* menu;
        Rect rect;
        int hot = -1;
        // The item whose sub-menu is open beside this panel, -1 for none.
        int opened = -1;
    };

    const Menu& rootMenu() const;
    Rect placeRoot() const;
    Rect itemRect(const Panel& panel, int item) const;
    int itemAt(const Panel& panel, Point at) const;
    int panelAt(Point at) const;
    bool selectable(const Panel& panel, int item) const;
    void track(std::size_t panel, Point at);
    void setHot(std::size_t panel, int item);
    void openSubmenu(std::size_t panel, int item, bool byKeyboard);
    void closeFrom(std::size_t panel);
    void step(int direction);
    void activate(std::size_t panel, int item, bool byKeyboard);
    void switchButton(std::size_t to, bool byKeyboard);
    void stylus(const Message& message);
    void key(std::uint32_t code);
    // Shows the panels as they are now, given the area they covered before.
    void shown(const Region& before);

    Shell& shell;
    const Menu* popup = nullptr;
    MenuBar* bar = nullptr;
    std::size_t button = 0;
    Point origin;
    Rect within;
    std::int32_t minWidth = 0;
    int firstHot = -1;
    std::vector<Panel> panels;
    std::uint32_t chosen = 0;
};

// Shows menu as a pop-up at (x, y) in the window's program area and waits for the user: the id
// of the item chosen, 0 when the menu was dismissed (or there is no window).
std::uint32_t trackPopupMenu(Window& window, const Menu& menu, std::int32_t x, std::int32_t y);

} // namespace platform

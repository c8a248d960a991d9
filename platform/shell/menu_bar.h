#pragma once
// The menu bar strip, 26 pixels high across the bottom of the window as on the handheld, with
// drop-down buttons from the left. Tapping a button (or F10, or pressing and releasing Alt)
// opens its menu above the strip; the item chosen is posted to the window as a Command message
// carrying the item's id. The program paints only the area above the strip.
#include "platform/draw/draw_types.h"
#include "platform/messages.h"
#include "platform/shell/menu.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class DeviceContext;
class Shell;

class MenuBar {
public:
    explicit MenuBar(Shell& shell) : shell(shell) {}
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Puts the strip in the window; false when it is there already or there is no window.
    bool create();
    // Takes the strip and its buttons away.
    void destroy();
    bool exists() const { return created; }

    // A drop-down button right of those added before, labelled; returns its menu to fill.
    // command names the button, as the program fetches its menu again (dropDown).
    Menu& addButton(std::uint32_t command, const char* label);
    // The drop-down menu of the button with this command; null when there is none.
    Menu* dropDown(std::uint32_t command);

    // The strip's rectangle in the client area; empty without a menu bar.
    Rect strip() const;

    // For the shell: drawing, a press on the strip, the keyboard's way in.
    void draw(DeviceContext& dc) const;
    void press(Point at);
    void openByKeyboard();

    // For the menus it opens: the buttons, and which one shows its menu open (-1 none).
    std::size_t buttonCount() const { return buttons.size(); }
    Rect buttonRect(std::size_t index) const;
    // Where the button's menu opens: above the strip, its left edge at the button's.
    Rect dropDownRect(std::size_t index) const;
    // The button under a point, -1 for none.
    int buttonAt(Point at) const;
    Menu& menuAt(std::size_t index) { return *buttons[index].menu; }
    const std::string& buttonLabel(std::size_t index) const { return buttons[index].label; }
    void showOpen(int index);

private:
    void open(std::size_t index, bool byKeyboard);

    struct Button {
        std::uint32_t command;
        std::string label;
        std::unique_ptr<Menu> menu;
    };
    Shell& shell;
    std::vector<Button> buttons;
    bool created = false;
    int openIndex = -1;
};

} // namespace platform

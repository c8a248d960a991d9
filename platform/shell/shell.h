#pragma once
// What the handheld's shell and system drew natively, drawn here by the window itself over the
// program's client area: the menu bar strip (menu_bar.h), the edit controls (edit_control.h)
// and the overlays that run a modal loop (menus, message boxes, dialogs; overlay.h). The
// program's drawing never covers them, and input meant for them never reaches the program:
//  - a press on the strip or on an edit control belongs to it until the release;
//  - while an overlay is open, all input goes to the top one (modal_loop.h);
//  - a press that closed an overlay (a tap outside a menu) is swallowed up to its release;
//  - keys go to the focused edit control when there is one; F10, or Alt pressed and released
//    alone, opens the menu bar.
// Text input (the desktop's way of typing, the handheld's soft input panel) is on while the
// keyboard is raised, or an edit control has the focus (while no overlay is open), or the top
// overlay's edit field does.
// A window not shown yet is shown when an overlay opens in it.
#include "platform/draw/region.h"
#include "platform/messages.h"
#include "platform/shell/menu_bar.h"

#include <string>
#include <vector>

namespace platform {

class DeviceContext;
class EditControl;
class Overlay;
class SurfaceWindow;

class Shell {
public:
    explicit Shell(SurfaceWindow& window) : win(window), bar(*this) {}
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    ~Shell();

    MenuBar& menuBar() { return bar; }
    SurfaceWindow& window() { return win; }
    // The client area, and the part of it the program paints (above the menu bar strip).
    Rect clientRect() const;
    Rect programArea() const;

    // Overlays: open draws it on top of everything, close takes it away and asks the program
    // to paint what it uncovers. Closing one that is not open does nothing.
    void open(Overlay& overlay);
    void close(Overlay& overlay);
    bool modal() const { return !overlays.empty(); }
    // The modal loop's input goes to the top overlay.
    void modalInput(const Message& message);
    // After a modal loop: a stylus button still held belongs to the overlay that took its
    // press, so its release must reach nothing.
    void modalEnded();

    // Edit controls of the window (EditControl::create and its destructor call these).
    void attach(EditControl& control);
    void detach(EditControl& control);
    // The control that gets the keys; null: the program's window.
    void setFocus(EditControl* control);
    EditControl* focus() const { return focused; }
    // The program's window takes the keys back.
    void takeFocus() { setFocus(nullptr); }
    // The soft input panel: raised, typed text comes as TextInput messages.
    void showKeyboard(bool raised);
    bool keyboardShown() const { return keyboard; }
    // Text input follows the keyboard, the focus and the top overlay; call after they change.
    void updateTextInput();

    // Draws every part of the shell that meets area, from the bottom up: strip, visible edit
    // controls, overlays.
    void redraw(const Region& area);
    void redraw(const Rect& area) { redraw(Region(area)); }
    // A part moved or went away from old: the program paints there again, the shell redraws.
    void uncover(const Region& old);
    // Takes the shell's parts out of region (what the program's drawing may reach).
    void exclude(Region& region) const;
    bool coversAnything() const;

    // From the window, for each message outside a modal loop: true when the shell took it.
    bool route(const Message& message);
    // A press the shell took is still going on (its moves and release are the shell's, even
    // outside the window).
    bool holdsPress() const { return press != Press::None && press != Press::Program; }
    // The client area has a new size (its pixels were cleared): everything is placed again and
    // drawn.
    void layout();
    // The window goes away: overlays are cancelled, edit controls and menu bar let go.
    void reset();
    // The window lost the keyboard to another one: an Alt pressed here no longer counts.
    void keyboardLost() { altAlone = false; }

    // The desktop clipboard, for the edit controls.
    std::string clipboardText();
    void setClipboardText(const std::string& text);

private:
    enum class Press { None, Program, Strip, Edit, Swallow };
    bool stylus(const Message& message);
    bool keyDown(const Message& message);
    bool keyUp(const Message& message);
    EditControl* editAt(Point at) const;
    EditControl* keyTarget() const;

    SurfaceWindow& win;
    MenuBar bar;
    std::vector<Overlay*> overlays;
    std::vector<EditControl*> edits;
    EditControl* focused = nullptr;
    bool keyboard = false;
    Press press = Press::None;
    EditControl* pressedEdit = nullptr;
    // Alt went down with no other key since: its release opens the menu bar.
    bool altAlone = false;
    // The stylus buttons held, as the last stylus message said.
    std::uintptr_t buttonsHeld = 0;
};

} // namespace platform

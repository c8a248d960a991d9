#pragma once
// The one native control of the handheld program: a single-line edit control that lives in
// the window at a rectangle of the program's choosing, over the program's drawing. The program
// creates it in the window, places it, shows and hides it, sets and reads its text (UTF-8),
// gives it the keyboard and raises the soft keyboard for it. While it has the focus every key
// goes to it and none to the program's window: Return is swallowed and told to the owner
// (onEnter); Escape is told to the owner (onEscape) and then reaches the control as well.
// A tap on it gives it the focus and places the caret.
// The owner's element (NativeControl / EditBox) wraps one of these.
#include "platform/shell/edit_field.h"

#include <string>

namespace platform {

class Shell;
class Window;

// What the owner hears of the control.
class EditHooks {
public:
    virtual void onEnter() = 0;
    virtual void onEscape() = 0;

protected:
    ~EditHooks() = default;
};

class EditControl {
public:
    explicit EditControl(EditHooks* hooks = nullptr) : hooks(hooks) { field.setRect({0, 0, 100, 20}); }
    // Leaves the window.
    ~EditControl();
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    // Puts the control in the window at its rectangle ((0, 0, 100, 20) until setRect), shown or
    // hidden as setVisible last said (hidden at first); false when the window does not exist
    // or the control is in it already.
    bool create(Window& window);
    void destroy();
    bool exists() const { return home != nullptr; }

    void setRect(const Rect& rect);
    const Rect& rect() const { return field.rect(); }
    // Kept before the control exists too; hiding the focused control gives the keys back to
    // the program's window.
    void setVisible(bool visible);
    bool isVisible() const { return visible; }
    // The whole text is selected, so that typing replaces it.
    void setText(const char* text);
    const std::string& text() const { return field.text(); }
    void focus();
    bool hasFocus() const { return field.focused(); }
    void showKeyboard();
    void hideKeyboard();

    // For the shell.
    bool shown() const { return home && visible; }
    void draw(DeviceContext& dc) const { field.draw(dc); }
    void input(const Message& message);
    void focusChanged(bool focused) { field.setFocused(focused); }
    // The window went away; the text is kept.
    void windowGone();

private:
    EditHooks* hooks;
    Shell* home = nullptr;
    bool visible = false;
    EditField field;
};

} // namespace platform

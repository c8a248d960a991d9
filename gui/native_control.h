#pragma once
// An element that stands for a control the platform draws and runs itself, over the program's
// drawing: the window's single-line edit control (platform/shell/edit_control.h), the only
// native control the program has.
//
// The element's Visible flag is the control's visibility: setFlags (and setVisible) show and
// hide the control, before or after it is in the window. A native control starts hidden.
// setRect moves the control with the element. The control draws itself and takes its own taps
// and keys, so the element's own draw and stylus operations are the base ones.
#include "gui/element.h"
#include "platform/shell/edit_control.h"

#include <string>

namespace platform {
class Window;
}

// What the control tells its owner (Return, Escape) arrives through platform::EditHooks, which
// EditBox implements.
class NativeControl : public Element, protected platform::EditHooks {
public:
    NativeControl();

    void setFlags(ElementFlags flags) override;
    void setRect(const platform::Rect& rect) override;

    void setText(const char* text);
    // The control's text (UTF-8).
    const std::string& getText() const { return control.text(); }
    // Gives the control the keyboard.
    void focus() { control.focus(); }
    // The soft keyboard, raised and lowered for the control.
    void showKeyboard() { control.showKeyboard(); }
    void hideKeyboard() { control.hideKeyboard(); }

protected:
    ~NativeControl() = default;
    // Puts the control into the window at the element's rectangle and visibility; false when
    // the window does not exist or the control is in it already.
    bool createIn(platform::Window& window);

private:
    platform::EditControl control{this};
};

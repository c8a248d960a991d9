#pragma once
// The editors' in-place text field: a NativeControl over the window's edit control, shown at
// first. Return in it is told to onEnter and goes no further; Escape is told to onEscape and
// also reaches the control. Owners override the two.
#include "gui/native_control.h"

class EditBox : public NativeControl {
public:
    EditBox() { setVisible(true); }

    // Puts the control into the window (once the window exists, e.g. at the owner's first draw).
    bool create(platform::Window& window) { return createIn(window); }

    void onEnter() override {}
    void onEscape() override {}

protected:
    ~EditBox() = default;
};

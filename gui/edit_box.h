#pragma once
// The editors' in-place text field: a NativeControl over the window's edit control, shown at
// first. Return in it is told to `entered` and goes no further; Escape is told to `escaped` and
// also reaches the control. Owners set the two.
#include "gui/native_control.h"

#include <functional>

class EditBox : public NativeControl {
public:
    EditBox() { setVisible(true); }

    // Puts the control into the window (once the window exists, e.g. at the owner's first draw).
    bool create(platform::Window& window) { return createIn(window); }

    std::function<void()> entered;
    std::function<void()> escaped;

    void onEnter() override
    {
        if (entered)
            entered();
    }
    void onEscape() override
    {
        if (escaped)
            escaped();
    }
};

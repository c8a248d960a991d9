/*
 * Keeps a platform edit control in step with its element: flags and rectangle go to the base
 * element first, then to the control, and createIn() hands over both again just before creating
 * it.
 */
#include "gui/native_control.h"

NativeControl::NativeControl() { Element::setFlags(flags().without(ElementFlag::Visible)); }

void NativeControl::setFlags(ElementFlags flags)
{
    Element::setFlags(flags);
    control.setVisible(flags.has(ElementFlag::Visible));
}

void NativeControl::setRect(const platform::Rect& rect)
{
    Element::setRect(rect);
    control.setRect(rect);
}

void NativeControl::setText(const char* text) { control.setText(text); }

bool NativeControl::createIn(platform::Window& window)
{
    control.setRect(getRect());
    control.setVisible(isVisible());
    return control.create(window);
}

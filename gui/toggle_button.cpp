/*
 * Keeps a state of 0 or 1 that also picks the face drawn, and routes presses through setOn and
 * setOff so that they notify as calls from code do.
 */
#include "gui/toggle_button.h"

void ToggleButton::setImage(Bitmap& faces)
{
    image = &faces;
    setRect({area.x, area.y, faces.width() / 2, faces.height()});
}

void ToggleButton::setOn()
{
    // Set before the callback, so that isOn already gives the new state there.
    state = 1;
    if (onSwitchOn)
        onSwitchOn();
    invalidate(area);
}

void ToggleButton::setOff()
{
    state = 0;
    if (onSwitchOff)
        onSwitchOff();
    invalidate(area);
}

void ToggleButton::showOn(bool on)
{
    state = on ? 1 : 0;
    invalidate(area);
}

void ToggleButton::drawImage(platform::DeviceContext& dc, Bitmap& faces)
{
    faces.blit(dc, state * area.w, 0, area.w, area.h, area.x, area.y);
}

bool ToggleButton::stylusDown(StylusButton, std::int32_t, std::int32_t)
{
    state = (state + 1) % 2;
    if (state == 1)
        setOn();
    else
        setOff();
    return true;
}

#include "gui/main_screen/popup_slider.h"

#include "gui/window_element.h"

#include <algorithm>

PopupSlider::PopupSlider(double stepSize)
{
    slider.orientation = Orientation::Vertical;
    step = stepSize;
}

void PopupSlider::openBelow(Element& control)
{
    WindowElement* frame = control.getWindow();
    if (!frame)
        return;
    const platform::Rect& c = control.getRect();
    const platform::Rect& room = frame->getRect();
    // Below the control, as tall as there is room for in a small window.
    const std::int32_t h = std::max<std::int32_t>(0, std::min(height, room.bottom() - c.bottom()));
    const std::int32_t x = std::max(room.x, std::min(c.x, room.right() - width));
    setRect({x, c.bottom(), width, h});
    frame->openModal(*this);
}

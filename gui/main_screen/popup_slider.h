#pragma once
// The pop-up slider of the volume and tempo controls: a vertical slider panel, 20 x 220
// pixels, opened as a modal child of the window element just below its control (and moved
// as little as needed to stay inside the application area, or cut to it). Its value runs from
// 0 at the top to 1 at the bottom; the control maps it to its own quantity. A tap outside it
// closes it.
#include "gui/slider_panel.h"

class PopupSlider : public SliderPanel {
public:
    static constexpr std::int32_t width = 20;
    static constexpr std::int32_t height = 220;

    // The control sets onValueChanged: the slider's value, 0 (top) ... 1 (bottom).
    explicit PopupSlider(double stepSize);

    // Opens the panel below control, over the window element that holds it.
    void openBelow(Element& control);

    // Told where the press that closed the panel was (a press outside it).
    std::function<void(std::int32_t, std::int32_t)> onPressedOutside;
    void pressedOutside(std::int32_t x, std::int32_t y) override
    {
        if (onPressedOutside)
            onPressedOutside(x, y);
    }
};

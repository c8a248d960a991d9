#pragma once
// A slider between two arrow buttons that step its value by a fixed amount: once per tap (at
// the release, when it is over the button), and while held again after 300 ms and then every
// 100 ms. Horizontal: decrement at the left, increment at the right; vertical: decrement at
// the top, increment at the bottom. Each button is `buttonSize` (12) pixels along the slider.
//
// Owners set onValueChanged and onValueCommitted, which get the slider's notifications and
// every step (a step raises both, with the clamped value). They
// set the step, the thumb fraction and, on the slider, the value, page step and orientation.
#include "gui/arrow_button.h"
#include "gui/container.h"
#include "gui/slider.h"

class SliderPanel : public Container {
public:
    // Rect (0, 0, 16, 16); the slider and the two buttons are its children.
    SliderPanel();

    std::function<void(double)> onValueChanged;
    std::function<void(double)> onValueCommitted;

    // The slider's value plus (minus) the step, clamped; both notifications with the clamped
    // value; the slider repainted.
    void stepUp();
    void stepDown();

    // Lays out the buttons and the slider (along the slider's orientation).
    void setRect(const platform::Rect& rect) override;
    // Gives the slider its thumb fraction and the arrows their directions, then draws the parts.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;

    std::int32_t buttonSize = 12;
    double step = 0.1;
    double thumbFraction = 0.0;

    // The parts. Owners set the slider's orientation before the panel's rect (the layout
    // follows it) and its value and page step at any time. The slider's notifications are the
    // panel's; an arrow steps the panel at its click and at every repeat.
    Slider slider;
    ArrowButton decrement;
    ArrowButton increment;

private:
    void stepBy(double sign);
};

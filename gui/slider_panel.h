#pragma once
// A slider between two arrow buttons that step its value by a fixed amount: once per tap (at
// the release, when it is over the button), and while held again after 300 ms and then every
// 100 ms. Horizontal: decrement at the left, increment at the right; vertical: decrement at
// the top, increment at the bottom. Each button is `buttonSize` (12) pixels along the slider.
//
// Owners derive a small class overriding onValueChanged and onValueCommitted, which get the
// slider's notifications and every step (a step raises both, with the clamped value). They
// set the step, the thumb fraction and, on the slider, the value, page step and orientation.
#include "gui/arrow_button.h"
#include "gui/container.h"
#include "gui/slider.h"

class SliderPanel : public Container {
public:
    // Rect (0, 0, 16, 16); the slider and the two buttons are its children.
    SliderPanel();

    virtual void onValueChanged(double) {}
    virtual void onValueCommitted(double) {}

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

private:
    class PanelSlider : public Slider {
    public:
        explicit PanelSlider(SliderPanel& owner) : panel(owner) {}
        void onValueChanged(double v) override { panel.onValueChanged(v); }
        void onValueCommitted(double v) override { panel.onValueCommitted(v); }

    private:
        SliderPanel& panel;
    };

    // An arrow that steps the panel at its click and at every repeat.
    class StepButton : public ArrowButton {
    public:
        StepButton(SliderPanel& owner, double direction) : panel(owner), sign(direction) {}
        void onClick() override { panel.stepBy(sign); }
        void repeat() override { panel.stepBy(sign); }

    private:
        SliderPanel& panel;
        double sign;
    };

    void stepBy(double sign);

public:
    // The parts. Owners set the slider's orientation before the panel's rect (the layout
    // follows it) and its value and page step at any time.
    PanelSlider slider{*this};
    StepButton decrement{*this, -1.0};
    StepButton increment{*this, +1.0};
};

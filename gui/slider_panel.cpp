/*
 * Joins a slider and two arrows into one control whose owner hears from a single pair of
 * callbacks. Stylus moves on the slider are forwarded by lambdas, while an arrow goes through
 * stepBy, which has to notify and repaint by itself because setValue does neither.
 */
#include "gui/slider_panel.h"

SliderPanel::SliderPanel()
{
    area = {0, 0, 16, 16};
    // The owner may leave either callback empty, and calling an empty std::function would throw.
    slider.onValueChanged = [this](double v) {
        if (onValueChanged)
            onValueChanged(v);
    };
    slider.onValueCommitted = [this](double v) {
        if (onValueCommitted)
            onValueCommitted(v);
    };
    decrement.onClick = decrement.onRepeat = [this] { stepBy(-1.0); };
    increment.onClick = increment.onRepeat = [this] { stepBy(+1.0); };
    addChild(slider);
    addChild(decrement);
    addChild(increment);
}

void SliderPanel::stepUp() { stepBy(+1.0); }

void SliderPanel::stepDown() { stepBy(-1.0); }

void SliderPanel::stepBy(double sign)
{
    slider.setValue(slider.getValue() + sign * step);
    if (onValueChanged)
        onValueChanged(slider.getValue());
    // The value is read afresh, since the owner's onValueChanged may have moved the slider, as a
    // snapping owner does.
    if (onValueCommitted)
        onValueCommitted(slider.getValue());
    slider.invalidate(slider.getRect());
}

void SliderPanel::setRect(const platform::Rect& r)
{
    area = r;
    const std::int32_t s = buttonSize;
    if (slider.orientation == Orientation::Vertical) {
        decrement.setRect({r.x, r.y, r.w, s});
        slider.setRect({r.x, r.y + s, r.w, r.h - 2 * s});
        increment.setRect({r.x, r.y + r.h - s, r.w, s});
    } else {
        decrement.setRect({r.x, r.y, s, r.h});
        slider.setRect({r.x + s, r.y, r.w - 2 * s, r.h});
        increment.setRect({r.x + r.w - s, r.y, s, r.h});
    }
}

bool SliderPanel::draw(platform::DeviceContext& dc, DrawKind kind)
{
    // Handed over at each draw, so a new thumbFraction takes effect at the next one.
    slider.setThumbFraction(thumbFraction);
    const bool vertical = slider.orientation == Orientation::Vertical;
    decrement.setDirection(vertical ? ArrowPainter::Up : ArrowPainter::Left);
    increment.setDirection(vertical ? ArrowPainter::Down : ArrowPainter::Right);
    return Container::draw(dc, kind);
}

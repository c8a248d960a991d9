#include "gui/main_screen/tempo_control.h"

#include <algorithm>

TempoControl::TempoControl() { setCaption(0.0); }

void TempoControl::setCaption(double bpm)
{
    captionText.clear();
    captionText.appendNumber(static_cast<int>(bpm));
    caption = captionText.str();
    invalidate(area);
}

void TempoControl::showTempo(double bpm)
{
    panel.slider.setValue(1.0 - bpm / maxTempo);
    setCaption(bpm);
}

void TempoControl::onClick() { panel.openBelow(*this); }

void TempoControl::popupChanged(double value)
{
    const double bpm = std::clamp((1.0 - value) * maxTempo, minTempo, maxTempo);
    setCaption(bpm);
    onTempoChanged(bpm);
}

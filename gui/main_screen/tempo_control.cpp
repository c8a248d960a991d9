#include "gui/main_screen/tempo_control.h"

#include <algorithm>
#include <cmath>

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
    // Whole BPM, the number the caption shows: a drag leaves the slider between two steps
    // (92.41758 showed as 92), and the arrows step from there.
    const double bpm = std::clamp(std::round((1.0 - value) * maxTempo), minTempo, maxTempo);
    setCaption(bpm);
    onTempoChanged(bpm);
}

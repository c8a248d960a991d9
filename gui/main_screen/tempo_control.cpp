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
    // Whole BPM, the number the caption shows (the whole part): a drag leaves the slider
    // between two steps (92.41758 showed as 92), and the arrows step from there, as from a fine
    // tempo the Liveact fader set. The slider's value holds the tempo to a few ulps.
    const double bpm = std::clamp(std::floor((1.0 - value) * maxTempo + 1e-6), minTempo, maxTempo);
    setCaption(bpm);
    onTempoChanged(bpm);
}

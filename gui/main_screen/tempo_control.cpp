#include "gui/main_screen/tempo_control.h"

#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TempoControl::TempoControl()
{
    onClick = [this] { clicked(); };
    panel.onValueChanged = [this](double value) { popupChanged(value); };
    panel.onPressedOutside = [this](std::int32_t x, std::int32_t y) {
        if (clickOpenedPopup && area.contains(x, y) &&
            platform::services().tickCount() - clickedAt <= doubleClickMs)
            requestEdit();
        clickOpenedPopup = false;
    };
    setCaption(0.0);
}

bool TempoControl::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    rightPress = button == StylusButton::Right;
    return PushButton::stylusDown(button, x, y);
}

void TempoControl::clicked()
{
    if (rightPress) {
        requestEdit();
        return;
    }
    clickedAt = platform::services().tickCount();
    clickOpenedPopup = true;
    panel.openBelow(*this);
}

void TempoControl::requestEdit()
{
    clickOpenedPopup = false;
    if (onEditRequested)
        onEditRequested();
}

bool TempoControl::applyTyped(const char* text)
{
    // strtod reads the program's "C" locale: a point before the decimals. Whatever follows the
    // number but blanks makes the text no tempo; so do infinities and NaN.
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    const double bpm = std::clamp(value, minTempo, maxTempo);
    showTempo(bpm);
    if (onTempoChanged)
        onTempoChanged(bpm);
    return true;
}

void TempoControl::describeTempo(double bpm, TextSink& out)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", bpm);
    // No trailing zeros, nor a point without decimals.
    char* last = text + std::strlen(text) - 1;
    while (last > text && *last == '0')
        *last-- = '\0';
    if (*last == '.')
        *last = '\0';
    out << text;
}

void TempoControl::setCaption(double bpm)
{
    captionText.clear();
    captionText.appendNumber(static_cast<int>(bpm));
    caption = captionText.str();
    invalidate(area);
}

void TempoControl::showTempo(double bpm)
{
    shownTempo = bpm;
    panel.slider.setValue(1.0 - bpm / maxTempo);
    setCaption(bpm);
}

void TempoControl::popupChanged(double value)
{
    // Whole BPM, the number the caption shows (the whole part): a drag leaves the slider
    // between two steps (92.41758 showed as 92), and the arrows step from there, as from a fine
    // tempo the Liveact fader set. The slider's value holds the tempo to a few ulps.
    const double bpm = std::clamp(std::floor((1.0 - value) * maxTempo + 1e-6), minTempo, maxTempo);
    shownTempo = bpm;
    setCaption(bpm);
    if (onTempoChanged)
        onTempoChanged(bpm);
}

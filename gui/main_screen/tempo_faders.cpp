/*
 * Turns the movements of two sliders into tempos for the host: each maps its 0 ... 1 value
 * linearly onto a band around a base, so that the centre, 0.5, gives the base itself. The fine
 * slider's base stays until rebase(); the bend slider's lasts from the first value it reports to
 * its release.
 */
#include "gui/main_screen/tempo_faders.h"

#include <algorithm>

namespace {
constexpr double centre = 0.5;
// The fine fader reaches 3 % either side of its base, the bend fader 8 %.
constexpr double fineLow = 0.97;
constexpr double fineRange = 0.06;
constexpr double bendLow = 0.92;
constexpr double bendRange = 0.16;
} // namespace

TempoFaders::TempoFaders(TempoFaderHost& owner) : host(owner)
{
    fine.onValueChanged = [this](double v) { fineMoved(v); };
    bend.onValueChanged = [this](double v) { bendMoved(v); };
    bend.onValueCommitted = [this](double) { bendReleased(); };
    addChild(fine);
    addChild(bend);
    fine.step = fineStep;
    fine.slider.setValue(centre);
    bend.setValue(centre);
}

void TempoFaders::setRect(const platform::Rect& r)
{
    area = r;
    const std::int32_t f = std::min(faderHeight, r.h);
    fine.setRect({r.x, r.y, r.w, f});
    bend.setRect({r.x, r.y + f, r.w, std::max(0, r.h - f)});
    // Has to follow setRect, since the thumb is measured against the new area; a fraction of 0
    // gives the slider's minimum thumb.
    bend.setThumbFraction(0.0);
}

void TempoFaders::rebase(double bpm)
{
    base = bpm;
    fine.step = fineStep;
    fine.slider.setValue(centre);
    fine.slider.invalidate(fine.slider.getRect());
}

// With base 120 and v = 0.75 the host gets 120 x (0.97 + 0.045) = 121.8.
void TempoFaders::fineMoved(double v) { host.applyFaderTempo(base * (fineLow + fineRange * v)); }

void TempoFaders::bendMoved(double v)
{
    // Taken once per hold: reading the host's tempo on each move would bend a tempo already bent.
    if (bendBase == 0.0)
        bendBase = host.currentTempo();
    host.applyFaderTempo(bendBase * (bendLow + bendRange * v));
}

void TempoFaders::bendReleased()
{
    // The press before the release set the base; without one there is nothing to give back.
    if (bendBase != 0.0)
        host.applyFaderTempo(bendBase);
    bendBase = 0.0;
    // setValue does not call onValueChanged, so centring sends the host no further tempo.
    bend.setValue(centre);
    bend.invalidate(bend.getRect());
}

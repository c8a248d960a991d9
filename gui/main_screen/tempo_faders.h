#pragma once
// The Liveact mode's two tempo faders, across the bottom of the screen one above the other,
// each 18 pixels high, for playing with the tempo while the song runs:
//   fine   a slider between stepping arrows (a step is 0.004): the tempo is
//          base x (0.97 + 0.06 v), so 3 % either side of the base at its ends. It stays where
//          the user leaves it. rebase() gives it a new base and centres it; the owner calls it
//          whenever the tempo control's value is applied (by the user, at start, New, a load).
//   bend   a slider that bends the tempo while held: base x (0.92 + 0.16 v), 8 % either side,
//          the base being the tempo when the hold began. The release gives the base back and
//          centres the fader.
// The tempo each gives goes to the owner (TempoFaderHost), which sets the song's tempo and
// rebases nothing.
#include "gui/container.h"
#include "gui/slider.h"
#include "gui/slider_panel.h"

class TempoFaderHost {
public:
    // The song's tempo now, in BPM.
    virtual double currentTempo() = 0;
    virtual void applyFaderTempo(double bpm) = 0;

protected:
    ~TempoFaderHost() = default;
};

class TempoFaders : public Container {
public:
    static constexpr std::int32_t faderHeight = 18;
    static constexpr double fineStep = 0.004;

    explicit TempoFaders(TempoFaderHost& host);

    // The fine fader's base becomes bpm; the fader is centred.
    void rebase(double bpm);
    double fineBase() const { return base; }

    // r: both faders, the fine one on top; each faderHeight high (the bend fader gets what is
    // left when r is lower).
    void setRect(const platform::Rect& r) override;

    // The parts, for tests.
    SliderPanel fine;
    Slider bend;

private:
    void fineMoved(double v);
    void bendMoved(double v);
    void bendReleased();

    TempoFaderHost& host;
    double base = 0.0;
    // The tempo the bend started from; 0 while it is not held.
    double bendBase = 0.0;
};

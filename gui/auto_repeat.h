#pragma once
// The one timer that repeats the action of whatever the stylus holds (a push button, an arrow
// of a slider panel, a page press on a slider): the first repeat 300 ms after the press, then
// one every 100 ms until the release. The window element owns it (WindowElement::autoRepeat);
// only one thing can be held at a time.
#include "core/timer.h"
#include "gui/repeat_target.h"

class AutoRepeat : public Timer {
public:
    static constexpr std::int32_t firstDelay = 300;
    static constexpr std::int32_t interval = 100;

    AutoRepeat();

    // Makes target the one that repeats and arms the first delay.
    void start(RepeatTarget& target);
    // Disarms the timer; the target stays as it was.
    void stop() { setTimer(0); }
    RepeatTarget* target() const { return current; }

private:
    RepeatTarget* current = nullptr;
};

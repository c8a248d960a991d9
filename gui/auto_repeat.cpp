/*
 * Repeats a held action: start arms the timer and its callback rearms it.
 */
#include "gui/auto_repeat.h"

void AutoRepeat::start(RepeatTarget& target)
{
    current = &target;
    setTimer(firstDelay);
}

AutoRepeat::AutoRepeat()
{
    onTimer = [this] {
        if (current)
            current->repeat();
        return interval;
    };
}

#include "gui/auto_repeat.h"

void AutoRepeat::start(RepeatTarget& target)
{
    current = &target;
    setTimer(firstDelay);
}

std::int32_t AutoRepeat::onTimer()
{
    if (current)
        current->repeat();
    return interval;
}

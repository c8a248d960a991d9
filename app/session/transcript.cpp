/*
 * Formats each message straight to standard output through one shared, lazily created object, and
 * drops it while the switch is off.
 */
#include "app/session/transcript.h"

#include <cstdarg>
#include <cstdio>

Transcript& transcript()
{
    static Transcript instance;
    return instance;
}

void Transcript::say(const char* format, ...) const
{
    if (!on)
        return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

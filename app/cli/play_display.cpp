/*
 * Turns the meter values of each played buffer into one terminal line redrawn in place, and into a
 * closing sentence. Each update stores the newest values and raises the running maxima, which the
 * summary reads later, so the summary covers only what was passed to update before it.
 */
#include "app/cli/play_display.h"

#include "app/cli/console.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {
constexpr int meterCells = 12;

std::string clock(double seconds)
{
    // Tenths are cut, not rounded: 75.28 s becomes 752 tenths, shown as 1:15.2. Negative times
    // show as 0:00.0.
    const long tenths = static_cast<long>(std::max(seconds, 0.0) * 10.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

std::string meter(float level)
{
    // A level of 0.5 lights 6 of the 12 cells. The clamp keeps a peak above full scale from making
    // the count of dashes negative.
    const int lit = std::clamp(static_cast<int>(level * meterCells), 0, meterCells);
    return "[" + std::string(static_cast<std::size_t>(lit), '#') + std::string(static_cast<std::size_t>(meterCells - lit), '-') + "]";
}
} // namespace

PlayDisplay::PlayDisplay() : shown(isatty(STDERR_FILENO) == 1) {}

std::string PlayDisplay::line(const PlayMeters& m)
{
    char load[32];
    std::snprintf(load, sizeof load, "load %5.1f %%", static_cast<double>(m.load) * 100.0);
    return "  " + clock(m.seconds) + " / " + clock(m.totalSeconds) + "  L " + meter(m.left) + "  R " +
           meter(m.right) + "  " + load + (m.clipped ? "  CLIP" : "");
}

void PlayDisplay::update(const PlayMeters& meters)
{
    // Kept even when no line is drawn, since the summary is printed for pipes and logs too.
    last = meters;
    highestLeft = std::max(highestLeft, meters.left);
    highestRight = std::max(highestRight, meters.right);
    highestLoad = std::max(highestLoad, meters.load);
    if (!shown)
        return;
    // Erase to the end of the line: the line may have been longer before.
    // Open before it is drawn: a signal in between must still end the line.
    openProgressLine();
    std::fprintf(stderr, "\r%s\x1b[K", line(meters).c_str());
    std::fflush(stderr);
}

void PlayDisplay::finish() { endProgressLine(); }

std::string PlayDisplay::summary() const
{
    char text[160];
    std::snprintf(text, sizeof text, "Played %s of %s; highest peaks L %.2f R %.2f; render load up to %.1f %%",
                  clock(last.seconds).c_str(), clock(last.totalSeconds).c_str(), static_cast<double>(highestLeft),
                  static_cast<double>(highestRight), static_cast<double>(highestLoad) * 100.0);
    return text;
}

} // namespace cli

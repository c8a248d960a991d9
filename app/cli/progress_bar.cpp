/*
 * Redraws a text bar in place as work advances. Updates that leave the whole percent unchanged are
 * dropped, so frequent calls cost little output.
 */
#include "app/cli/progress_bar.h"

#include "app/cli/console.h"

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {
constexpr int barWidth = 40;
}

ProgressBar::ProgressBar(const char* label, bool quiet) : label(label), shown(!quiet && isatty(STDERR_FILENO) == 1) {}

void ProgressBar::update(std::uint64_t done, std::uint64_t total)
{
    if (!shown)
        return;
    // A total of 0 counts as finished. At 85 percent 34 of the 40 cells are filled.
    const int percent = total ? static_cast<int>(done * 100 / total) : 100;
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    char bar[barWidth + 1];
    const int filled = percent * barWidth / 100;
    for (int i = 0; i < barWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[barWidth] = '\0';
    // Open before it is drawn: a signal in between must still end the line.
    openProgressLine();
    // The percent is padded to three places, so each drawing covers the one before.
    std::fprintf(stderr, "\r%s [%s] %3d%%", label, bar, percent);
    std::fflush(stderr);
}

void ProgressBar::finish() { endProgressLine(); }

} // namespace cli

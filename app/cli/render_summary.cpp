/*
 * Turns frame counts and linear levels into the text and numbers shown to users: both duration
 * functions share one rounding to whole milliseconds, and the level texts build on one decibel
 * conversion.
 */
#include "app/cli/render_summary.h"

#include <cmath>
#include <cstdio>

namespace cli {

namespace {

// Rounds to the nearest millisecond in integers: half the rate is added before the division, so 23
// frames at 44100 give (23000 + 22050) / 44100 = 1. A rate of 0 or less gives 0 instead of
// dividing.
std::int64_t milliseconds(std::int64_t frames, std::int32_t rate)
{
    return rate > 0 ? (frames * 1000 + rate / 2) / rate : 0;
}

} // namespace

std::string durationText(std::int64_t frames, std::int32_t rate)
{
    const std::int64_t ms = milliseconds(frames, rate);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

double durationSeconds(std::int64_t frames, std::int32_t rate)
{
    return static_cast<double>(milliseconds(frames, rate)) / 1000.0;
}

std::string decibelText(double gain)
{
    // Negated so that NaN lands here too, along with zero and negative gains.
    if (!(gain > 0.0))
        return "-inf dB";
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f dB", 20.0 * std::log10(gain));
    return text;
}

std::string dbfsText(double level) { return decibelText(level) + "FS"; }

std::string levelsSummary(std::int64_t frames, std::int32_t rate, const WaveLevels& levels)
{
    std::string text = durationText(frames, rate) + ", peak " + dbfsText(levels.peak) + ", ";
    if (levels.clipped == 0)
        return text + "no samples clipped";
    return text + std::to_string(levels.clipped) + (levels.clipped == 1 ? " sample" : " samples") +
           " clipped (--normalize or --format f32 keeps them)";
}

} // namespace cli

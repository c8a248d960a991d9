/*
 * Turns option texts into checked values. The two number readers first test the spelling with
 * isDecimal and then the range, and readOutputSettings uses the whole-number one for the rate and
 * word lists for the other options. An option that is not given leaves its setting alone, and the
 * first bad one ends the reading with a message.
 */
#include "app/cli/tool_options.h"

#include "app/cli/tool_paths.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cli {

std::string samplesFolder(const Arguments& args)
{
    const char* given = args.value(samplesOption.longName);
    return given ? absolutePath(given) : defaultSamplesFolder();
}

namespace {

// Plain decimal notation: an optional '-', digits, and with fraction a '.' and more digits. No
// blanks, no '+', no exponent, no hexadecimal, no "inf": what strtod would also take.
bool isDecimal(const char* text, bool fraction)
{
    // The comparison adds 1 for a leading '-' and 0 otherwise.
    const char* c = text + (*text == '-');
    const char* digits = c;
    while (*c >= '0' && *c <= '9')
        ++c;
    if (c == digits)
        return false;
    if (fraction && *c == '.') {
        const char* decimals = ++c;
        while (*c >= '0' && *c <= '9')
            ++c;
        // A '.' needs digits on both sides: "1." fails here and ".5" failed above.
        if (c == decimals)
            return false;
    }
    return *c == '\0';
}

} // namespace

bool readNumber(const char* text, double lo, double hi, double& value)
{
    if (!isDecimal(text, true))
        return false;
    value = std::strtod(text, nullptr);
    // A very long run of digits overflows to infinity, which is refused here. The value has been
    // overwritten by then, so callers use it only after true.
    return std::isfinite(value) && value >= lo && value <= hi;
}

// The length limit counts the '-' too. The longest number that passes, 999999999, fits even a
// 32-bit long, so strtol cannot overflow.
bool readWholeNumber(const char* text, long lo, long hi, long& value)
{
    // More digits than any bound here has are out of range.
    if (!isDecimal(text, false) || std::strlen(text) > 9)
        return false;
    value = std::strtol(text, nullptr, 10);
    return value >= lo && value <= hi;
}

bool readOutputSettings(const Arguments& args, OutputSettings& settings, std::string& problem)
{
    // The order of the words carries their meaning: the index found becomes the channel count less
    // one, or the Interpolation value itself.
    constexpr const char* channels[] = {"1", "2"};
    constexpr const char* interpolations[] = {"none", "linear"};
    struct Choice {
        const char* option;
        std::span<const char* const> words;
        int chosen;
    } choices[] = {
        {"channels", channels, -1},
        {"interpolation", interpolations, -1},
    };
    if (const char* rate = args.value("rate")) {
        long value = 0;
        if (!readWholeNumber(rate, minimumRate, maximumRate, value)) {
            problem = "--rate must be a whole number of frames per second from " + std::to_string(minimumRate) +
                      " to " + std::to_string(maximumRate) + ", not '" + rate + "'";
            return false;
        }
        settings.rate = static_cast<std::int32_t>(value);
    }
    for (Choice& choice : choices) {
        const char* value = args.value(choice.option);
        if (!value)
            continue;
        choice.chosen = choiceIndex(value, choice.words);
        if (choice.chosen < 0) {
            problem = std::string("--") + choice.option + " must be ";
            // Joins the words as a sentence does: two give "1 or 2", three would give "a, b or c".
            for (std::size_t i = 0; i < choice.words.size(); ++i)
                problem += (i ? (i + 1 == choice.words.size() ? " or " : ", ") : "") + std::string(choice.words[i]);
            problem += ", not '" + std::string(value) + "'";
            return false;
        }
    }
    // "2" is word 1 and gives 2 channels; -1 means the option was not given.
    if (choices[0].chosen >= 0)
        settings.channels = choices[0].chosen + 1;
    if (choices[1].chosen >= 0)
        settings.interpolation = static_cast<Interpolation>(choices[1].chosen);
    return true;
}

} // namespace cli

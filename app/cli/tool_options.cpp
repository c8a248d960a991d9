#include "app/cli/tool_options.h"

#include "app/cli/tool_paths.h"

#include <cmath>
#include <cstdlib>

namespace cli {

std::string samplesFolder(const Arguments& args)
{
    const char* given = args.value(samplesOption.longName);
    return given ? absolutePath(given) : defaultSamplesFolder();
}

bool readNumber(const char* text, double lo, double hi, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value >= lo && value <= hi;
}

bool readOutputSettings(const Arguments& args, OutputSettings& settings, std::string& problem)
{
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
        double value = 0.0;
        if (!readNumber(rate, minimumRate, maximumRate, value) || value != std::floor(value)) {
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
            for (std::size_t i = 0; i < choice.words.size(); ++i)
                problem += (i ? (i + 1 == choice.words.size() ? " or " : ", ") : "") + std::string(choice.words[i]);
            problem += ", not '" + std::string(value) + "'";
            return false;
        }
    }
    if (choices[0].chosen >= 0)
        settings.channels = choices[0].chosen + 1;
    if (choices[1].chosen >= 0)
        settings.interpolation = choices[1].chosen;
    return true;
}

} // namespace cli

#include "app/cli/tool_options.h"

#include "app/cli/tool_paths.h"

namespace cli {

std::string samplesFolder(const Arguments& args)
{
    const char* given = args.value(samplesOption.longName);
    return given ? absolutePath(given) : defaultSamplesFolder();
}

bool readOutputSettings(const Arguments& args, OutputSettings& settings, std::string& problem)
{
    constexpr const char* rates[] = {"11025", "22050", "44100"};
    constexpr std::int32_t rateValues[] = {11025, 22050, 44100};
    constexpr const char* channels[] = {"1", "2"};
    constexpr const char* interpolations[] = {"none", "linear"};
    struct Choice {
        const char* option;
        std::span<const char* const> words;
        int chosen;
    } choices[] = {
        {"rate", rates, -1},
        {"channels", channels, -1},
        {"interpolation", interpolations, -1},
    };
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
        settings.rate = rateValues[choices[0].chosen];
    if (choices[1].chosen >= 0)
        settings.channels = choices[1].chosen + 1;
    if (choices[2].chosen >= 0)
        settings.interpolation = choices[2].chosen;
    return true;
}

} // namespace cli

/*
 * Filters the scale option out of the command line, compacting the remaining arguments in place,
 * and passes each value found to a strict parser that writes the scale only when it succeeds.
 */
#include "platform/sdl/scale_option.h"

#include <cstring>

namespace platform {
namespace {

bool parseScale(const char* text, int& scale)
{
    // Two characters at most keep the sum far from overflow: "08" gives 8, "008" is refused.
    if (!text || !*text || std::strlen(text) > 2)
        return false;
    int value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
    }
    if (value < 1 || value > largestScale)
        return false;
    scale = value;
    return true;
}

} // namespace

bool takeScaleOption(int& argc, char** argv, int& scale, std::string& error)
{
    static constexpr char name[] = "--scale";
    static constexpr std::size_t nameLength = sizeof name - 1;
    if (argc < 1)
        return true;
    int kept = 1;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        if (std::strcmp(arg, name) == 0) {
            value = i + 1 < argc ? argv[++i] : nullptr;
        } else if (std::strncmp(arg, name, nameLength) == 0 && arg[nameLength] == '=') {
            value = arg + nameLength + 1;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        // After a bad value, later options are still removed but not parsed, so the first error
        // stands; among good ones the last wins.
        if (ok && !parseScale(value, scale)) {
            ok = false;
            error = std::string("--scale wants a whole number from 1 to ") + std::to_string(largestScale) +
                    (value ? std::string(", not \"") + value + "\"" : std::string(""));
        }
    }
    argc = kept;
    // The array stays null-terminated, as argv must be.
    argv[kept] = nullptr;
    return ok;
}

} // namespace platform

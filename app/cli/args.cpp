#include "app/cli/args.h"

#include <algorithm>
#include <cstring>

namespace cli {

namespace {

constexpr OptionSpec alwaysKnown[] = {
    {"help", 'h', false},
    {"version", 0, false},
};

const OptionSpec* findLong(std::string_view name, std::span<const OptionSpec> options)
{
    for (std::span<const OptionSpec> table : {std::span<const OptionSpec>(alwaysKnown), options})
        for (const OptionSpec& option : table)
            if (name == option.longName)
                return &option;
    return nullptr;
}

const OptionSpec* findShort(char name, std::span<const OptionSpec> options)
{
    for (std::span<const OptionSpec> table : {std::span<const OptionSpec>(alwaysKnown), options})
        for (const OptionSpec& option : table)
            if (option.shortName && option.shortName == name)
                return &option;
    return nullptr;
}

} // namespace

bool Arguments::add(const OptionSpec& option, std::string text)
{
    if (has(option.longName)) {
        problem = std::string("option --") + option.longName + " given twice";
        return false;
    }
    given.push_back({option.longName, std::move(text)});
    return true;
}

bool Arguments::parse(std::span<const char* const> args, std::span<const OptionSpec> options)
{
    given.clear();
    positionals.clear();
    problem.clear();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (arg.empty()) {
                problem = "an empty argument ('') names no file";
                return false;
            }
            positionals.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* option = nullptr;
        std::string_view inlineValue;
        bool hasInlineValue = false;
        if (arg.starts_with("--")) {
            std::string_view name = arg.substr(2);
            if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
                inlineValue = name.substr(eq + 1);
                hasInlineValue = true;
                name = name.substr(0, eq);
            }
            option = findLong(name, options);
        } else if (arg.size() == 2) {
            option = findShort(arg[1], options);
        }
        if (!option) {
            problem = "unknown option " + std::string(arg);
            // "--normalize -1": the value of an option that may go without one is given with "=".
            const std::string_view previous = i > 0 ? args[i - 1] : "";
            if (const OptionSpec* before = previous.starts_with("--") ? findLong(previous.substr(2), options) : nullptr;
                before && before->valueOptional)
                problem = std::string("option --") + before->longName + " takes its value as --" + before->longName +
                          "=" + std::string(arg);
            return false;
        }
        if (!option->takesValue) {
            if (hasInlineValue) {
                problem = std::string("option --") + option->longName + " takes no value";
                return false;
            }
            if (!add(*option, ""))
                return false;
            continue;
        }
        if (!hasInlineValue && option->valueOptional) {
            if (!add(*option, ""))
                return false;
            continue;
        }
        if (!hasInlineValue && i + 1 >= args.size()) {
            problem = std::string("option ") + std::string(arg) + " needs a value";
            return false;
        }
        const std::string_view value = hasInlineValue ? inlineValue : std::string_view(args[++i]);
        if (value.empty()) {
            problem = std::string("option ") + std::string(arg.substr(0, arg.find('='))) + " is given an empty value";
            return false;
        }
        if (!add(*option, std::string(value)))
            return false;
    }
    return true;
}

bool Arguments::has(const char* longName) const
{
    return std::any_of(given.begin(), given.end(), [&](const Given& g) { return g.name == longName; });
}

const char* Arguments::value(const char* longName) const
{
    for (const Given& g : given)
        if (g.name == longName)
            return g.value.c_str();
    return nullptr;
}

int choiceIndex(const char* value, std::span<const char* const> choices)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (value && std::strcmp(value, choices[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace cli

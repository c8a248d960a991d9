#pragma once
// The command line of one subcommand, checked against the options that command knows, parsed
// by glibc's getopt_long as users of GNU tools expect: "--rate 22050", "--rate=22050" and any
// unambiguous abbreviation ("--ra 22050"); "-o OUT", "-oOUT" and short options bundled
// ("-qo OUT"); "--json" for a flag; "--normalize" or "--normalize=-1" for an option whose
// value may be left out (then only in the "=" form). Everything else is positional, in order,
// wherever it stands ("--" ends the options; "-" alone is positional too). "--help" ("-h")
// and "--version" are known to every command.
#include <span>
#include <string>
#include <vector>

namespace cli {

struct OptionRow {
    const char* longName; // without the leading "--"
    char shortName;       // 0 when the option has no short form
    bool takesValue;
    // With takesValue: the value may be left out, which gives the value "".
    bool valueOptional = false;
};

class Arguments {
public:
    // False, with error() set, for an unknown or ambiguous option, a missing or empty value, a
    // value given to a flag, an option given twice or an empty argument ('' names no file).
    bool parse(std::span<const char* const> args, std::span<const OptionRow> options);

    bool has(const char* longName) const;
    // The option's value; null when it was not given.
    const char* value(const char* longName) const;
    const std::vector<std::string>& positional() const { return positionals; }
    const std::string& error() const { return problem; }

private:
    struct Given {
        std::string name;
        std::string value;
    };
    bool add(const OptionRow& option, std::string value);

    std::vector<Given> given;
    std::vector<std::string> positionals;
    std::string problem;
};

// An option value that must be one of a few words: the index of the word in choices, or -1.
int choiceIndex(const char* value, std::span<const char* const> choices);

} // namespace cli

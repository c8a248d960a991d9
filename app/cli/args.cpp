/*
 * Turns the arguments of one subcommand into a list of given options and a list of positional
 * texts, with getopt_long doing the scanning. Arguments::parse joins the built-in rows with the
 * caller's into one table and derives from it both descriptions getopt_long needs. Each option
 * reported is stored through add, and has and value later find it by its long name. A failed parse
 * returns false with its message in problem, and the lists may then be partly filled. getopt_long
 * keeps its place in global variables, so two parses must not run at the same time.
 */
#include "app/cli/args.h"

#include <algorithm>
#include <cstring>
#include <getopt.h>
#include <string_view>

namespace cli {

namespace {

constexpr OptionRow alwaysKnown[] = {
    {"help", 'h', false},
    {"version", 0, false},
};

// getopt_long returns this plus the option's index in the table for a long option.
constexpr int longBase = 256;

// The long name given ("--norm=x" gives "norm").
std::string_view longNameOf(std::string_view arg)
{
    // The argument must start with "--". Without a '=', find gives npos and substr keeps the whole
    // rest.
    arg.remove_prefix(2);
    return arg.substr(0, arg.find('='));
}

// The options whose long name starts with name; the one named exactly comes alone.
std::vector<const OptionRow*> matching(std::string_view name, const std::vector<OptionRow>& table)
{
    std::vector<const OptionRow*> found;
    for (const OptionRow& option : table) {
        // An exact name drops the longer ones found so far, so an option whose name begins
        // another's can still be given in full.
        if (name == option.longName)
            return {&option};
        if (std::string_view(option.longName).starts_with(name))
            found.push_back(&option);
    }
    return found;
}

// "--normalize -1.5": the value of an option that may go without one is given with "=", and
// "-1.5" reads as options. The hint for that, or empty.
std::string optionalValueHint(std::span<const char* const> args, const std::vector<OptionRow>& table)
{
    // Writing the bound as i + 1 keeps it right for an empty list, where size() - 1 would wrap
    // round.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--")
            break;
        if (!arg.starts_with("--") || arg.find('=') != std::string_view::npos)
            continue;
        const std::vector<const OptionRow*> found = matching(longNameOf(arg), table);
        const std::string_view next = args[i + 1];
        // A lone "-" is a positional argument and "--" ends the options, so neither can be a value
        // that was meant for the option.
        if (found.size() == 1 && found[0]->valueOptional && next.size() > 1 && next[0] == '-' && next != "--")
            return std::string("option --") + found[0]->longName + " takes its value as --" + found[0]->longName +
                   "=" + std::string(next);
    }
    return "";
}

} // namespace

bool Arguments::add(const OptionRow& option, std::string text)
{
    // Both spellings are stored under the long name, so "-o A --output B" counts as given twice.
    if (has(option.longName)) {
        problem = std::string("option --") + option.longName + " given twice";
        return false;
    }
    given.push_back({option.longName, std::move(text)});
    return true;
}

bool Arguments::parse(std::span<const char* const> args, std::span<const OptionRow> options)
{
    // Starting empty lets the same object parse again without old options being taken for repeats.
    given.clear();
    positionals.clear();
    problem.clear();

    // A row's place in the table is also its code less longBase: "help" is 256, "version" 257 and
    // the caller's first option 258. The index arithmetic in rowOf depends on this order.
    std::vector<OptionRow> table(std::begin(alwaysKnown), std::end(alwaysKnown));
    table.insert(table.end(), options.begin(), options.end());
    std::vector<option> longs;
    // ':' first: a missing value is told apart from an unknown option, and nothing is printed.
    std::string shorts = ":";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OptionRow& row = table[i];
        const int hasArg =
            !row.takesValue ? no_argument : row.valueOptional ? optional_argument : required_argument;
        // With a null flag pointer getopt_long returns the last field. Codes from 256 up cannot be
        // mistaken for a short option's character.
        longs.push_back({row.longName, hasArg, nullptr, longBase + static_cast<int>(i)});
        if (row.shortName) {
            shorts += row.shortName;
            // One colon demands a value and two make it optional: "help" and an 'o' option with a
            // required value give ":ho:".
            if (row.takesValue)
                shorts += row.valueOptional ? "::" : ":";
        }
    }
    longs.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders the vector (options first), never the texts.
    std::vector<char*> argv{const_cast<char*>("velotune")};
    for (const char* arg : args)
        argv.push_back(const_cast<char*>(arg));
    // argv ends with a null pointer as main's does, and argc leaves it out.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;

    // Takes a code of either kind: 'h' is found by its character, 257 by its index 1. A null
    // result means that no row has the code.
    const auto rowOf = [&](int code) -> const OptionRow* {
        if (code >= longBase && code < longBase + static_cast<int>(table.size()))
            return &table[static_cast<std::size_t>(code - longBase)];
        for (const OptionRow& row : table)
            if (row.shortName && row.shortName == code)
                return &row;
        return nullptr;
    };
    const auto typed = [](const OptionRow& row, bool asLong) {
        return asLong ? std::string("--") + row.longName : std::string("-") + row.shortName;
    };

    opterr = 0;
    optind = 0; // 0: getopt starts afresh, as for a new program
    for (;;) {
        // getopt_long sets index only when it matches a long option, so -1 afterwards means a
        // short one.
        int index = -1;
        const int code = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), &index);
        if (code == -1)
            break;
        const bool asLong = index >= 0 || code >= longBase;
        if (code == '?' || code == ':') {
            // optopt tells the failures apart: a code from longBase up is a known long option used
            // wrongly, a smaller one is a short option's character, and 0 is a long name that
            // matched no single row.
            const OptionRow* row = optopt ? rowOf(optopt) : nullptr;
            if (code == ':' && row) {
                problem = "option " + typed(*row, optopt >= longBase) + " needs a value";
            } else if (row && optopt >= longBase) {
                problem = "option --" + std::string(row->longName) + " takes no value";
            } else if (optopt) {
                problem = std::string("unknown option -") + static_cast<char>(optopt);
            } else {
                // An unknown or ambiguous long option; getopt_long has moved past it.
                const std::string_view arg = argv[optind - 1];
                const std::string_view name = longNameOf(arg);
                const std::vector<const OptionRow*> found = matching(name, table);
                if (found.size() > 1) {
                    problem = "option --" + std::string(name) + " is ambiguous:";
                    for (const OptionRow* option : found)
                        problem += std::string(" --") + option->longName;
                } else {
                    problem = "unknown option --" + std::string(name);
                }
            }
            // In "--normalize -1.5" the option itself is accepted without a value and the scan
            // then fails on "-1". The hint replaces that message, but not one about a different
            // kind of mistake.
            if (const std::string hint = optionalValueHint(args, table); !hint.empty() && problem.starts_with("unknown"))
                problem = hint;
            return false;
        }
        const OptionRow* row = rowOf(code);
        if (!row)
            continue;
        // "--rate=" arrives as an empty text and is refused, so a stored "" means that no value
        // was given.
        if (row->takesValue && optarg && !*optarg) {
            problem = "option " + typed(*row, asLong) + " is given an empty value";
            return false;
        }
        if (!add(*row, optarg ? optarg : ""))
            return false;
    }
    // getopt_long has moved the positional arguments behind the options, in their own order, and
    // optind is the first of them.
    for (int i = optind; i < argc; ++i) {
        if (!*argv[static_cast<std::size_t>(i)]) {
            problem = "an empty argument ('') names no file";
            return false;
        }
        positionals.emplace_back(argv[static_cast<std::size_t>(i)]);
    }
    return true;
}

bool Arguments::has(const char* longName) const
{
    return std::any_of(given.begin(), given.end(), [&](const Given& g) { return g.name == longName; });
}

const char* Arguments::value(const char* longName) const
{
    // The pointer is into given, so it lasts only until the next parse or the end of this object.
    for (const Given& g : given)
        if (g.name == longName)
            return g.value.c_str();
    return nullptr;
}

int choiceIndex(const char* value, std::span<const char* const> choices)
{
    // A null value matches nothing, so the result of Arguments::value can be passed in unchecked,
    // and -1 then also covers an option not given.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (value && std::strcmp(value, choices[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace cli

/*
 * Runs command lines through the argument parser against one option table and checks the values,
 * flags, positional arguments and error texts that come out. Options are looked up by their long
 * name however they were typed. A bad command line makes parse return false and leaves its
 * explanation in error(), so the tests compare texts instead of catching exceptions.
 */
#include "app/cli/args.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row gives the long name, the short letter or 0 for none, whether a value is taken, and
// whether that value may be left out. The names matter to the abbreviation tests: "rate" is the
// only one in r, so --r finds it, while "samples" and "stems" share their s and need a second
// letter.
constexpr cli::OptionRow renderOptions[] = {
    {"output", 'o', true},
    {"rate", 0, true},
    {"json", 0, false},
    {"normalize", 0, true, true},
    {"quiet", 'q', false},
    {"samples", 0, true},
    {"stems", 0, true},
};

// Returns the result after a failure too, so that callers can read error(). The vector is gone by
// then, but its pointers are to string literals, which live as long as the program.
cli::Arguments parse(std::vector<const char*> args, bool expectOk = true)
{
    cli::Arguments parsed;
    EXPECT_EQ(parsed.parse(args, renderOptions), expectOk) << parsed.error();
    return parsed;
}

} // namespace

TEST(Arguments, ValuesInEveryForm)
{
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"song.vlu", "-o", "out.wav", "--rate", "22050"},
             {"--output=out.wav", "song.vlu", "--rate=22050"},
             {"--rate", "22050", "--output", "out.wav", "song.vlu"},
             // As users of GNU tools type them: the value joined to a short option, and
             // unambiguous abbreviations of long ones.
             {"-oout.wav", "song.vlu", "--ra=22050"},
             {"song.vlu", "--out", "out.wav", "--r", "22050"},
         }) {
        const cli::Arguments parsed = parse(args);
        ASSERT_EQ(parsed.positional().size(), 1u);
        EXPECT_EQ(parsed.positional()[0], "song.vlu");
        EXPECT_STREQ(parsed.value("output"), "out.wav");
        EXPECT_STREQ(parsed.value("rate"), "22050");
        EXPECT_FALSE(parsed.has("json"));
        // An option that was not given has a null value, which keeps it apart from one given
        // without its optional value.
        EXPECT_EQ(parsed.value("json"), nullptr);
    }
}

TEST(Arguments, FlagsHelpAndVersionAreAlwaysKnown)
{
    // Neither help nor version has a row in renderOptions, so the parser has to know them by
    // itself.
    const cli::Arguments parsed = parse({"--json", "-h", "--version"});
    EXPECT_TRUE(parsed.has("json"));
    EXPECT_TRUE(parsed.has("help"));
    EXPECT_TRUE(parsed.has("version"));
    EXPECT_TRUE(parsed.positional().empty());
}

// An option whose value may be left out takes one only in the "=" form.
TEST(Arguments, OptionalValues)
{
    // Given without a value it reads as an empty text, not null.
    EXPECT_STREQ(parse({"--normalize"}).value("normalize"), "");
    EXPECT_STREQ(parse({"--normalize=-1.5"}).value("normalize"), "-1.5");
    // The next argument is not swallowed as the value, and the error shows the spelling that would
    // work.
    const cli::Arguments separate = parse({"--normalize", "-1.5"}, false);
    EXPECT_EQ(separate.error(), "option --normalize takes its value as --normalize=-1.5");
    EXPECT_FALSE(parse({"-o", "out.wav"}).has("normalize"));
}

TEST(Arguments, BundledShortOptions)
{
    // A bundle is read letter by letter until one takes a value. In "-qoout.wav" q is a flag and o
    // takes the rest, "out.wav"; in "-qo" nothing is left, so o takes the next argument.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"-qo", "out.wav", "song.vlu"},
             {"-qoout.wav", "song.vlu"},
             {"song.vlu", "-q", "-o", "out.wav"},
         }) {
        const cli::Arguments parsed = parse(args);
        EXPECT_TRUE(parsed.has("quiet"));
        EXPECT_STREQ(parsed.value("output"), "out.wav");
        EXPECT_EQ(parsed.positional(), std::vector<std::string>{"song.vlu"});
    }
    // "-h" bundled is help too.
    EXPECT_TRUE(parse({"-qh"}).has("help"));
}

TEST(Arguments, DoubleDashEndsOptionsAndSingleDashIsPositional)
{
    // The first "--" is dropped, and what follows is kept as it stands, even where it looks like
    // an option.
    const cli::Arguments parsed = parse({"--", "--json", "-", "-o"});
    EXPECT_FALSE(parsed.has("json"));
    EXPECT_EQ(parsed.positional(), (std::vector<std::string>{"--json", "-", "-o"}));
}

TEST(Arguments, ProblemsAreNamed)
{
    // An abbreviation is reported by its full name, as --st becomes --stems, but an ambiguous one
    // as typed, with its candidates in table order. A short option keeps its letter when its value
    // is missing or empty. The short and long spellings count as one option, so -o followed by
    // --output is a repeat.
    struct Case {
        std::vector<const char*> args;
        const char* problem;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-qx"}, "unknown option -x"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"--s", "x"}, "option --s is ambiguous: --samples --stems"},
        {{"--st"}, "option --stems needs a value"},
        {{"-qo"}, "option -o needs a value"},
        {{"--js=yes"}, "option --json takes no value"},
        {{"song.vlu", "-o"}, "option -o needs a value"},
        {{"--rate"}, "option --rate needs a value"},
        {{"--json=yes"}, "option --json takes no value"},
        {{"-o", "a.wav", "--output", "b.wav"}, "option --output given twice"},
        // An empty text names no file: "-o ''" would otherwise write to the working folder.
        {{"--output="}, "option --output is given an empty value"},
        {{"-o", ""}, "option -o is given an empty value"},
        {{"--rate", ""}, "option --rate is given an empty value"},
        {{"--normalize="}, "option --normalize is given an empty value"},
        {{"--normalize", "--normalize=-2"}, "option --normalize given twice"},
        {{"song.vlu", ""}, "an empty argument ('') names no file"},
        {{"--", ""}, "an empty argument ('') names no file"},
    };
    for (const Case& c : cases) {
        const cli::Arguments parsed = parse(c.args, false);
        EXPECT_EQ(parsed.error(), c.problem);
    }
}

TEST(Arguments, ChoiceIndex)
{
    // The result is the position in this list, or -1 for no match. Null is accepted as no match,
    // so the value of an option that was not given can be passed straight in.
    constexpr const char* rates[] = {"11025", "22050", "44100"};
    EXPECT_EQ(cli::choiceIndex("11025", rates), 0);
    EXPECT_EQ(cli::choiceIndex("44100", rates), 2);
    EXPECT_EQ(cli::choiceIndex("48000", rates), -1);
    EXPECT_EQ(cli::choiceIndex("", rates), -1);
    EXPECT_EQ(cli::choiceIndex(nullptr, rates), -1);
}

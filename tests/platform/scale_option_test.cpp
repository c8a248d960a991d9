/*
 * Checks that the scale option is read from the command line and removed with its value, while the
 * other arguments keep their order. The tests pass argument lists through one helper, which calls
 * takeScaleOption as a program's main would and returns what came of it.
 */
#include "platform/sdl/scale_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Taken {
    bool ok;
    int scale;
    std::vector<std::string> rest;
    std::string error;
};

Taken take(std::vector<std::string> args)
{
    // The pointers lead into the strings of args, which therefore must not change or go away
    // before the results are copied.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    // The scale starts at 2, so a 2 afterwards means that the option left it alone.
    Taken run{false, 2, {}, {}};
    run.ok = platform::takeScaleOption(argc, argv.data(), run.scale, run.error);
    for (int i = 0; i < argc; ++i)
        run.rest.emplace_back(argv[static_cast<std::size_t>(i)]);
    // The closing null pointer has to move down with argc when arguments are taken out.
    EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
    return run;
}

} // namespace

TEST(ScaleOption, IsTakenOutOfTheArguments)
{
    struct Case {
        std::vector<std::string> args;
        int scale;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{"velotune"}, 2, {"velotune"}},
        {{"velotune", "song.vlu"}, 2, {"velotune", "song.vlu"}},
        {{"velotune", "--scale", "3", "song.vlu"}, 3, {"velotune", "song.vlu"}},
        {{"velotune", "song.vlu", "--scale=1"}, 1, {"velotune", "song.vlu"}},
        {{"velotune", "--scale", "8"}, 8, {"velotune"}},
        {{"velotune", "--scaled", "4"}, 2, {"velotune", "--scaled", "4"}},
    };
    for (const Case& c : cases) {
        const Taken run = take(c.args);
        EXPECT_TRUE(run.ok) << c.args.back();
        EXPECT_EQ(run.scale, c.scale) << c.args.back();
        EXPECT_EQ(run.rest, c.rest) << c.args.back();
    }
}

TEST(ScaleOption, RefusesWhatIsNotAWholeNumberFromOneToEight)
{
    for (const char* bad : {"0", "9", "-1", "2x", "", "abc", "100"}) {
        const Taken run = take({"velotune", "--scale", bad});
        EXPECT_FALSE(run.ok) << bad;
        EXPECT_EQ(run.scale, 2) << bad;
        EXPECT_NE(run.error.find("1 to 8"), std::string::npos) << run.error;
    }
    // An option without its value is an error too, yet it is still taken out of the arguments.
    const Taken missing = take({"velotune", "--scale"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.rest, std::vector<std::string>{"velotune"});
}

// Help > Help and Help > About in the real composer on the headless backend: the help page
// handed to the desktop's opener (a fake one on PATH that records its arguments), the line on
// stderr when there is none, and the About dialog with the program's version.
#include "platform/draw/surface.h"
#include "tests/app/composer_session.h"
#include "tests/app/main_screen_session.h"
#include "tests/support/golden.h"

#include <sys/stat.h>

namespace {

class HelpAboutSession : public ComposerSession {
protected:
    std::string version() const
    {
        const ProgramResult r = runVelotune({"--version"});
        EXPECT_EQ(r.status, 0);
        return r.out.substr(std::string("velotune ").size(), r.out.size() - std::string("velotune \n").size());
    }
};

TEST_F(HelpAboutSession, HelpHandsTheProgramsHelpPageToTheDesktopsOpener)
{
    startedBefore(demoSong());
    RunOptions options;
    options.environment = {fakeOpenerPath()};
    const ProgramResult r = run("command 40028\nkey Escape\n", {}, options);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string page = std::string(BUILD_DIR) + "/share/velotune/help/index.html";
    EXPECT_TRUE(inOrder(r.out, {"> command 40028", "help page " + page, "> key Escape"}));
    // run() returns once stderr is closed, which the opener shares: it has ended by now.
    EXPECT_EQ(fileContent(openerRecord()), "1\n" + page + "\n");
}

TEST_F(HelpAboutSession, WithoutAnOpenerStderrSaysSoAndTheComposerGoesOn)
{
    startedBefore(demoSong());
    RunOptions options;
    options.environment = {"PATH=" + folder.path("empty")};
    const ProgramResult r = run("command 40028\n" + std::string(raiseTempo) + "key ctrl+s\nkey Escape\n", {}, options);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "velotune: the help page cannot be shown: xdg-open was not found in PATH\n");
    EXPECT_TRUE(inOrder(r.out, {"> command 40028", "> key ctrl+s", "saved " + demoSong()}));
    EXPECT_FALSE(hasLine(r.out, "help page ..."));
}

TEST_F(HelpAboutSession, AboutShowsTheVersionAndEveryCommandEndsIt)
{
    startedBefore(demoSong());
    const std::string text = "about: Velotune v." + version();
    // Return presses OK (1); Escape, and the window's close button, cancel (2).
    const ProgramResult r = run("command 40027\nkey Return\ncommand 40027\nkey Escape\ncommand 40027\nclose\n"
                                "key Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {text, "> key Return", "about ended with 1", text, "> key Escape", "about ended with 2",
                                text, "> close", "about ended with 2"}));
}

TEST_F(HelpAboutSession, TheAboutDialogIsTheGoldenImage)
{
    const std::string shot = folder.path("about.png");
    const ProgramResult r = run(std::string(aboutSession) + "png " + shot + "\nkey Return\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(hasLine(r.out, "about ended with 1"));
    platform::Surface screen;
    ASSERT_TRUE(screen.readPng(shot.c_str()));
    EXPECT_TRUE(matchesGolden(screen, VELOTUNE_GOLDEN_ABOUT));
}

} // namespace

// The desktop opener: started from an argument vector (no shell), not waited for, reaped by its
// timer without taking the children of other code, and a clear reason when there is none.
#include "app/composer/desktop_opener.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class DesktopOpenerTest : public HeadlessTest {
protected:
    // A fake opener that writes how many arguments it had and each, one a line, into record.
    std::string fakeOpener()
    {
        const std::string script = folder.write("opener", "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > \"" +
                                                              folder.path("record") + "\"\n");
        chmod(script.c_str(), 0755);
        return script;
    }
    // Lets the clock run on until the opener has reaped every child, polling for up to a minute
    // of real time; false when it had not.
    bool reaped(DesktopOpener& opener)
    {
        for (int i = 0; i < 6000 && opener.running() > 0; ++i) {
            host.advance(DesktopOpener::reapIntervalMs);
            if (opener.running() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return opener.running() == 0;
    }

    TempFolder folder;
};

TEST_F(DesktopOpenerTest, ThePathIsOneArgumentAndTheOpenerIsReapedLeavingNoZombie)
{
    DesktopOpener opener(fakeOpener().c_str());
    // Blanks, quotes and a command substitution: a shell would have split or run them.
    const std::string path = folder.path("my help; $(touch hacked) 'page'.html");
    std::string problem;
    pid_t child = 0;
    ASSERT_TRUE(opener.open(path.c_str(), problem, &child)) << problem;
    EXPECT_EQ(opener.running(), 1u);
    ASSERT_TRUE(reaped(opener));
    // A zombie would still answer kill(pid, 0).
    errno = 0;
    EXPECT_EQ(kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(folder.read("record"), "1\n" + path + "\n");
    EXPECT_FALSE(std::ifstream("hacked").good());
}

TEST_F(DesktopOpenerTest, TheChildrenOfOtherCodeAreLeftToIt)
{
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0)
        _exit(7);
    DesktopOpener opener(fakeOpener().c_str());
    std::string problem;
    ASSERT_TRUE(opener.open("page.html", problem)) << problem;
    ASSERT_TRUE(reaped(opener));
    // The other child ended long ago or ends now; either way its status is still ours to take.
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(DesktopOpenerTest, AnOpenerThatIsNotThereIsNamed)
{
    const struct {
        std::string program;
        std::string problem;
    } cases[] = {
        {"velotune-no-such-opener", "velotune-no-such-opener was not found in PATH"},
        {folder.path("missing"), folder.path("missing") + " is not a program that can be run"},
        // A file that may not be run is no opener.
        {folder.write("plain", "#!/bin/sh\n"), folder.path("plain") + " is not a program that can be run"},
    };
    for (const auto& c : cases) {
        DesktopOpener opener(c.program.c_str());
        std::string problem;
        EXPECT_FALSE(opener.open("page.html", problem)) << c.program;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(opener.running(), 0u);
    }
}

} // namespace

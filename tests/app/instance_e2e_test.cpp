// One composer per user, with two real velotune processes in scripted sessions: a second start
// brings the first forward or has it close, and another user's process is refused.
#include "tests/app/composer_session.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TwoComposers : public ComposerSession {
protected:
    // Starts the first composer on its own thread.
    void startFirst(const std::string& script, const std::vector<std::string>& args = {})
    {
        first = std::async(std::launch::async, [this, script, args] { return run(script, args); });
    }
    // Waits (a minute at most) until the first listens for later starts and its script has
    // come to "mark ready" (what it did before is done).
    ::testing::AssertionResult firstListens() const
    {
        const std::string path = runtime() + "/velotune.socket";
        for (int i = 0; i < 6000; ++i) {
            const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
            const bool up = connect(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(probe);
            if (up && fs::exists(ready()))
                return ::testing::AssertionSuccess();
            if (first.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
                return ::testing::AssertionFailure() << "the first composer ended before it listened";
        }
        return ::testing::AssertionFailure() << "the first composer did not listen within a minute";
    }

    std::string ready() const { return folder.path("ready"); }

    std::future<ProgramResult> first;
};

} // namespace

TEST_F(TwoComposers, ASecondStartWithoutASongBringsTheFirstForwardAndEnds)
{
    startedBefore(demoSong());
    startFirst("mark " + ready() + "\nwait-request\nkey Escape\n");
    ASSERT_TRUE(firstListens());
    const ProgramResult second = run("key Escape\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "the running composer came forward\n");
    const ProgramResult one = first.get();
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(inOrder(one.out, {"> wait-request", "request: bring forward", "> key Escape", "settings written"}));
}

TEST_F(TwoComposers, ASecondStartWithASongHasTheFirstAskAndCloseThenOpensTheSong)
{
    // The first is a first start: it writes the settings file only as it ends, and the second
    // reads it (so it is no first start) only after that.
    startFirst(std::string(raiseTempo) + "mark " + ready() + "\nanswer no\nwait-request\n");
    ASSERT_TRUE(firstListens());
    fs::copy_file(std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu", folder.path("other.vlu"));
    const ProgramResult second = run("key Escape\n", {folder.path("other.vlu")});
    const ProgramResult one = first.get();
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(inOrder(one.out, {"settings missing", "> wait-request", "request: open from shell",
                                  "box Open from shell: Save changes to \"zzzDemo\"? -> no", "settings written"}));
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(inOrder(second.out, {"settings read", "loaded " + folder.path("other.vlu"), "title Velotune - other"}))
        << second.out;
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=" + folder.path("other.vlu") + "\n"), std::string::npos);
}

TEST_F(TwoComposers, WhenTheUserKeepsTheFirstTheSecondRunsBesideIt)
{
    startedBefore(demoSong());
    startFirst(std::string(raiseTempo) + "mark " + ready() + "\nanswer cancel\nwait-request\nanswer no\nkey Escape\n");
    ASSERT_TRUE(firstListens());
    fs::copy_file(demoSong(), folder.path("other.vlu"));
    const ProgramResult second = run("key Escape\n", {folder.path("other.vlu")});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("the running composer was kept open by its user; this one runs on its own"),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(hasLine(second.out, "loaded " + folder.path("other.vlu")));
    const ProgramResult one = first.get();
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(inOrder(one.out, {"request: open from shell", "box Open from shell: Save changes to \"zzzDemo\"? -> cancel",
                                  "box Exit: Save changes to \"zzzDemo\"? -> no", "settings written"}));
}

TEST_F(TwoComposers, AComposerBesideTheFirstLeavesTheFirstsRecoveryCopyAlone)
{
    startedBefore(demoSong());
    // The first has a copy of its change, keeps running for the second (Cancel) and waits
    // until a third start has it come forward.
    startFirst(std::string(raiseTempo) + "advance 3500\nmark " + ready() +
               "\nanswer cancel\nwait-request\nwait-request\nanswer no\nkey Escape\n");
    ASSERT_TRUE(firstListens());
    fs::copy_file(demoSong(), folder.path("other.vlu"));
    const ProgramResult second = run("key Escape\n", {folder.path("other.vlu")});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(hasLine(second.out, "loaded " + folder.path("other.vlu"))) << second.out;
    EXPECT_EQ(second.out.find("box Recover"), std::string::npos) << second.out;
    const ProgramResult third = run("key Escape\n");
    EXPECT_EQ(third.out, "the running composer came forward\n") << third.err;
    const ProgramResult one = first.get();
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(inOrder(one.out, {"recovery copy written ...", "request: open from shell",
                                  "box Open from shell: Save changes to \"zzzDemo\"? -> cancel",
                                  "request: bring forward", "box Exit: Save changes to \"zzzDemo\"? -> no",
                                  "recovery copy removed", "settings written"}));
    EXPECT_TRUE(fs::is_empty(stateFolder()));
}

TEST_F(TwoComposers, ASecondStartWaitingForTheFirstEndsAtOnceOnASignalAndTheFirstGoesOn)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        startedBefore(demoSong());
        const std::string asked = folder.path("asked-" + std::to_string(signal));
        const std::string gone = folder.path("gone-" + std::to_string(signal));
        // The first asks its save question and holds it until the second has gone; then Yes
        // saves, and the first runs on with nobody to close for.
        startFirst(std::string(raiseTempo) + "mark " + ready() + "\nwait-request\nmark " + asked + "\nwait-file " +
                   gone + "\nkey Return\nkey Escape\n");
        ASSERT_TRUE(firstListens());
        // The second as on the desktop (SDL, whose signal handlers are in place while it waits),
        // with no display: it would end with status 1 once it had a song to open.
        RunOptions desktop;
        desktop.environment = {"HOME=" + home(), "XDG_RUNTIME_DIR=" + runtime(), "VELOTUNE_SESSION", "XDG_CONFIG_HOME",
                               "XDG_DOCUMENTS_DIR", "XDG_STATE_HOME", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                               "SDL_AUDIODRIVER=dummy", "VELOTUNE_TRANSCRIPT"};
        desktop.signal = signal;
        desktop.signalWhen = [&asked] { return fs::exists(asked); };
        const ProgramResult second = runVelotune({demoSong()}, desktop);
        std::ofstream(gone).close();
        EXPECT_TRUE(second.signalSent);
        EXPECT_EQ(second.status, 128 + signal) << second.err << second.out;
        const ProgramResult one = first.get();
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_TRUE(inOrder(one.out, {"request: open from shell", "> mark " + asked, "> wait-file " + gone,
                                      "box Open from shell: Save changes to \"zzzDemo\"? -> yes", "saved " + demoSong(),
                                      "request: the later start has gone", "> key Escape", "settings written"}))
            << one.out;
        fs::remove(ready());
    }
}

TEST_F(TwoComposers, AnotherUsersProcessIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can start a program as another user";
    if (const std::string closed = whyUserCannotReach(unprivilegedUser, {VELOTUNE_BINARY}); !closed.empty())
        GTEST_SKIP() << closed;
    startedBefore(demoSong());
    startFirst("mark " + ready() + "\nwait-request\nkey Escape\n");
    ASSERT_TRUE(firstListens());
    // The other user's runtime folder holds a link to the first's socket, which everybody may
    // reach: only the credentials keep the two apart.
    ASSERT_EQ(chmod(folder.folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(runtime().c_str(), 0755), 0);
    ASSERT_EQ(chmod((runtime() + "/velotune.socket").c_str(), 0777), 0);
    const std::string otherHome = folder.path("other-home");
    const std::string otherRuntime = folder.path("other-run");
    fs::create_directories(otherHome);
    fs::create_directories(otherRuntime);
    fs::create_symlink(runtime() + "/velotune.socket", otherRuntime + "/velotune.socket");
    for (const std::string& own : {otherHome, otherRuntime})
        ASSERT_EQ(chown(own.c_str(), unprivilegedUser, unprivilegedUser), 0);
    ASSERT_EQ(chmod(otherRuntime.c_str(), 0700), 0);
    const std::string script = folder.write("other-session.txt", "key Escape\n");
    ASSERT_EQ(chmod(script.c_str(), 0644), 0);
    RunOptions asOther;
    asOther.user = unprivilegedUser;
    asOther.environment = environment(script);
    asOther.environment.push_back("HOME=" + otherHome);
    asOther.environment.push_back("XDG_RUNTIME_DIR=" + otherRuntime);
    const ProgramResult other = runVelotune({}, asOther);
    EXPECT_EQ(other.status, 0) << other.err << other.out;
    EXPECT_NE(other.err.find("velotune.socket belongs to another user's program; this one runs on its own"),
              std::string::npos)
        << other.err;
    // The first is still there for its own user.
    const ProgramResult second = run("key Escape\n");
    EXPECT_EQ(second.out, "the running composer came forward\n") << second.err;
    const ProgramResult one = first.get();
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.err.find("velotune: a request from another user (65534) was refused"), std::string::npos) << one.err;
    EXPECT_TRUE(inOrder(one.out, {"> wait-request", "request: bring forward"}));
}

// The file a command writes, end to end through the real program: written through links to
// the file they lead to, keeping the old file's mode, owner and other names; refused with the
// system's reason where it cannot be written (the old file then stays as it was, and no
// temporary file is left); never the song or one of its samples; and no temporary file left
// when a signal stops a render.
#include "tests/cli/cli_test.h"
#include "tests/support/small_file_system.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OutputTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_EQ(build(song).status, 0);
        songPath = folder.path("song.vlu");
    }

    // Quiet: a render that went well says nothing.
    ProgramResult render(const std::string& out, const RunOptions& options = {})
    {
        return runVelotune({"render", songPath, "-o", out, "--samples", folder.path(""), "--quiet"}, options);
    }

    // Every name in a folder, links and folders included.
    static std::set<std::string> names(const std::string& dir)
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    static bool isWav(const std::string& path)
    {
        pcm_wav::Sound sound;
        std::string why;
        return pcm_wav::read(path, sound, why) && !sound.values.empty();
    }

    // The temporary files of a write are named "velotune-XXXXXXXX.tmp".
    static void expectNoTemporaryFile(const std::string& dir)
    {
        for (const std::string& name : names(dir))
            EXPECT_NE(name.rfind("velotune-", 0), 0u) << "left in " << dir << ": " << name;
    }

    static struct stat status(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    }

    std::string songPath;
};

bool isRoot() { return ::geteuid() == 0; }

} // namespace

// A link is written through to the file it leads to, which is replaced beside itself; an
// existing file keeps its mode and owner, and its other hard links see the new content.
TEST_F(OutputTest, WrittenThroughLinksKeepingModeOwnerAndOtherNames)
{
    fs::create_directories(folder.path("elsewhere"));
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string out;
        std::function<void(const ProgramResult&)> check;
    } cases[] = {
        {"a link to a file in another folder",
         [&] {
             folder.write("elsewhere/real.wav", "yesterday");
             fs::create_symlink(folder.path("elsewhere/real.wav"), folder.path("link.wav"));
         },
         folder.path("link.wav"),
         [&](const ProgramResult&) {
             EXPECT_TRUE(fs::is_symlink(folder.path("link.wav")));
             EXPECT_EQ(fs::read_symlink(folder.path("link.wav")), folder.path("elsewhere/real.wav"));
             EXPECT_TRUE(isWav(folder.path("elsewhere/real.wav")));
         }},
        {"a chain of relative links, the last one to a file not yet written",
         [&] {
             fs::create_symlink("elsewhere/step.wav", folder.path("first.wav"));
             fs::create_symlink("new.wav", folder.path("elsewhere/step.wav"));
         },
         folder.path("first.wav"),
         [&](const ProgramResult&) {
             EXPECT_TRUE(fs::is_symlink(folder.path("first.wav")));
             EXPECT_TRUE(fs::is_symlink(folder.path("elsewhere/step.wav")));
             EXPECT_TRUE(isWav(folder.path("elsewhere/new.wav")));
         }},
        {"a file with a second name",
         [&] {
             folder.write("one.wav", "yesterday");
             fs::create_hard_link(folder.path("one.wav"), folder.path("elsewhere/two.wav"));
         },
         folder.path("one.wav"),
         [&](const ProgramResult&) {
             EXPECT_TRUE(isWav(folder.path("elsewhere/two.wav")));
             EXPECT_EQ(folder.read("one.wav"), folder.read("elsewhere/two.wav"));
             EXPECT_EQ(status(folder.path("one.wav")).st_ino, status(folder.path("elsewhere/two.wav")).st_ino);
         }},
        {"a file of mode 0640",
         [&] {
             folder.write("private.wav", "yesterday");
             fs::permissions(folder.path("private.wav"), fs::perms(0640));
         },
         folder.path("private.wav"),
         [&](const ProgramResult&) {
             EXPECT_TRUE(isWav(folder.path("private.wav")));
             EXPECT_EQ(status(folder.path("private.wav")).st_mode & 07777, 0640u);
         }},
        {"a name of 249 bytes",
         [] {},
         folder.path(std::string(245, 'm') + ".wav"),
         [&](const ProgramResult&) { EXPECT_TRUE(isWav(folder.path(std::string(245, 'm') + ".wav"))); }},
        {"a name of 255 bytes, the most a file system takes",
         [] {},
         folder.path(std::string(251, 'n') + ".wav"),
         [&](const ProgramResult&) { EXPECT_TRUE(isWav(folder.path(std::string(251, 'n') + ".wav"))); }},
        // /dev/stdout is such a link, made by the system: the output goes where it leads.
        {"a link to the program's own standard output",
         [&] { fs::create_symlink("/proc/self/fd/1", folder.path("stdout.wav")); },
         folder.path("stdout.wav"),
         [&](const ProgramResult& result) {
             EXPECT_TRUE(fs::is_symlink(folder.path("stdout.wav")));
             EXPECT_EQ(result.out.substr(0, 4), "RIFF");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const ProgramResult result = render(c.out);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        c.check(result);
        expectNoTemporaryFile(folder.path(""));
        expectNoTemporaryFile(folder.path("elsewhere"));
    }
}

TEST_F(OutputTest, AReplacedFileKeepsItsOwner)
{
    if (!isRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    folder.write("theirs.wav", "yesterday");
    ASSERT_EQ(::chown(folder.path("theirs.wav").c_str(), unprivilegedUser, unprivilegedUser), 0);
    const ProgramResult result = render(folder.path("theirs.wav"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(isWav(folder.path("theirs.wav")));
    EXPECT_EQ(status(folder.path("theirs.wav")).st_uid, unprivilegedUser);
    EXPECT_EQ(status(folder.path("theirs.wav")).st_gid, unprivilegedUser);
}

TEST_F(OutputTest, ANewFileHasTheModeTheUserAsksFor)
{
    const mode_t saved = ::umask(027);
    const ProgramResult result = render(folder.path("new.wav"));
    ::umask(saved);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(status(folder.path("new.wav")).st_mode & 0777, 0640u);
}

// What cannot be written is refused with the system's reason, one line; the old file stays
// as it was and nothing else is left in its folder. Permissions are the user's: a test run as
// root runs the program as an unprivileged user.
TEST_F(OutputTest, WhatCannotBeWrittenIsRefusedWithTheSystemsReason)
{
    fs::permissions(folder.path(""), fs::perms(0755));
    folder.write("readonly.wav", "yesterday");
    fs::permissions(folder.path("readonly.wav"), fs::perms(0444));
    fs::create_directories(folder.path("locked"));
    fs::permissions(folder.path("locked"), fs::perms(0555));
    fs::create_directories(folder.path("folder.wav"));
    folder.write("plain", "a file, not a folder");
    RunOptions asUser;
    if (isRoot()) {
        if (const std::string closed = whyUserCannotReach(unprivilegedUser, {VELOTUNE_BINARY, folder.path("")});
            !closed.empty())
            GTEST_SKIP() << closed;
        asUser.user = unprivilegedUser;
    }
    struct Case {
        std::string out;
        const char* reason;
    } cases[] = {
        {folder.path("readonly.wav"), "Permission denied"},
        {folder.path("locked/new.wav"), "Permission denied"},
        {folder.path("folder.wav"), "Is a directory"},
        {folder.path("no/such/folder/out.wav"), "No such file or directory"},
        {folder.path("plain/out.wav"), "Not a directory"},
        {folder.path(std::string(252, 'n') + ".wav"), "File name too long"},
        {"/dev/full", "No space left on device"},
    };
    const std::set<std::string> before = names(folder.path(""));
    for (const Case& c : cases) {
        const ProgramResult result = render(c.out, asUser);
        EXPECT_EQ(result.status, 1) << c.out;
        EXPECT_EQ(result.err, "velotune render: " + c.out + ": could not be written: " + c.reason + "\n");
    }
    EXPECT_EQ(folder.read("readonly.wav"), "yesterday");
    EXPECT_EQ(names(folder.path("")), before);
    EXPECT_TRUE(names(folder.path("locked")).empty());
    fs::permissions(folder.path("locked"), fs::perms(0755));
}

// A disk that fills up during the write: the system's reason, the old file as it was, nothing
// left beside it; render and build alike.
TEST_F(OutputTest, ADiskThatFillsUpLeavesTheOldFile)
{
    fs::create_directories(folder.path("disk"));
    SmallFileSystem disk(folder.path("disk"), 128 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system here (" << disk.whyNot() << ")";
    folder.write("disk/out.wav", "yesterday");
    // Two channels of 2.6 s: some 450 KB.
    const ProgramResult rendered =
        runVelotune({"render", songPath, "-o", folder.path("disk/out.wav"), "--channels", "2"});
    EXPECT_EQ(rendered.status, 1);
    EXPECT_EQ(rendered.err,
              "velotune render: " + folder.path("disk/out.wav") + ": could not be written: No space left on device\n");
    EXPECT_EQ(folder.read("disk/out.wav"), "yesterday");
    EXPECT_EQ(names(folder.path("disk")), std::set<std::string>{"out.wav"});

    ASSERT_TRUE(disk.fillLeaving(0));
    const std::string json = folder.write("song.json", song.dump());
    const ProgramResult built =
        runVelotune({"build", json, "-o", folder.path("disk/song.vlu"), "--samples", folder.path("")});
    EXPECT_EQ(built.status, 1);
    EXPECT_EQ(built.err,
              "velotune build: " + folder.path("disk/song.vlu") + ": could not be written: No space left on device\n");
    EXPECT_EQ(names(folder.path("disk")), (std::set<std::string>{"out.wav", "filler"}));
}

// The song and its samples are never written over, however the output names them.
TEST_F(OutputTest, TheSongAndItsSamplesAreNeverWrittenOver)
{
    fs::create_symlink(folder.path("kick.wav"), folder.path("kick-link.wav"));
    fs::create_hard_link(folder.path("snare.wav"), folder.path("snare-again.wav"));
    fs::create_directories(folder.path("sub"));
    const std::string json = folder.write("song.json", song.dump());
    const std::string kickSample = " (" + folder.path("kick.wav") + "); choose another file to write";
    const std::string snareSample = " (" + folder.path("snare.wav") + "); choose another file to write";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"render", songPath, "-o", folder.path("kick.wav")},
         folder.path("kick.wav") + ": is the sample of track 0" + kickSample},
        {{"render", songPath, "-o", folder.path("kick-link.wav")},
         folder.path("kick-link.wav") + ": is the sample of track 0" + kickSample},
        {{"render", songPath, "-o", folder.path("snare-again.wav")},
         folder.path("snare-again.wav") + ": is the sample of track 1" + snareSample},
        {{"render", songPath, "-o", folder.path("sub/../snare.wav")},
         folder.path("snare.wav") + ": is the sample of track 1" + snareSample},
        {{"render", songPath, "-o", folder.path("sub/../song.vlu")},
         songPath + ": is the song itself; choose another file to write"},
        {{"build", json, "-o", folder.path("kick-link.wav")},
         folder.path("kick-link.wav") + ": is the sample of track 0" + kickSample},
        {{"build", json, "-o", json}, json + ": is the JSON file itself; choose another file to write"},
    };
    const std::string kick = folder.read("kick.wav");
    const std::string snare = folder.read("snare.wav");
    const std::string songBytes = folder.read("song.vlu");
    for (const Case& c : cases) {
        const ProgramResult result = runVelotune(c.args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.err, "velotune " + c.args[0] + ": " + c.message + "\n");
    }
    EXPECT_EQ(folder.read("kick.wav"), kick);
    EXPECT_EQ(folder.read("snare.wav"), snare);
    EXPECT_EQ(folder.read("song.vlu"), songBytes);
}

// Ctrl+C, SIGTERM or SIGHUP while a render writes: the program ends as the signal asks, the
// progress line is ended, the old file is as it was and no temporary file is left. The signal
// is sent once the progress bar shows, whatever the machine's speed.
TEST_F(OutputTest, ASignalDuringARenderLeavesNoFileBehind)
{
    // 16 positions at 1 BPM: an hour of sound, far more than is written before the signal.
    Json slow = song;
    slow["tempo"] = 1.0;
    slow["stepsPerPattern"] = 16;
    slow["beatsPerPattern"] = 4;
    slow["loop"] = {{"begin", 0}, {"end", -1}};
    slow["playlist"] = Json::array();
    for (int position = 0; position < 16; ++position)
        slow["playlist"].push_back({{"position", position}, {"patterns", {0}}});
    ASSERT_EQ(build(slow, "slow.vlu").status, 0);
    folder.write("out.wav", "yesterday");
    const std::set<std::string> before = names(folder.path(""));
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        RunOptions options;
        options.terminalStderr = true;
        options.signal = signal;
        options.signalAfter = "Rendering [";
        const ProgramResult result =
            runVelotune({"render", folder.path("slow.vlu"), "-o", folder.path("out.wav")}, options);
        ASSERT_TRUE(result.signalSent) << result.err;
        EXPECT_EQ(result.status, 128 + signal) << result.err;
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.back(), '\n') << "the progress line is ended";
        EXPECT_EQ(folder.read("out.wav"), "yesterday");
        EXPECT_EQ(names(folder.path("")), before);
    }
}

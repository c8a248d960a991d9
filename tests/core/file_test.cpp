/*
 * Checks that platform::File replaces a file completely or leaves it alone. Written data goes to a
 * temporary file beside the target and reaches the target only at commit(); giving up, a failed
 * write or an ending signal must leave the old content and no extra file. Devices are the
 * exception and are written directly. Most tests compare the folder and the target before and
 * after, and those that need another user or a fatal signal do the work in a forked child and
 * judge it by its exit status.
 */
#include "platform/file.h"
#include "support/headless_test.h"
#include "support/file_size_limit.h"
#include "support/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Each test starts with a folder that holds only song.vlu with 11 bytes of "old content". The
// process id in the folder's name keeps test programs running at the same time apart.
class FileTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("velotune-file-" + std::to_string(getpid()));
        fs::create_directories(dir);
        target = dir / "song.vlu";
        std::ofstream(target) << "old content";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string contents() const
    {
        std::ifstream in(target);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t filesInDir() const
    {
        // The target itself is counted, so 1 means that no temporary file is left.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
    fs::path target;
};

} // namespace

TEST_F(FileTest, CommittedWriteReplacesTheFileAndLeavesNothingElse)
{
    platform::File file;
    ASSERT_TRUE(file.create(target.c_str()));
    EXPECT_EQ(contents(), "old content"); // nothing changes before the commit
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, AbandonedWriteLeavesTheOldFile)
{
    {
        // The inner block destroys the File without a commit, which is what abandons the write.
        platform::File file;
        ASSERT_TRUE(file.create(target.c_str()));
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(contents(), "old content");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, FullDiskFailsTheCommitAndKeepsTheOldFile)
{
    const std::string big(4096, 'x');
    platform::File file;
    ASSERT_TRUE(file.create(target.c_str()));
    {
        // The limit of 1000 bytes makes the write of 4096 fail. It covers only this block, so the
        // commit below must fail because the File remembers the failed write.
        FileSizeLimit full(1000);
        EXPECT_FALSE(file.write(big.data(), big.size()));
    }
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(contents(), "old content");
    // The File still exists at this point, so the temporary file was not left for its destructor
    // to remove.
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, DeviceIsWrittenDirectlyAndAFullOneFails)
{
    platform::File file;
    // On Linux /dev/full opens normally and refuses every write with ENOSPC, so create() succeeds
    // and the failure comes later.
    ASSERT_TRUE(file.create("/dev/full"));
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit());
}

TEST_F(FileTest, MissingFolderCannotBeCreated)
{
    platform::File file;
    EXPECT_FALSE(file.create((dir / "no-such-folder" / "a.wav").c_str()));
}

TEST_F(FileTest, ReadingRefusesAnythingButRegularFiles)
{
    platform::File file;
    EXPECT_TRUE(file.openRead(target.c_str()));
    char buffer[32] = {};
    // The buffer is larger than the file, so the result is the number of bytes there were, not the
    // number asked for.
    EXPECT_EQ(file.read(buffer, sizeof buffer), 11u);
    EXPECT_EQ(file.size(), 11u);
    EXPECT_FALSE(file.openRead(dir.c_str()));
    EXPECT_FALSE(file.openRead("/dev/zero"));
}

namespace {

// Entries of a folder; a write in progress adds its temporary file.
std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool commitText(const fs::path& path, const std::string& text)
{
    platform::File file;
    return file.create(path.c_str()) && file.write(text.data(), text.size()) && file.commit();
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(FileTest, TheTemporaryFileHasAShortNameBesideTheFileThatALinkLeadsTo)
{
    fs::create_directories(dir / "real");
    // The link is relative to its own folder and its target does not exist yet, so create() has to
    // follow a link that leads to no file.
    fs::create_symlink("real/target.wav", dir / "link.wav");
    platform::File file;
    ASSERT_TRUE(file.create((dir / "link.wav").c_str()));
    ASSERT_TRUE(file.write("new", 3));
    // target.wav appears only at the commit, so the single entry must be the temporary file.
    const std::set<std::string> during = entries(dir / "real");
    ASSERT_EQ(during.size(), 1u);
    const std::string temporary = *during.begin();
    EXPECT_EQ(temporary.rfind("velotune-", 0), 0u) << temporary;
    EXPECT_LT(temporary.size(), platform::File::temporaryNameSize);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(entries(dir / "real"), std::set<std::string>{"target.wav"});
    // A rename onto the link's own path would have replaced the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(dir / "link.wav"));
    EXPECT_EQ(readText(dir / "link.wav"), "new");
}

// Any name the file system takes can be written: the temporary name does not grow with it.
TEST_F(FileTest, NamesUpToTheLongestAreWritten)
{
    // 255 bytes is the usual limit for one name on Linux file systems; the table in
    // FailuresKeepTheSystemsReason has 256, the first length refused.
    for (std::size_t length : {200u, 249u, 250u, 254u, 255u}) {
        const fs::path path = dir / std::string(length, 'n');
        EXPECT_TRUE(commitText(path, "x")) << length;
        EXPECT_EQ(readText(path), "x") << length;
        fs::remove(path);
    }
}

TEST_F(FileTest, AReplacedFileKeepsItsModeAndOtherNames)
{
    fs::permissions(target, fs::perms(0640));
    fs::create_hard_link(target, dir / "other-name.vlu");
    ASSERT_TRUE(commitText(target, "new"));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    // The other name shows the new text only if the commit keeps the same inode. Renaming a new
    // file over song.vlu would leave the old content under other-name.vlu.
    EXPECT_EQ(readText(dir / "other-name.vlu"), "new");
    EXPECT_TRUE(fs::equivalent(target, dir / "other-name.vlu"));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"song.vlu", "other-name.vlu"}));

    // Abandoned, the file and its other name stay as they were.
    {
        platform::File file;
        ASSERT_TRUE(file.create(target.c_str()));
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(readText(dir / "other-name.vlu"), "new");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"song.vlu", "other-name.vlu"}));
}

TEST_F(FileTest, AReplacedFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_EQ(::chown(target.c_str(), unprivilegedUser, unprivilegedUser), 0);
    ASSERT_TRUE(commitText(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, unprivilegedUser);
    EXPECT_EQ(st.st_gid, unprivilegedUser);
}

// Each failure keeps the system's own reason for the report.
TEST_F(FileTest, FailuresKeepTheSystemsReason)
{
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // For writing, the error may come from any of the three steps: a missing folder already fails
    // create(), while the full device gets past it. NotRegularFile is the platform layer's own
    // code, for a case where the system itself reports no error.
    struct Case {
        const char* what;
        bool write;
        fs::path path;
        int error;
    } cases[] = {
        {"a folder that is not there", true, dir / "none" / "a.wav", ENOENT},
        {"a file where a folder should be", true, target / "a.wav", ENOTDIR},
        {"a name too long", true, dir / std::string(256, 'n'), ENAMETOOLONG},
        {"a folder", true, dir, EISDIR},
        {"a device that is full", true, "/dev/full", ENOSPC},
        {"no file", false, dir / "none.wav", ENOENT},
        {"a folder", false, dir, EISDIR},
        {"a FIFO", false, dir / "pipe", platform::NotRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.write ? "writing " : "reading ") + c.what);
        platform::File file;
        // The chain stops at the first failure, so error() is read with no later step having run.
        const bool done = c.write ? file.create(c.path.c_str()) && file.write("x", 1) && file.commit()
                                  : file.openRead(c.path.c_str());
        EXPECT_FALSE(done);
        EXPECT_EQ(file.error(), c.error);
        EXPECT_STREQ(file.reason(), platform::errorText(c.error));
    }
    EXPECT_STREQ(platform::errorText(platform::NotRegularFile), "Not a regular file");
    EXPECT_STREQ(platform::errorText(ENOSPC), "No space left on device");
}

// A file the user may not write is refused, though the folder would let it be replaced. Root
// may write any file: the check runs as an unprivileged user then.
TEST_F(FileTest, AFileTheUserMayNotWriteIsRefused)
{
    fs::permissions(target, fs::perms(0444));
    // Output still buffered would otherwise be copied into the child along with the rest of its
    // memory.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is no longer root's, setgid would be
        // refused.
        if (::geteuid() == 0 && (::setgid(unprivilegedUser) != 0 || ::setuid(unprivilegedUser) != 0))
            ::_exit(3);
        // The child answers through its exit status, because a failed expectation in it would not
        // reach the parent's results. _exit also skips the clean-up that would delete the folder
        // the parent still needs.
        platform::File file;
        ::_exit(file.create(target.c_str()) ? 1 : file.error() == EACCES ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: created; 2: another error; 3: no unprivileged user";
    EXPECT_EQ(contents(), "old content");
}

namespace {
// The callback is a plain function without arguments, so the pipe's descriptor must be global.
// write() is among the calls allowed inside a signal handler; buffered output is not.
int endedLine = -1;
void markEnd() { (void)::write(endedLine, "!", 1); }
} // namespace

// A signal that ends the program while a file is written leaves the old file and no
// temporary file; the program's own last words (beforeEnd) are said first.
TEST_F(FileTest, EndingSignalsRemoveTheTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            endedLine = said[1];
            platform::removeTemporaryFilesOnSignals(markEnd);
            platform::File file;
            // Status 1 means that the file could not be prepared, and 2 that the process outlived
            // the signal.
            if (!file.create(target.c_str()) || !file.write("half", 4))
                ::_exit(1);
            ::raise(signal);
            ::_exit(2);
        }
        ::close(said[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must die of the signal itself, not exit normally from a handler, so that
        // whoever started it sees the true cause.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        char mark = 0;
        // The parent closed its own writing end, so a child that said nothing gives 0 here instead
        // of blocking the read.
        EXPECT_EQ(::read(said[0], &mark, 1), 1);
        ::close(said[0]);
        EXPECT_EQ(contents(), "old content");
        // A process killed by a signal runs no destructors, so the temporary file must have been
        // removed while the signal was handled.
        EXPECT_EQ(entries(dir), std::set<std::string>{"song.vlu"});
    }
}

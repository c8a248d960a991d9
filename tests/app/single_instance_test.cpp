// One composer per user, in one process: two SingleInstance objects on one socket folder,
// the later one's start on a thread of its own, the first answering as the program does.
#include "app/composer/single_instance.h"
#include "tests/support/headless_test.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int generousMs = 60000;

class SingleInstanceTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_EQ(chmod(folder.folder().c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", folder.folder().c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    // The request the first instance's window would get.
    std::uintptr_t takeRequest()
    {
        platform::Message m;
        while (host.peekMessage(m))
            if (m.id == platform::msg::User)
                return m.wParam;
        return 0;
    }

    // A later start on its thread: its outcome, and whether it has returned.
    struct Later {
        SingleInstance instance;
        std::string note;
        std::atomic<pid_t> thread = 0;
        std::atomic<bool> returned = false;
        std::future<SingleInstance::Start> outcome;
    };
    void startLater(Later& later, bool withSong)
    {
        later.outcome = std::async(std::launch::async, [&later, withSong] {
            later.thread = gettid();
            const SingleInstance::Start start = later.instance.start(withSong, later.note);
            later.returned = true;
            return start;
        });
    }
    // Waits until the later start has returned, or sleeps in the system's receive on its
    // connection (the wait for the first's end): no guess at how long either takes.
    static void returnedOrWaitingForTheEnd(const Later& later)
    {
        for (;;) {
            if (later.returned)
                return;
            if (const pid_t thread = later.thread) {
                std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
                long number = -1;
                if (call >> number && number == SYS_recvfrom)
                    return;
            }
            std::this_thread::yield();
        }
    }

    TempFolder folder;
};

} // namespace

TEST_F(SingleInstanceTest, ASecondStartWithoutASongBringsTheFirstForward)
{
    SingleInstance first;
    std::string note;
    ASSERT_EQ(first.start(false, note), SingleInstance::Start::First) << note;
    first.startListening();
    Later later;
    startLater(later, false);
    ASSERT_TRUE(first.waitForRequest(generousMs));
    EXPECT_EQ(takeRequest(), static_cast<std::uintptr_t>(InstanceRequest::BringForward));
    first.answer(InstanceAnswer::Done);
    EXPECT_EQ(later.outcome.get(), SingleInstance::Start::Forwarded);
}

TEST_F(SingleInstanceTest, ASecondStartWithASongGoesOnOnlyOnceTheFirstHasEnded)
{
    SingleInstance first;
    std::string note;
    ASSERT_EQ(first.start(true, note), SingleInstance::Start::First) << note;
    first.startListening();
    Later later;
    startLater(later, true);
    ASSERT_TRUE(first.waitForRequest(generousMs));
    EXPECT_EQ(takeRequest(), static_cast<std::uintptr_t>(InstanceRequest::OpenFromShell));
    EXPECT_TRUE(first.answer(InstanceAnswer::Closing));
    // The first is still saving its settings: the later one waits for it.
    returnedOrWaitingForTheEnd(later);
    EXPECT_FALSE(later.returned);
    first.release();
    EXPECT_EQ(later.outcome.get(), SingleInstance::Start::TookOver);
    // Now the later one is the instance a third start finds.
    later.instance.startListening();
    Later third;
    startLater(third, false);
    ASSERT_TRUE(later.instance.waitForRequest(generousMs));
    later.instance.answer(InstanceAnswer::Done);
    EXPECT_EQ(third.outcome.get(), SingleInstance::Start::Forwarded);
}

TEST_F(SingleInstanceTest, WhenTheUserKeepsTheFirstBothRun)
{
    SingleInstance first;
    std::string note;
    ASSERT_EQ(first.start(true, note), SingleInstance::Start::First);
    first.startListening();
    Later later;
    startLater(later, true);
    ASSERT_TRUE(first.waitForRequest(generousMs));
    first.answer(InstanceAnswer::Staying);
    EXPECT_EQ(later.outcome.get(), SingleInstance::Start::Alone);
    EXPECT_EQ(later.note, "the running composer was kept open by its user");
}

TEST_F(SingleInstanceTest, ASocketLeftByAnInstanceThatDiedIsReplaced)
{
    const std::string path = folder.path("velotune.socket");
    const int left = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(left);
    SingleInstance instance;
    std::string note;
    EXPECT_EQ(instance.start(false, note), SingleInstance::Start::First) << note;
    instance.release();
    struct stat gone {};
    EXPECT_NE(stat(path.c_str(), &gone), 0) << "the socket stays after the instance ended";
}

TEST_F(SingleInstanceTest, WhenTheLaterStartHasGoneTheFirstIsNotAskedToClose)
{
    SingleInstance first;
    std::string note;
    ASSERT_EQ(first.start(true, note), SingleInstance::Start::First) << note;
    first.startListening();
    // A later start that asks and ends before it has its answer (a signal while it waits).
    const int asking = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", first.socketPath().c_str());
    ASSERT_EQ(connect(asking, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(write(asking, "open\n", 5), 5);
    ASSERT_TRUE(first.waitForRequest(generousMs));
    EXPECT_EQ(takeRequest(), static_cast<std::uintptr_t>(InstanceRequest::OpenFromShell));
    close(asking);
    EXPECT_FALSE(first.answer(InstanceAnswer::Closing));
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderOfItsOwnIsUsed)
{
    // The folder is /tmp's: a /tmp of this test's own, so that the machine's is left alone.
    SmallFileSystem tmp("/tmp", 1 << 20);
    if (!tmp.mounted())
        GTEST_SKIP() << "no /tmp of this test's own (" << tmp.whyNot() << ")";
    unsetenv("XDG_RUNTIME_DIR");
    SingleInstance instance;
    std::string note;
    ASSERT_EQ(instance.start(false, note), SingleInstance::Start::First) << note;
    const std::string own = "/tmp/velotune-" + std::to_string(geteuid());
    EXPECT_EQ(instance.socketPath(), own + "/velotune.socket");
    struct stat info {};
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
}

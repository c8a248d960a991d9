// Saving on a full file system: the song and a WAV export are written to a temporary file and
// put in place only when complete, so a save that fails on a full disk reports it and leaves
// the old file as it was, with no temporary file left behind.
//
// Each test runs in a child process with a small tmpfs of its own mounted over the test's
// folder (a mount namespace; a user namespace too when not root), so the disk really fills.
#include "song/headless_song_host.h"
#include "song/song_test.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <sched.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Inside the child process gtest's assertions are not reported: a failed check says where on
// stderr and fails the child.
#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            return false;                                                                 \
        }                                                                                 \
    } while (0)

constexpr int noFileSystem = 77;

bool writeTo(const char* file, const std::string& text)
{
    FILE* f = std::fopen(file, "w");
    if (!f)
        return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Gives the calling process a tmpfs of the given size at folder, seen by no one else.
bool mountSmallFileSystem(const std::string& folder, std::size_t bytes)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeTo("/proc/self/setgroups", "deny");
        if (!writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

class FullDiskTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        song = std::make_unique<HeadlessSongHost>(path("samples").c_str());
    }

    // Runs body in a child process on a tmpfs of `bytes` at the test folder; false with the
    // reason on stderr when body fails. Skips the test where the platform gives no namespace.
    void onSmallFileSystem(std::size_t bytes, const std::function<bool()>& body)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(!mountSmallFileSystem(dir.string(), bytes) ? noFileSystem : body() ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == noFileSystem)
            GTEST_SKIP() << "no mount namespace here to make a small file system in";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failed check above";
    }

    // Fills the file system of the test folder with one file until `room` bytes are left.
    bool fillLeaving(std::size_t room)
    {
        struct statvfs fsInfo {};
        if (::statvfs(dir.c_str(), &fsInfo) != 0)
            return false;
        const std::size_t free = std::size_t(fsInfo.f_bavail) * fsInfo.f_frsize;
        FILE* filler = std::fopen(path("filler").c_str(), "w");
        if (!filler)
            return false;
        const std::string block(4096, 'x');
        for (std::size_t written = 0; written + room < free; written += block.size())
            std::fwrite(block.data(), 1, std::min(block.size(), free - room - written), filler);
        std::fclose(filler);
        return true;
    }
    std::set<std::string> filesInFolder() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    bool reported(const std::string& text) const
    {
        for (const auto& box : host.boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // A song with a note on every step of every track of pattern 0: a file of some 90 KB.
    void fillPattern()
    {
        NoteGrid* pattern = song->engine().song().getPattern(0);
        for (std::uint32_t track = 0; track < SongEngine::trackCount; ++track)
            for (std::uint32_t step = 0; step < NoteGrid::stepsPerRow; ++step)
                pattern->setNote(track, step, {0.5f, 1.0f, 256});
    }

    std::unique_ptr<HeadlessSongHost> song;
};

} // namespace

TEST_F(FullDiskTest, ASongThatDoesNotFitLeavesTheOldFileAndIsReported)
{
    onSmallFileSystem(512 * 1024, [&] {
        const std::string file = path("song.vlu");
        CHECK(song->save(file.c_str()));
        const std::string old = readFile(file);
        CHECK(old.size() < 16 * 1024);

        fillPattern();
        CHECK(fillLeaving(16 * 1024));
        host.boxes.clear();
        CHECK(!song->save(file.c_str()));
        CHECK(reported("Can't write qvSong file"));
        CHECK(readFile(file) == old);
        CHECK((filesInFolder() == std::set<std::string>{"song.vlu", "filler"}));

        // With room again the same save succeeds.
        fs::remove(path("filler"));
        host.boxes.clear();
        CHECK(song->save(file.c_str()));
        CHECK(host.boxes.empty());
        CHECK(readFile(file).size() > 64 * 1024);
        return true;
    });
}

TEST_F(FullDiskTest, AWavExportThatDoesNotFitLeavesTheOldFileAndIsReported)
{
    onSmallFileSystem(512 * 1024, [&] {
        const std::string file = path("song.wav");
        CHECK(writeTo(file.c_str(), "the export of yesterday"));
        // The new song: one pattern of 16 steps at 150 BPM, some 140 KB of 16-bit mono.
        song->newSong();
        CHECK(fillLeaving(64 * 1024));
        host.boxes.clear();
        CHECK(!song->exportWav(file.c_str()));
        CHECK(reported("can't write file"));
        CHECK(readFile(file) == "the export of yesterday");
        CHECK((filesInFolder() == std::set<std::string>{"song.wav", "filler"}));

        fs::remove(path("filler"));
        host.boxes.clear();
        CHECK(song->exportWav(file.c_str()));
        CHECK(host.boxes.empty());
        const std::string written = readFile(file);
        CHECK(written.compare(0, 4, "RIFF") == 0 && written.size() > 128 * 1024);
        return true;
    });
}

TEST_F(FullDiskTest, AFileSystemWithNoRoomAtAllRefusesTheSaveCleanly)
{
    onSmallFileSystem(64 * 1024, [&] {
        const std::string file = path("song.vlu");
        CHECK(writeTo(file.c_str(), "the old song"));
        CHECK(fillLeaving(0));
        host.boxes.clear();
        CHECK(!song->save(file.c_str()));
        CHECK(host.boxes.size() == 1);
        CHECK(readFile(file) == "the old song");
        CHECK((filesInFolder() == std::set<std::string>{"song.vlu", "filler"}));
        return true;
    });
}

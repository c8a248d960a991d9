// Saving on a full file system: the song and a WAV export are written to a temporary file and
// put in place only when complete, so a save that fails on a full disk reports it and leaves
// the old file as it was, with no temporary file left behind.
//
// Each test mounts a small tmpfs of its own over the test's folder (support/small_file_system.h),
// so the disk really fills.
#include "song/headless_song_host.h"
#include "song/song_test.h"
#include "support/small_file_system.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

bool writeTo(const std::string& file, const std::string& text)
{
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

class FullDiskTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        song = std::make_unique<HeadlessSongHost>(path("samples").c_str());
    }
    void TearDown() override
    {
        disk.reset();
        SongTest::TearDown();
    }

    // A file system of `bytes` over the test folder; skips the test (check IsSkipped) where
    // there can be none.
    void useSmallDisk(std::size_t bytes)
    {
        disk = std::make_unique<SmallFileSystem>(dir.string(), bytes);
        if (!disk->mounted())
            GTEST_SKIP() << "no small file system here (" << disk->whyNot() << ")";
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
    std::unique_ptr<SmallFileSystem> disk;
};

} // namespace

TEST_F(FullDiskTest, ASongThatDoesNotFitLeavesTheOldFileAndIsReported)
{
    useSmallDisk(512 * 1024);
    if (IsSkipped())
        return;
    const std::string file = path("song.vlu");
    ASSERT_TRUE(song->save(file.c_str()));
    const std::string old = readFile(file);
    ASSERT_LT(old.size(), 16u * 1024);

    fillPattern();
    ASSERT_TRUE(disk->fillLeaving(16 * 1024));
    host.boxes.clear();
    EXPECT_FALSE(song->save(file.c_str()));
    EXPECT_TRUE(reported("Can't write qvSong file: No space left on device"));
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"song.vlu", "filler"}));

    // With room again the same save succeeds.
    fs::remove(path("filler"));
    host.boxes.clear();
    EXPECT_TRUE(song->save(file.c_str()));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_GT(readFile(file).size(), 64u * 1024);
}

TEST_F(FullDiskTest, AWavExportThatDoesNotFitLeavesTheOldFileAndIsReported)
{
    useSmallDisk(512 * 1024);
    if (IsSkipped())
        return;
    const std::string file = path("song.wav");
    ASSERT_TRUE(writeTo(file, "the export of yesterday"));
    // The new song: one pattern of 16 steps at 150 BPM, some 140 KB of 16-bit mono.
    song->newSong();
    ASSERT_TRUE(disk->fillLeaving(64 * 1024));
    host.boxes.clear();
    EXPECT_FALSE(song->exportWav(file.c_str()));
    EXPECT_TRUE(reported("can't write file: No space left on device"));
    EXPECT_EQ(readFile(file), "the export of yesterday");
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"song.wav", "filler"}));

    fs::remove(path("filler"));
    host.boxes.clear();
    EXPECT_TRUE(song->exportWav(file.c_str()));
    EXPECT_TRUE(host.boxes.empty());
    const std::string written = readFile(file);
    EXPECT_EQ(written.compare(0, 4, "RIFF"), 0);
    EXPECT_GT(written.size(), 128u * 1024);
}

TEST_F(FullDiskTest, AFileSystemWithNoRoomAtAllRefusesTheSaveCleanly)
{
    useSmallDisk(64 * 1024);
    if (IsSkipped())
        return;
    const std::string file = path("song.vlu");
    ASSERT_TRUE(writeTo(file, "the old song"));
    ASSERT_TRUE(disk->fillLeaving(0));
    host.boxes.clear();
    EXPECT_FALSE(song->save(file.c_str()));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("No space left on device"), std::string::npos) << host.boxes[0].text;
    EXPECT_EQ(readFile(file), "the old song");
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"song.vlu", "filler"}));
}

// The recovery copies on disk: the description's text, and which copies are left over: those
// of a composer that ended without cleaning up, never those of one that runs.
#include "app/composer/recovery_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A composer's store that has written a copy of a song.
std::unique_ptr<RecoveryStore> withCopy(const std::string& folder, const RecoveryInfo& info, const std::string& song)
{
    auto store = std::make_unique<RecoveryStore>();
    std::string reason;
    EXPECT_TRUE(store->open(folder.c_str(), reason)) << reason;
    std::ofstream(store->songCopy()) << song;
    EXPECT_TRUE(store->describe(info, reason)) << reason;
    return store;
}

std::size_t filesIn(const std::string& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

TEST(RecoveryText, ItReadsBackWhatItWrote)
{
    for (const RecoveryInfo& info : {RecoveryInfo{"/songs/a b.vlu", false}, RecoveryInfo{"", true}}) {
        RecoveryInfo back{"/elsewhere", false};
        ASSERT_TRUE(readRecoveryText(recoveryText(info), back)) << recoveryText(info);
        EXPECT_EQ(back.songPath, info.songPath);
        EXPECT_EQ(back.untitled, info.untitled);
    }
}

TEST(RecoveryText, WhatIsNotADescriptionIsRefused)
{
    for (const char* text : {"Song=relative.vlu\nUntitled=0\n", "Song=/songs/a.vlu\n", "Song=/a.vlu\nUntitled=2\n",
                             "Song=\nUntitled=0\n", "Untitled=1\nnonsense\n", ""}) {
        RecoveryInfo info;
        EXPECT_FALSE(readRecoveryText(text, info)) << text;
    }
    // An untitled song has no file, whatever the line says.
    RecoveryInfo info;
    ASSERT_TRUE(readRecoveryText("Song=/songs/a.vlu\nUntitled=1\n", info));
    EXPECT_EQ(info.songPath, "");
}

TEST(RecoveryStore, ARunningComposersCopyIsNeverOfferedToAnother)
{
    TempFolder folder;
    const std::string state = folder.path("state/velotune");
    const auto running = withCopy(state, {"/songs/a.vlu", false}, "song a");
    RecoveryStore other;
    std::string reason;
    ASSERT_TRUE(other.open(state.c_str(), reason)) << reason;
    EXPECT_TRUE(other.leftOvers().empty());
    EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(RecoveryStore, ACopyLeftOverIsOfferedToOneComposerAtATimeAndGoesWhenDiscarded)
{
    TempFolder folder;
    const std::string state = folder.path("state");
    // The composer ends without end(): as after a crash, its lock is gone with it.
    withCopy(state, {"/songs/a.vlu", false}, "song a").reset();
    RecoveryStore next;
    std::string reason;
    ASSERT_TRUE(next.open(state.c_str(), reason));
    std::vector<RecoveryStore::LeftOver> found = next.leftOvers();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].info.songPath, "/songs/a.vlu");
    EXPECT_FALSE(found[0].info.untitled);
    std::ifstream in(found[0].songCopy);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "song a");
    // While this one offers it, a third composer that starts does not.
    RecoveryStore third;
    ASSERT_TRUE(third.open(state.c_str(), reason));
    EXPECT_TRUE(third.leftOvers().empty());
    // Kept, it is there for the next one; discarded, it is gone.
    next.keep(found[0]);
    found = third.leftOvers();
    ASSERT_EQ(found.size(), 1u);
    third.discard(found[0]);
    EXPECT_TRUE(next.leftOvers().empty());
    // What is left: the two running composers' locks.
    EXPECT_EQ(filesIn(state), 2u);
}

TEST(RecoveryStore, TheNewestIsOfferedFirstAndASongNeverDescribedIsCleanedUp)
{
    TempFolder folder;
    const std::string state = folder.path("state");
    withCopy(state, {"/songs/old.vlu", false}, "old").reset();
    withCopy(state, {"", true}, "new").reset();
    {
        // Ended between the song and its description.
        RecoveryStore store;
        std::string reason;
        ASSERT_TRUE(store.open(state.c_str(), reason));
        std::ofstream(store.songCopy()) << "half";
    }
    // The description times of the two copies told apart, whatever the file system's clock.
    for (const auto& entry : fs::directory_iterator(state))
        if (entry.path().extension() == ".recovery") {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool old = text.find("old.vlu") != std::string::npos;
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(old ? 2 : 1));
        }
    RecoveryStore next;
    std::string reason;
    ASSERT_TRUE(next.open(state.c_str(), reason));
    const std::vector<RecoveryStore::LeftOver> found = next.leftOvers();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].info.untitled);
    EXPECT_EQ(found[1].info.songPath, "/songs/old.vlu");
    // Two copies of three files each, and this composer's lock: the half-written one is gone.
    EXPECT_EQ(filesIn(state), 7u);
}

TEST(RecoveryStore, ACleanEndLeavesNothingAndAFolderThatCannotBeMadeIsReported)
{
    TempFolder folder;
    const std::string state = folder.path("state");
    withCopy(state, {"/songs/a.vlu", false}, "a")->end();
    EXPECT_EQ(filesIn(state), 0u);

    folder.write("file", "not a folder");
    RecoveryStore store;
    std::string reason;
    EXPECT_FALSE(store.open(folder.path("file/velotune").c_str(), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(store.isOpen());
}

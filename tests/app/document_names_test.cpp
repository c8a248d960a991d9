// The names derived from a song's path: the title's, the next version's, the templates'.
#include "app/composer/document_names.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>

namespace {
// Stands in for the disk: exists() answers from this set, so no files are needed. It outlives a
// test, so each test that calls nextVersionPath sets or clears it first.
std::set<std::string> existing;
bool exists(const char* path) { return existing.count(path) != 0; }
} // namespace

TEST(DocumentNames, TheTitleShowsTheFileNameUpToItsFirstDot)
{
    // Only dots after the last slash count, so the one in "my.songs" cuts nothing off.
    const std::pair<const char*, const char*> cases[] = {
        {"/songs/my.song.vlu", "my"}, {"/my.songs/beat.vlu", "beat"}, {"/songs/plain", "plain"}, {"beat.vlu", "beat"}};
    for (const auto& [path, name] : cases) {
        PathBuffer shown;
        titleName(path, shown);
        EXPECT_STREQ(shown.str(), name) << path;
    }
}

// The search starts at the number the name already has, written without leading zeros: beat_007
// gives beat_7 while that is free, and beat_8 once it is taken. song_1 gives song_2 because song_1
// itself exists.
TEST(DocumentNames, ANewVersionCountsOnFromTheNumberAfterTheUnderscore)
{
    struct Case {
        const char* path;
        std::set<std::string> there;
        const char* next;
    } cases[] = {
        {"/s/song.vlu", {"/s/song.vlu"}, "/s/song_1.vlu"},
        {"/s/song_1.vlu", {"/s/song_1.vlu"}, "/s/song_2.vlu"},
        {"/s/beat_007.vlu", {"/s/beat_007.vlu"}, "/s/beat_7.vlu"},
        {"/s/beat_007.vlu", {"/s/beat_007.vlu", "/s/beat_7.vlu"}, "/s/beat_8.vlu"},
        {"/s/mix2.vlu", {"/s/mix2.vlu"}, "/s/mix2_1.vlu"},
        {"/s/a.b.vlt", {}, "/s/a.b_1.vlt"},
        // A dot in a folder's name is no extension.
        {"/my.songs/track", {}, "/my.songs/track_1"},
        {"/s/.hidden", {}, "/s/.hidden_1"},
        // Digits that do not fit are part of the name; so is a '_' without digits.
        {"/s/x_12345678901234567890.vlu", {}, "/s/x_12345678901234567890_1.vlu"},
        {"/s/x_.vlu", {}, "/s/x__1.vlu"},
        {"/s/x_999999999.vlu", {"/s/x_999999999.vlu"}, "/s/x_1000000000.vlu"},
    };
    for (const Case& c : cases) {
        existing = c.there;
        PathBuffer next;
        ASSERT_TRUE(nextVersionPath(c.path, next, exists)) << c.path;
        EXPECT_STREQ(next.str(), c.next) << c.path;
    }
}

TEST(DocumentNames, ANewVersionThatWouldBeTooLongIsRefused)
{
    existing.clear();
    // The path is 1 + (capacity - 6) + 4 = capacity - 1 characters long; adding "_1" makes it
    // capacity + 1, which cannot fit.
    const std::string path = "/" + std::string(PathBuffer::capacity - 6, 'a') + ".vlu";
    PathBuffer next;
    EXPECT_FALSE(nextVersionPath(path.c_str(), next, exists));
}

TEST(DocumentNames, TemplatesAreTheVltFilesSortedByNameAtMostTheLimit)
{
    TempFolder folder;
    for (const char* name : {"b.vlt", "a.vlt", "C.VLT", "notes.txt", ".vlt", "song.vlu"})
        folder.write(name, "QVS0");
    // A folder is no template, even when its name ends in .vlt.
    ASSERT_EQ(mkdir(folder.path("folder.vlt").c_str(), 0700), 0);
    // The extension matches in either case, while the order is by character code: 'C' (67) comes
    // before 'a' (97). A bare ".vlt" is left out.
    EXPECT_EQ(templateFiles(folder.folder().c_str(), 100), (std::vector<std::string>{"C.VLT", "a.vlt", "b.vlt"}));
    // The limit keeps the first names in sorted order, so b.vlt is dropped although it was written
    // first.
    EXPECT_EQ(templateFiles(folder.folder().c_str(), 2), (std::vector<std::string>{"C.VLT", "a.vlt"}));
    EXPECT_TRUE(templateFiles(folder.path("missing").c_str(), 100).empty());
    EXPECT_EQ(templateLabel("My beat.vlt"), "My beat");
}

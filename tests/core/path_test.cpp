/*
 * Checks the path helpers: the relative path from a folder to a target, joining, splitting off
 * folders and file names, and the tests for absolute paths and existing files. Results go into a
 * PathBuffer given by the caller, and some cases pass that buffer's own text as the input. Only
 * the existence test touches the disk, in a temporary folder of its own.
 */
#include "core/path.h"
#include "support/headless_test.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using PathTest = HeadlessTest;

TEST_F(PathTest, RelativePath)
{
    const char* base = "/My Documents/Songs";
    // Folders are compared as whole names: as text "/A/B" begins "/A/Bx/y", yet the result climbs
    // one step to "../Bx/y".
    struct Case {
        const char* base;
        const char* target;
        const char* expected;
        // The number of "../" steps in the result; -1 marks a target handed back unchanged because
        // no relative form was made.
        int steps;
    } cases[] = {
        {base, "/My Documents/Songs/Drums/kick.wav", "Drums/kick.wav", 0},
        {base, "/My Documents/Tunes/kick.wav", "../Tunes/kick.wav", 1},
        {base, "/Storage/kick.wav", "../../Storage/kick.wav", 2},
        {base, "Storage/kick.wav", "Storage/kick.wav", -1},
        {"", "/a/b.wav", "/a/b.wav", -1},
        {base, "/My Documents/Samples/kick.wav", "../Samples/kick.wav", 1},
        {base, "/My Documents/SongsOld/kick.wav", "../SongsOld/kick.wav", 1},
        {"/A/B", "/A/Bx/y", "../Bx/y", 1},
        {base, base, "", 0},
    };
    for (const Case& c : cases) {
        PathBuffer dest;
        EXPECT_EQ(relativePath(dest, c.base, c.target), c.steps) << c.target;
        EXPECT_STREQ(dest.str(), c.expected) << c.target;
    }
    // An empty target gives -2 and leaves the buffer as it was, unlike -1, which still writes the
    // target.
    PathBuffer untouched;
    untouched << "keep";
    EXPECT_EQ(relativePath(untouched, base, ""), -2);
    EXPECT_STREQ(untouched.str(), "keep");
}

TEST_F(PathTest, JoinPath)
{
    // A slash goes between the parts only where the folder lacks one. An empty or null folder adds
    // none, and an absolute name replaces the folder.
    struct Case {
        const char* dir;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/usr/share/velotune/", "Skins/", "/usr/share/velotune/Skins/"},
        {"/usr/share/velotune", "Skins/", "/usr/share/velotune/Skins/"},
        {"", "Skins/", "Skins/"},
        {nullptr, "Skins/", "Skins/"},
        {"/home/me", "/Storage/a.wav", "/Storage/a.wav"},
    };
    for (const Case& c : cases) {
        PathBuffer dest;
        joinPath(dest, c.dir, c.name);
        EXPECT_STREQ(dest.str(), c.expected);
    }
    PathBuffer inPlace;
    inPlace << "/songs";
    // The folder argument points into the destination, so joinPath must not clear the buffer
    // before it has read it.
    joinPath(inPlace, inPlace.str(), "a.vlu");
    EXPECT_STREQ(inPlace.str(), "/songs/a.vlu");
}

TEST_F(PathTest, ParentFileNameAndSubfolder)
{
    PathBuffer dest;
    parentFolder(dest, "/My Documents/a.vlu");
    EXPECT_STREQ(dest.str(), "/My Documents");
    // Without a slash there is no parent, and the name comes back whole.
    parentFolder(dest, "a.vlu");
    EXPECT_STREQ(dest.str(), "a.vlu");
    parentFolder(dest, dest.str());
    EXPECT_STREQ(dest.str(), "a.vlu");

    EXPECT_STREQ(fileNamePart("/a/b/c.wav"), "c.wav");
    EXPECT_STREQ(fileNamePart("c.wav"), "c.wav");

    subfolderName("/My Documents/Songs/a.vlu", dest);
    EXPECT_STREQ(dest.str(), "Songs");
    // A file directly in the top folder has no subfolder, so the "Songs" left from the call above
    // must be replaced by an empty text.
    subfolderName("/My Documents/a.vlu", dest);
    EXPECT_STREQ(dest.str(), "");
    subfolderName("", dest);
    EXPECT_STREQ(dest.str(), "");

    EXPECT_TRUE(isAbsolutePath("/a"));
    EXPECT_FALSE(isAbsolutePath("a/b"));
}

TEST_F(PathTest, FileExistsOnlyForReadableRegularFiles)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velotune-path-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "a.wav";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const auto fifo = dir / "pipe";
    // Opening a FIFO for reading waits for a writer, so a check that simply opened the path would
    // hang on this one.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_TRUE(fileExists(file.c_str()));
    EXPECT_FALSE(fileExists((dir / "missing.wav").c_str()));
    EXPECT_FALSE(fileExists(dir.c_str()));
    EXPECT_FALSE(fileExists(fifo.c_str())); // and does not block
    std::filesystem::remove_all(dir);
}

// The skin: where its files are, what loading them gives, and how a broken skin folder ends
// the program with a report that names the file.
#include "gui/skin.h"
#include "tests/gui/bmp_bytes.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

struct PathCase {
    const char* installDir;
    const char* name;
    const char* file;
    const char* path;
};

class SkinPaths : public ::testing::TestWithParam<PathCase> {};

// The parts are set directly in the shared skin, so only the joining of the path is tested and no
// file has to exist.
TEST_P(SkinPaths, TheFileLiesInSkinsAndTheSkinsFolderWithOneSeparatorEach)
{
    const PathCase& c = GetParam();
    skin().installDir.assign(c.installDir);
    skin().name.assign(c.name);
    EXPECT_STREQ(skinFilePath(c.file), c.path);
}

// The first two cases differ only in the slash at the end of the install folder and must give the
// same path. An empty install folder gives a relative path, without a slash in front.
INSTANTIATE_TEST_SUITE_P(
    Paths, SkinPaths,
    ::testing::Values(PathCase{"/opt/velotune/", "Default", "panel.bmp", "/opt/velotune/Skins/Default/panel.bmp"},
                      PathCase{"/opt/velotune", "Default", "panel.bmp", "/opt/velotune/Skins/Default/panel.bmp"},
                      PathCase{"", "Dark", "peak.bmp", "Skins/Dark/peak.bmp"}));

namespace {

class SkinTest : public HeadlessTest {
protected:
    // A copy of the default skin under the name Broken, for a test to damage.
    std::string copyDefault()
    {
        // create_directories also makes the Skins folder above the target; fs::copy by itself
        // would create only the last folder. The copy takes the files directly in the default
        // skin's folder, not subfolders.
        const fs::path target = fs::path(install.folder()) / "Skins" / "Broken";
        fs::create_directories(target);
        fs::copy(fs::path(VELOTUNE_DATA_DIR) / "Skins" / "Default", target);
        return target.string();
    }
    std::string broken(const char* file) { return install.path(std::string("Skins/Broken/") + file); }

    TempFolder install;
};

} // namespace

TEST_F(SkinTest, TheDefaultSkinLoadsWithTheBordersAndCellsTheWidgetsCutItBy)
{
    ASSERT_TRUE(loadSkin(VELOTUNE_DATA_DIR, "Default"));
    Skin& s = skin();
    EXPECT_EQ(s.buttonFace.border(), 1);
    EXPECT_EQ(s.buttonFacePressed.border(), 1);
    EXPECT_EQ(s.sliderTrack.border(), 1);
    EXPECT_EQ(s.sliderThumb.border(), 1);
    EXPECT_EQ(s.background.border(), 0);
    // The thumb is a frame of its own, not the button's face under a second name, though both have
    // the same width.
    EXPECT_NE(&s.sliderThumb, &s.buttonFace);
    EXPECT_EQ(s.sliderThumb.width(), s.buttonFace.width());
    // Both cell images must point at the skin's own button faces, not at copies: the addresses are
    // compared.
    for (CellImage* cells : {&s.playlistCells, &s.patternCells}) {
        EXPECT_EQ(cells->cellCount, 4);
        EXPECT_EQ(cells->face, &s.buttonFace);
        EXPECT_EQ(cells->pressedFace, &s.buttonFacePressed);
        EXPECT_EQ(cells->cellWidth(), 12);
        EXPECT_EQ(cells->cellHeight(), 12);
    }
    EXPECT_EQ(s.pianoImage.width(), 140);
    EXPECT_EQ(s.octaveImage.width(), 160);
    EXPECT_EQ(s.peakImage.width() % 6, 0);
    EXPECT_STREQ(s.name.str(), "Default");
}

// Two one-pixel borders use up both pixels each way, so a face of this size has no middle left.
TEST_F(SkinTest, AButtonFaceOfTwoByTwoPixelsKeepsItsOnePixelBorder)
{
    copyDefault();
    ASSERT_TRUE(writeBytes(broken("panel.bmp"), bmpBytes({2, 2})));
    ASSERT_TRUE(loadSkin(install.folder().c_str(), "Broken"));
    EXPECT_EQ(skin().buttonFace.border(), 1);
}

TEST_F(SkinTest, ASkinFolderThatDoesNotExistStopsAtItsFirstFile)
{
    // EXPECT_EXIT compares its pattern with what the child process writes to stderr, so the
    // message box text has to go there too.
    host.boxesToStderr = true;
    EXPECT_EXIT(loadSkin(VELOTUNE_DATA_DIR, "Nowhere"), ::testing::ExitedWithCode(255),
                "no bitmap file: .*/Skins/Nowhere/panel.bmp\n(.|\n)*no bmp");
}

// The report is a regular expression, which is why its parentheses are escaped. An empty list of
// bytes without missing leaves a file of length zero, a different failure from a file that is not
// there.
struct BrokenCase {
    const char* file;
    std::vector<std::uint8_t> bytes; // empty with missing: the file is removed
    bool missing;
    const char* report; // after the file's path
};

// The parameter comes in through WithParamInterface because SkinTest already derives from the test
// class; TestWithParam would bring in a second one.
class BrokenSkin : public SkinTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSkin, EndsTheProgramWithAReportNamingTheFile)
{
    // The whole default skin is copied first and then one file is damaged, so the report can only
    // be about that file. The exit happens in a child process, and the test program goes on with
    // the next case.
    const BrokenCase& c = GetParam();
    copyDefault();
    const std::string path = broken(c.file);
    if (c.missing)
        fs::remove(path);
    else
        ASSERT_TRUE(writeBytes(path, c.bytes));
    host.boxesToStderr = true;
    EXPECT_EXIT(loadSkin(install.folder().c_str(), "Broken"), ::testing::ExitedWithCode(255),
                ": " + path + c.report);
}

namespace {
std::vector<std::uint8_t> image(std::int32_t w, std::int32_t h) { return bmpBytes({w, h}); }
} // namespace

// Each size case is one pixel short in one direction only: piano.bmp needs 12 x 3, so 11 x 54
// fails by its width and 140 x 2 by its height.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSkin,
    ::testing::Values(
        BrokenCase{"peak.bmp", {}, true, "\n(.|\n)*no bmp"},
        BrokenCase{"cpu.bmp", {}, false, "\n(.|\n)*noread"},
        BrokenCase{"vol.bmp", {'G', 'I', 'F', '8', '9', 'a'}, false, "\n(.|\n)*not a bitmap file"},
        // Too small for how the image is cut: each face and cell at least one pixel.
        BrokenCase{"level.bmp", image(5, 18), false, " \\(at least 6 x 1 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"play.bmp", image(1, 18), false, " \\(at least 2 x 1 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"piano.bmp", image(11, 54), false, " \\(at least 12 x 3 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"piano.bmp", image(140, 2), false, " \\(at least 12 x 3 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"octave.bmp", image(7, 36), false, " \\(at least 8 x 2 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"cpu.bmp", image(48, 2), false, " \\(at least 1 x 3 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"peak.bmp", image(48, 1), false, " \\(at least 1 x 2 pixels\\)\n(.|\n)*bmp too small"},
        BrokenCase{"stepsPat.bmp", image(11, 12), false, " \\(at least 12 x 1 pixels\\)\n(.|\n)*bmp too small"}));

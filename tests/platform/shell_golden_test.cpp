// The shell's parts drawn headless must be the golden images, pixel for pixel: the menu bar
// with an open menu, a message box, the dialog with every kind of control, the save dialog and
// the edit control (shell_scene.h). When a state differs, the picture drawn and a picture of
// the differences (red where they differ) are written next to the test program.
// To make the golden images again: shell_scene --png tests/platform/golden BASE, then look at
// each of them.
#include "platform/draw/surface.h"
#include "tests/platform/shell_scene.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <vector>

namespace {

// Writes how drawn differs from golden: differing pixels red, the others greyed.
void writeDifference(const platform::Surface& drawn, const platform::Surface& golden, const std::string& path)
{
    platform::Surface difference;
    difference.create(drawn.width(), drawn.height());
    platform::DeviceContext dc(&difference);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const platform::Colour c = drawn.pixel(x, y);
            const int grey = (platform::redOf(c) + platform::greenOf(c) + platform::blueOf(c)) / 6 + 128;
            const platform::Colour shown = c == golden.pixel(x, y) ? platform::rgb(grey, grey, grey)
                                                                    : platform::rgb(255, 0, 0);
            dc.fillRect({x, y, 1, 1}, platform::Brush::solid(shown));
        }
    }
    difference.writePng(path.c_str());
}

class ShellGoldenTest : public HeadlessTest {};

TEST_F(ShellGoldenTest, EveryStateOfTheSceneIsItsGoldenImage)
{
    TempFolder base;
    ASSERT_TRUE(scene::makeSongsFolder(base.path("")));
    std::vector<std::string> reported;
    ASSERT_TRUE(scene::open(host.window(), base.path("") + scene::songsPath().substr(1),
                            [&](const std::string& line) { reported.push_back(line); }));
    std::vector<std::string> shown;
    scene::walk(host, [&](const char* state) {
        shown.push_back(state);
        platform::Surface golden;
        const std::string file = std::string(VELOTUNE_SHELL_GOLDEN) + "/" + state + ".png";
        ASSERT_TRUE(golden.readPng(file.c_str())) << file;
        const platform::Surface& drawn = host.screen.surface();
        ASSERT_EQ(drawn.bounds(), golden.bounds()) << state;
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += drawn.pixel(x, y) != golden.pixel(x, y);
        if (differ != 0) {
            const std::string actual = std::string("shell-") + state + "-actual.png";
            const std::string difference = std::string("shell-") + state + "-difference.png";
            drawn.writePng(actual.c_str());
            writeDifference(drawn, golden, difference);
            ADD_FAILURE() << state << ": " << differ << " pixels differ from the golden image; the picture drawn is in "
                          << actual << ", the differences in " << difference;
        }
    });
    EXPECT_EQ(shown, std::vector<std::string>(std::begin(scene::states), std::end(scene::states)));
    // The walk ended with the save dialog's choice: the typed name with the type's extension.
    EXPECT_EQ(reported.back(), "chose " + base.path("") + scene::songsPath().substr(1) + "/song.vlu 1");
    host.screen.destroy();
}

} // namespace

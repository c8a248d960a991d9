// The test scene drawn headless must be the golden image, pixel for pixel. When it is not, the
// picture actually drawn is written next to the test program for a look.
#include "gui/bitmap.h"
#include "platform/window.h"
#include "tests/gui/scene.h"
#include "tests/support/headless_test.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

SceneImages* images = nullptr;

std::intptr_t sceneProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    platform::Window& window = platform::services().window();
    if (message != platform::msg::Paint)
        return window.defaultProc(message, wParam, lParam);
    platform::DeviceContext* dc = window.beginPaint();
    drawScene(*dc, *images);
    window.endPaint(dc);
    return 0;
}

class SceneTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        folder = testing::TempDir() + "scene-" + std::to_string(getpid());
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_TRUE(loaded.load(folder));
        images = &loaded;
        ASSERT_TRUE(golden.readPng(VELOTUNE_GOLDEN_SCENE)) << VELOTUNE_GOLDEN_SCENE;
    }
    void TearDown() override
    {
        for (const char* name : {"/small.bmp", "/panel.bmp", "/back.bmp"})
            unlink((folder + name).c_str());
        rmdir(folder.c_str());
    }

    // Compares with the golden image; on a difference, keeps the picture for a look.
    void expectGolden(const platform::Surface& drawn, const char* name)
    {
        ASSERT_EQ(drawn.bounds(), golden.bounds());
        int differ = 0;
        std::string first;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != golden.pixel(x, y) && differ++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        if (differ != 0) {
            const std::string kept = std::string(name) + "-actual.png";
            drawn.writePng(kept.c_str());
            ADD_FAILURE() << differ << " pixels differ from the golden image, the first at " << first
                          << "; the picture drawn is in " << kept;
        }
    }

    std::string folder;
    SceneImages loaded;
    platform::Surface golden;
};

} // namespace

TEST_F(SceneTest, PaintedInTheHeadlessWindowItIsTheGoldenImage)
{
    ASSERT_TRUE(host.window().create("Velotune drawing test", sceneProc));
    platform::Message m;
    while (host.peekMessage(m))
        host.dispatchMessage(m);
    expectGolden(host.screen.surface(), "scene-window");
    host.screen.destroy();
}

TEST_F(SceneTest, DrawnIntoABackBufferItIsTheSameImage)
{
    platform::Surface screen;
    screen.create(sceneWidth, sceneHeight);
    platform::DeviceContext screenContext(&screen);
    Bitmap buffer;
    ASSERT_TRUE(buffer.createSurface(&screenContext, sceneWidth, sceneHeight));
    drawScene(*buffer.sourceContext(), loaded);
    expectGolden(buffer.surface(), "scene-buffer");
}

TEST_F(SceneTest, NothingPaintsTheExcludedRectangle)
{
    ASSERT_TRUE(host.window().create("Velotune drawing test", sceneProc));
    host.window().update();
    for (int y = sceneHole.y; y < sceneHole.bottom(); ++y)
        for (int x = sceneHole.x; x < sceneHole.right(); ++x)
            ASSERT_EQ(host.screen.surface().pixel(x, y), sceneHoleColour) << x << "," << y;
    EXPECT_NE(host.screen.surface().pixel(sceneHole.x - 1, sceneHole.y), sceneHoleColour);
    EXPECT_NE(host.screen.surface().pixel(sceneHole.right(), sceneHole.bottom() - 1), sceneHoleColour);
    host.screen.destroy();
}

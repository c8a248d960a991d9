// The test scene drawn headless must be the golden image, pixel for pixel (tests/support/golden.h
// keeps the picture and its differences when it is not).
#include "gui/bitmap.h"
#include "platform/window.h"
#include "tests/gui/scene.h"
#include "tests/support/golden.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

namespace {

// The window procedure receives only the event, so it reaches the images through this pointer.
// SetUp sets it before a test creates its window.
SceneImages* images = nullptr;

std::intptr_t sceneProc(const platform::Event& event)
{
    platform::Window& window = platform::services().window();
    // The default handling takes the other events; this procedure adds nothing but the drawing.
    if (event.kind != platform::Event::Kind::Paint)
        return window.defaultProc(event);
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
        ASSERT_TRUE(loaded.load(folder.folder()));
        images = &loaded;
    }

    TempFolder folder;
    SceneImages loaded;
};

} // namespace

TEST_F(SceneTest, PaintedInTheHeadlessWindowItIsTheGoldenImage)
{
    ASSERT_TRUE(host.window().create("Velotune drawing test", sceneProc));
    platform::Message m;
    // The scene is drawn while the queue empties, so the comparison has to come after the loop.
    while (host.peekMessage(m))
        host.dispatchMessage(m);
    EXPECT_TRUE(matchesGolden(host.screen.surface(), VELOTUNE_GOLDEN_SCENE));
    host.screen.destroy();
}

// No window takes part here: the scene goes straight to the bitmap's own surface and must still
// match the same golden image.
TEST_F(SceneTest, DrawnIntoABackBufferItIsTheSameImage)
{
    platform::Surface screen;
    screen.create(sceneWidth, sceneHeight);
    platform::DeviceContext screenContext(&screen);
    Bitmap buffer;
    ASSERT_TRUE(buffer.createSurface(&screenContext, sceneWidth, sceneHeight));
    drawScene(*buffer.sourceContext(), loaded);
    EXPECT_TRUE(matchesGolden(buffer.surface(), VELOTUNE_GOLDEN_SCENE));
}

TEST_F(SceneTest, NothingPaintsTheExcludedRectangle)
{
    ASSERT_TRUE(host.window().create("Velotune drawing test", sceneProc));
    host.window().update();
    for (int y = sceneHole.y; y < sceneHole.bottom(); ++y)
        for (int x = sceneHole.x; x < sceneHole.right(); ++x)
            ASSERT_EQ(host.screen.surface().pixel(x, y), sceneHoleColour) << x << "," << y;
    // right() and bottom() lie one past the rectangle, so these are the pixels just left of its
    // top left corner and just right of its bottom right one. A screen filled with the hole's
    // colour would pass the loop but fails here.
    EXPECT_NE(host.screen.surface().pixel(sceneHole.x - 1, sceneHole.y), sceneHoleColour);
    EXPECT_NE(host.screen.surface().pixel(sceneHole.right(), sceneHole.bottom() - 1), sceneHoleColour);
    host.screen.destroy();
}

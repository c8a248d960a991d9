// The main screen with the demo song, as the real velotune binary paints it headless: a first
// start that played two buffers and was stopped with Space, after the refresh tick has caught
// up. composer_window_test.sh shows the same pixels in a real window.
#include "platform/draw/surface.h"
#include "tests/app/composer_session.h"
#include "tests/app/main_screen_session.h"
#include "tests/support/golden.h"

TEST_F(ComposerSession, TheMainScreenWithTheDemoIsTheGoldenImage)
{
    const std::string shot = folder.path("main_screen.png");
    const ProgramResult r = run(std::string(mainScreenSession) + "png " + shot + "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    platform::Surface screen;
    ASSERT_TRUE(screen.readPng(shot.c_str()));
    EXPECT_TRUE(matchesGolden(screen, VELOTUNE_GOLDEN_MAIN_SCREEN));
}

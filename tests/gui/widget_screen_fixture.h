#pragma once
// The widget test screen in the headless window, with the default skin, the stylus and the
// manual clock.
#include "gui/skin.h"
#include "tests/gui/widget_screen.h"
#include "tests/gui/stylus_test.h"

#include <optional>

class WidgetScreenTest : public StylusTest {
protected:
    void SetUp() override
    {
        StylusTest::SetUp();
        loadSkin(VELOTUNE_DATA_DIR, "Default");
        screen.emplace();
        ASSERT_TRUE(screen->createWindow("Velotune widgets"));
        pump();
    }
    void TearDown() override { host.screen.destroy(); }

    std::optional<WidgetScreen> screen;
};

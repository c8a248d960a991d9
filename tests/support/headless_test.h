#pragma once
// A test fixture on the headless platform: a fresh manual clock and message-box script for
// every test, and an empty error context. PlainWindowTest adds a window that does nothing
// of its own, for what opens over it (dialogs, boxes).
#include "core/error_report.h"
#include "platform/headless/headless_services.h"
#include "platform/window.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::install(host);
        errorContext().setWavePath("");
        setRunState(Running);
    }

    platform::HeadlessServices host;
};

class PlainWindowTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_TRUE(host.window().create("Velotune", plainWindow));
        host.settle();
    }
    void TearDown() override { host.screen.destroy(); }

private:
    static std::intptr_t plainWindow(const platform::Event& event)
    {
        return platform::services().window().defaultProc(event);
    }
};

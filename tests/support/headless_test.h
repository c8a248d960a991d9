#pragma once
// A test fixture on the headless platform: a fresh manual clock and message-box script for
// every test, and an empty error context.
#include "core/error_report.h"
#include "platform/headless/headless_services.h"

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

#pragma once
// Screens compared with golden PNG images, pixel for pixel. On a difference the picture drawn
// (NAME-actual.png) and a difference image (NAME-diff.png: the golden image faded, every
// differing pixel red) are written for a look, NAME being the golden file's name without
// ".png", into $VELOTUNE_TEST_OUTPUT or else the current folder (ctest's: build/tests/...).
//
// With VELOTUNE_UPDATE_GOLDEN=1 in the environment the drawn picture replaces the golden
// image instead (tests/README.md says when to do that).
#include "platform/draw/surface.h"

#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult matchesGolden(const platform::Surface& drawn, const std::string& goldenPath);

/*
 * Checks which sizes a surface accepts, what resizing does to its pixels, and that a picture
 * survives being written to a PNG and read back.
 */
#include "platform/draw/surface.h"
#include "tests/platform/pixel_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using platform::Rect;
using platform::rgb;

TEST(Surface, RefusesSizesThatAreNotPositive)
{
    platform::Surface surface;
    EXPECT_FALSE(surface.create(0, 5));
    EXPECT_FALSE(surface.create(5, -1));
    EXPECT_TRUE(surface.empty());
    EXPECT_EQ(surface.bounds(), Rect{});
}

TEST(Surface, ResizingKeepsTheSharedPixelsAndFillsTheRest)
{
    Canvas canvas(4, 3, rgb(1, 2, 3));
    ASSERT_TRUE(canvas.surface.resize(6, 2, rgb(255, 255, 255)));
    EXPECT_EQ(canvas.surface.width(), 6);
    EXPECT_EQ(canvas.surface.height(), 2);
    // From 4 by 3 to 6 by 2, each row keeps its four old pixels (dots) and gains two white ones
    // (hashes), and the third row is dropped.
    EXPECT_EQ(pixelText(canvas.surface, canvas.surface.bounds(), rgb(1, 2, 3), rgb(255, 255, 255)),
              (std::vector<std::string>{"....##", "....##"}));
    // A context on the surface follows its new size.
    canvas.dc.fillRect({0, 0, 100, 100}, platform::Brush::solid(rgb(9, 9, 9)));
    EXPECT_EQ(canvas.dc.takeTouched(), (Rect{0, 0, 6, 2}));
}

TEST(Surface, APngHoldsEveryPixelExactly)
{
    Canvas canvas(5, 4, rgb(0, 0, 0));
    // Every pixel gets its own colour, so swapped channels, rows or columns would show. At i = 19
    // the values are 247, 122 and 19, still within a byte.
    for (int i = 0; i < 20; ++i)
        canvas.dc.fillRect({i % 5, i / 5, 1, 1}, platform::Brush::solid(rgb(13 * i, 255 - 7 * i, i)));
    // The process id keeps test programs running at the same time from sharing a file.
    const std::string path = testing::TempDir() + "surface-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(canvas.surface.writePng(path.c_str()));
    platform::Surface read;
    ASSERT_TRUE(read.readPng(path.c_str()));
    std::remove(path.c_str());
    ASSERT_EQ(read.bounds(), canvas.surface.bounds());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(read.pixel(i % 5, i / 5), rgb(13 * i, 255 - 7 * i, i));
    // A failed read must also drop the 5 by 4 picture read before.
    EXPECT_FALSE(read.readPng("/nonexistent/velotune.png"));
    EXPECT_TRUE(read.empty());
}

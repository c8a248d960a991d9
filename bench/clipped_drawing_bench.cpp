// Drawing that reaches far outside the surface costs what its visible part costs: a line
// between points two billion pixels apart, and a nine-part frame two billion pixels wide, are
// clipped before they are walked or tiled. Each is measured beside the same drawing cut to the
// surface; the two times should be alike (the tests check the pixels, this the cost).
#include "gui/frame_bitmap.h"
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"
#include "tests/gui/bmp_bytes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using platform::Point;

struct Canvas {
    platform::Surface surface;
    platform::DeviceContext dc{&surface};
    Canvas(std::int32_t w, std::int32_t h) { surface.create(w, h); }
};

void drawLine(benchmark::State& state, Point from, Point to)
{
    Canvas canvas(8, 2);
    canvas.dc.selectPen(platform::Pen::solid(platform::rgb(255, 255, 255)));
    const Point points[] = {from, to};
    for (auto _ : state)
        canvas.dc.polyline(points, 2);
}

void LineAcrossTheSurface(benchmark::State& state) { drawLine(state, {0, 0}, {8, 1}); }
void LineTwoBillionPixelsLong(benchmark::State& state) { drawLine(state, {-2000000000, 0}, {2000000000, 1}); }

void drawFrame(benchmark::State& state, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    const std::string path = "/tmp/velotune-frame-bench-" + std::to_string(getpid()) + ".bmp";
    writeBytes(path, bmpBytes({4, 4, 24, false, [](std::int32_t px, std::int32_t py) {
                                   return platform::rgb(static_cast<std::uint8_t>(px * 60), static_cast<std::uint8_t>(py * 60), 0);
                               }}));
    FrameBitmap frame;
    const bool loaded = frame.load(path.c_str());
    std::remove(path.c_str());
    if (!loaded) {
        state.SkipWithError("the frame image could not be loaded");
        return;
    }
    frame.setBorder(1);
    Canvas canvas(50, 20);
    for (auto _ : state)
        frame.drawAt(canvas.dc, x, y, w, h);
}

void FrameTheSizeOfTheSurface(benchmark::State& state) { drawFrame(state, 0, 0, 50, 20); }
void FrameTwoBillionPixelsWide(benchmark::State& state)
{
    drawFrame(state, -1000000000, -1000000000, 2000000000, 2000000000);
}

} // namespace

BENCHMARK(LineAcrossTheSurface);
BENCHMARK(LineTwoBillionPixelsLong);
BENCHMARK(FrameTheSizeOfTheSurface);
BENCHMARK(FrameTwoBillionPixelsWide);

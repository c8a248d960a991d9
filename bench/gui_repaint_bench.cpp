// A full repaint of the widget test screen (tests/gui/widget_screen.h: every widget, a grid of
// cells, the background, drawn from the default skin): the whole window invalidated and painted
// at once, as after a resize or an uncovered window.
//   headless        the drawing alone, into the 240 x 320 logical screen
//   window/scale:N  the same through SDL (the dummy video driver, unless SDL_VIDEODRIVER says
//                   otherwise) and shown at scale N: drawing plus the scaled copy to the window
// tick_share is the time of one repaint over the 10 ms refresh period, so 0.1 means a full
// repaint would take a tenth of a tick.
#include "core/error_report.h"
#include "gui/skin.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/sdl_services.h"
#include "platform/window.h"
#include "tests/gui/widget_screen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

void repaint(benchmark::State& state, platform::Window& window)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        window.invalidate(nullptr);
        window.update();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double period = WindowElement::refreshPeriod / 1000.0;
    state.counters["tick_share"] = took.count() / (static_cast<double>(state.iterations()) * period);
}

void headless(benchmark::State& state)
{
    platform::HeadlessServices host;
    platform::install(host);
    setRunState(Running);
    loadSkin(SOURCE_DIR "/data", "Default");
    WidgetScreen screen;
    screen.showSample();
    if (!screen.createWindow("Velotune widgets")) {
        state.SkipWithError("no headless window");
        return;
    }
    repaint(state, host.window());
}

void window(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::SdlServices host(static_cast<int>(state.range(0)));
    platform::install(host);
    setRunState(Running);
    loadSkin(SOURCE_DIR "/data", "Default");
    WidgetScreen screen;
    screen.showSample();
    if (!host.open() || !screen.createWindow("Velotune widgets")) {
        state.SkipWithError(platform::SdlServices::lastError());
        return;
    }
    host.window().show();
    repaint(state, host.window());
}

BENCHMARK(headless)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(window)->ArgName("scale")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

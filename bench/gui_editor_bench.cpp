// The editors through SDL at scale 2 (the dummy video driver, unless SDL_VIDEODRIVER says
// otherwise), with the golden images' song:
//   repaint/editor:E   the editor's whole rectangle invalidated and painted (E = 0 the
//                      playlist, 1 pattern 1 with its note panel), as after a view change
//   scroll/editor:E    one step of scrolling, alternately forward and back: a column of the
//                      playlist, a row of the pattern (its 16 steps all show); the cells'
//                      pixels move and one new column (row) and the ruler are drawn
//   tick/editor:E      a refresh tick while the playing column moves (the ruler alone)
// tick_share is the time of one over the 10 ms refresh period.
#include "core/error_report.h"
#include "gui/skin.h"
#include "platform/sdl/sdl_services.h"
#include "platform/window.h"
#include "song/song_engine.h"
#include "tests/gui/editors/editor_screen.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

constexpr int scale = 2;

// The editors in an SDL window; E = 1 opens pattern 1 first.
class Session {
public:
    Session(benchmark::State& state) : host(scale)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        platform::install(host);
        setRunState(Running);
        loadSkin(SOURCE_DIR "/data", "Default");
        screen.emplace(engine);
        screen->showSample(EditorScreen::placeSample(SOURCE_DIR "/data", folder.folder()));
        if (!host.open() || !screen->createWindow("Velotune editors")) {
            state.SkipWithError(platform::SdlServices::lastError());
            return;
        }
        host.window().show();
        host.window().update();
        if (state.range(0) == 1) {
            screen->playlist.setSelectedRow(1);
            screen->playlist.onRowSelected();
            host.window().update();
        }
        ready = true;
    }
    ~Session() { host.window().destroy(); }

    GridEditor& editor() { return screen->host.view() == EditorView::Song ? static_cast<GridEditor&>(screen->playlist)
                                                                         : screen->patterns; }
    platform::SdlServices host;
    TempFolder folder;
    SongEngine engine{""};
    std::optional<EditorScreen> screen;
    bool ready = false;
};

// Runs step once per iteration and reports the share of a refresh period it takes.
template <class Step> void measure(benchmark::State& state, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double period = WindowElement::refreshPeriod / 1000.0;
    state.counters["tick_share"] = took.count() / (static_cast<double>(state.iterations()) * period);
}

void repaint(benchmark::State& state)
{
    Session s(state);
    if (!s.ready)
        return;
    platform::Window& window = s.host.window();
    const platform::Rect area = s.editor().getRect();
    measure(state, [&] {
        window.invalidate(&area);
        window.update();
    });
}

void scroll(benchmark::State& state)
{
    Session s(state);
    if (!s.ready)
        return;
    platform::Window& window = s.host.window();
    GridEditor& editor = s.editor();
    const bool rows = state.range(0) == 1;
    int direction = 1;
    measure(state, [&] {
        editor.scrollBy(rows ? 0 : direction, rows ? direction : 0);
        direction = -direction;
        window.update();
    });
}

void tick(benchmark::State& state)
{
    Session s(state);
    if (!s.ready)
        return;
    Sequence& sequence = state.range(0) == 0 ? static_cast<Sequence&>(s.engine.song()) : s.engine.player();
    std::int32_t column = 0;
    measure(state, [&] {
        sequence.setColumn(column = (column + 1) % 8);
        if (platform::DeviceContext* dc = s.host.window().getDC()) {
            s.screen->draw(*dc, DrawKind::RefreshTick);
            s.host.window().releaseDC(dc);
        }
    });
}

BENCHMARK(repaint)->ArgName("editor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(scroll)->ArgName("editor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(tick)->ArgName("editor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

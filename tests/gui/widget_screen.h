#pragma once
// The widget test screen: a WindowElement holding one of each widget, drawn from the default
// skin, with every notification written to a log. The headless tests drive it with the
// stylus and the manual clock; its picture is the golden image widgets.png, shown the same
// in a real window (gui_widgets, under Xvfb) and repainted by the benchmark.
//
// Layout in the 240 x 294 application area (client 240 x 320 less the menu bar):
//   tools   draw and hand toggles (8, 8), play toggle (50, 8)
//   meters  CPU meter (76, 8), peak meters (128, 8) and (128, 17)
//   tempo   push button "150" (182, 8, 50, 18)
//   octave  strip selector (40, 36), 160 x 18
//   piano   piano keys (50, 60), 140 x 18
//   volume  slider panel (20, 86, 200, 18), step 0.1
//   open    push button "Open" (20, 112, 96, 18); clear push button "Clear" (124, 112, 96, 18)
//   grid    a still picture of the pattern cells (8, 140, 224, 96)
//   scroll  slider panel with a page step (8, 244, 224, 12), thumb a quarter of the track
//   popup   vertical slider panel (200, 36, 20, 120), opened as a modal child by the tests
#include "gui/level_meter.h"
#include "gui/piano_keys.h"
#include "gui/push_button.h"
#include "gui/slider_panel.h"
#include "gui/strip_selector.h"
#include "gui/toggle_button.h"
#include "gui/window_element.h"

#include <string>
#include <vector>

struct Notice {
    std::string what;
    double value = 0.0;
    friend bool operator==(const Notice&, const Notice&) = default;
};

class WidgetScreen : public WindowElement {
public:
    // The skin must be loaded.
    WidgetScreen();

    // The state of the golden image: draw tool and play on, octave 4 (index 3), E, volume
    // half way, scroll at the start, CPU at 40 %, peaks at 3/6 and 5/6. Clears the log.
    void showSample();

    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;

    std::vector<Notice> log;

    // Each widget's notices go to the log under its name ("draw on", "volume changed" ...).
    ToggleButton drawTool;
    ToggleButton handTool;
    ToggleButton play;
    LevelMeter cpu;
    LevelMeter peakLeft;
    LevelMeter peakRight;
    PushButton tempo;
    StripSelector octave;
    PianoKeys piano;
    SliderPanel volume;
    PushButton openButton;
    PushButton clearButton;
    SliderPanel scroll;
    SliderPanel popup;

private:
    void logNotices();
    void drawGrid(platform::DeviceContext& dc);
};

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

    template <class Base>
    struct Logged : Base {
        Logged(WidgetScreen& owner, const char* name) : screen(owner), label(name) {}
        WidgetScreen& screen;
        std::string label;
        void say(const char* what, double value = 0.0) { screen.log.push_back({label + " " + what, value}); }
    };
    struct Button : Logged<PushButton> {
        using Logged::Logged;
        void onClick() override { say("click"); }
        void repeat() override { say("repeat"); }
    };
    struct Toggle : Logged<ToggleButton> {
        using Logged::Logged;
        void onSwitchOn() override { say("on"); }
        void onSwitchOff() override { say("off"); }
    };
    struct Panel : Logged<SliderPanel> {
        using Logged::Logged;
        void onValueChanged(double v) override { say("changed", v); }
        void onValueCommitted(double v) override { say("committed", v); }
    };
    struct Strip : Logged<StripSelector> {
        using Logged::Logged;
        void onSelect(std::int32_t index) override { say("select", index); }
    };
    struct Keys : Logged<PianoKeys> {
        using Logged::Logged;
        void onSelect(std::int32_t index) override { say("select", index); }
    };

    Toggle drawTool{*this, "draw"};
    Toggle handTool{*this, "hand"};
    Toggle play{*this, "play"};
    LevelMeter cpu;
    LevelMeter peakLeft;
    LevelMeter peakRight;
    Button tempo{*this, "tempo"};
    Strip octave{*this, "octave"};
    Keys piano{*this, "piano"};
    Panel volume{*this, "volume"};
    Button openButton{*this, "open"};
    Button clearButton{*this, "clear"};
    Panel scroll{*this, "scroll"};
    Panel popup{*this, "popup"};

private:
    void drawGrid(platform::DeviceContext& dc);
};

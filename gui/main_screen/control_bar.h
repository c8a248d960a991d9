#pragma once
// The control bar of the main screen, one row below the view selector: the draw and hand tools
// at the left; the play button, the volume and the tempo control at the right; between them
// the CPU meter and the two peak meters (left above right), as many as there is room for. The
// space between the tools and the play button is filled with the pressed button face, the
// meters excluded. Without a sound output the meters give way to a notice saying so.
//
// What the user does goes to the owner through ControlBarHost; what the program shows is set
// with the show... operations, which never notify.
#include "gui/container.h"
#include "gui/edit_box.h"
#include "gui/level_meter.h"
#include "gui/main_screen/tempo_control.h"
#include "gui/main_screen/volume_control.h"
#include "gui/text_painter.h"
#include "gui/toggle_button.h"

struct Skin;

class ControlBarHost {
public:
    virtual void onPlaySwitched(bool on) = 0;
    virtual void onDrawToolChosen() = 0;
    virtual void onHandToolChosen() = 0;
    virtual void onVolumeChanged(double volume) = 0;
    virtual void onTempoChanged(double bpm) = 0;

protected:
    ~ControlBarHost() = default;
};

class ControlBar : public Container {
public:
    // Shown where the meters are when there is no sound output.
    static constexpr const char* noSoundText = "No sound";

    // skin: the images of the controls and the face between them.
    ControlBar(ControlBarHost& host, Skin& skin);

    // After the skin is loaded: the controls take their images and sizes. The draw tool is on.
    void init();

    void showPlaying(bool on) { play.showOn(on); }
    bool playing() const { return play.isOn(); }
    void showVolume(double v) { volume.showVolume(v); }
    void showTempo(double bpm) { tempo.showTempo(bpm); }
    // The device's meters: peak levels (0 ... 1 each) and the render load.
    void showLevels(float left, float right);
    void showLoad(float load);
    // Whether the sound output could be opened; without it the notice replaces the meters.
    void showSoundMissing(bool missing);
    bool soundMissing() const { return noSound; }

    // r: the bar's row, as high as the view selector. The controls keep their own sizes; the
    // tempo control is 30 pixels wide and as high as the row.
    void setRect(const platform::Rect& r) override;
    // The background and the notice, then the controls.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    // Also hides the tempo's edit box.
    void closeModal() override;

    // The tempo's edit box over the tempo control (and left of it, as wide as a tempo with
    // decimals needs), holding the tempo shown: Return applies what was typed (TempoControl::
    // applyTyped; a text that is no number keeps the old tempo), Escape or a tap elsewhere
    // keeps the old tempo.
    void editTempo();
    bool editingTempo() { return modalChild() == &tempoEdit; }
    static constexpr std::int32_t tempoEditWidth = 48;

    const platform::Rect& volumeRect() const { return volume.getRect(); }

    // The parts, for the owner's layout and for tests.
    // A tool button: pressing the tool that is on does nothing.
    class Tool : public ToggleButton {
    public:
        bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    };
    class PeakMeters : public Container {
    public:
        PeakMeters();
        // The upper half of the box to the left meter, the lower half to the right one.
        void setRect(const platform::Rect& r) override;
        LevelMeter left;
        LevelMeter right;
    };

    Tool drawTool;
    Tool handTool;
    ToggleButton play;
    VolumeControl volume;
    TempoControl tempo;
    LevelMeter cpuMeter;
    PeakMeters peakMeters;
    EditBox tempoEdit;

private:
    void toolSwitchedOn(bool hand);
    // The space between the hand tool and the play button.
    platform::Rect gap() const;

    void showMeters();

    ControlBarHost& host;
    Skin& skin;
    bool noSound = false;
    bool tempoEditCreated = false;
    // How many meters the layout found room for: 0, 1 (the CPU meter) or 2 (both).
    int metersFitting = 2;
    TextPainter notice;
};

#pragma once
// One track's instrument, drawn with the skin over the whole pattern editor: its sample file
// ("Open" chooses one, "Clear" empties the instrument after a question), its volume (0 to
// 100 %, in steps of 1 %) and its pan (from "L100" at the left through "C" to "R100", in steps
// of 1 %). Every change applies to the instrument at once and, when it
// changed the song, is reported to the host. The pattern editor opens it for one instrument
// at a time (setVoice, then openModal) and closes it; only Clear closes it from inside.
// Its rows, top to bottom, are the table `Row` below.
#include "core/file_chooser.h"
#include "core/text_buffer.h"
#include "gui/container.h"
#include "gui/editors/editor_host.h"
#include "gui/push_button.h"
#include "gui/slider_panel.h"
#include "gui/text_painter.h"
#include "platform/draw/font.h"

class Instrument;
struct Skin;

class InstrumentDialog : public Container {
public:
    static constexpr double volumeStep = 0.01;
    // The pan slider's value v is the pan (v × 2 − 1): a step of 1 % of the pan.
    static constexpr double panStep = 0.005;
    static constexpr float clearedVolume = 0.7f;
    static constexpr platform::Colour titleColour = platform::rgb(108, 0, 0);
    static constexpr platform::Colour headingColour = platform::rgb(0, 0, 0);
    static constexpr platform::Colour titleLine = platform::rgb(0, 0, 0);
    static constexpr platform::Colour headingLine = platform::rgb(170, 170, 170);

    // owner: the container that opens the dialog as its modal child (and closes it); skin: the
    // background is drawn from it.
    InstrumentDialog(EditorHost& host, Container& owner, Skin& skin);

    // The instrument to edit: its path and volume are shown.
    void setVoice(Instrument* voice);
    Instrument* voice() const { return instrument; }
    // The caption shown by the view selector (a copy is kept).
    void setCaption(const char* text);
    // The song was given another state: the caption and the instrument's sample and volume
    // are shown again.
    void songRestored(const char* caption);

    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;

    // "Open": a sound file chosen in the open dialog, which starts in the folder of the last
    // one chosen, is loaded into the instrument (nothing changes when the dialog is cancelled).
    // While the dialog is open, the file selected in its list plays (the host's previewSound),
    // until the next selection or the dialog's end.
    void open();
    // Loads the file into an instrument, this dialog's or another's, as Open does: the next
    // open dialog starts beside it, playback is cued again (unless Liveact) and the song is
    // marked changed when the instrument's sample changed.
    void loadSample(Instrument& voice, const char* path);
    // "Clear": after the question, the instrument without sample at volume 0.7, the dialog
    // closed.
    void clear();
    // The last sample chosen, where the next open dialog starts (the program also puts a
    // sample the user found for a song here).
    FileChooser& sampleFile() { return chooser; }
    // The volume slider (0 ... 1 = 0 ... 100 %).
    double volumeValue() const { return volumePanel.slider.getValue(); }
    // How the dialog shows a slider value: 0.7 is "70%".
    static void describeVolume(double value, TextSink& out);
    // The pan slider (0 ... 1 = left ... right).
    double panValue() const { return panPanel.slider.getValue(); }
    SliderPanel& panSlider() { return panPanel; }
    // How the dialog shows a pan: "C" in the centre, "L50" half left, "R100" right.
    static void describePan(double pan, TextSink& out);

private:
    // The layout in the dialog's rectangle (x, y, w, h): each row's top, below y.
    struct Row {
        // Heading "Instrument properties", dark red, underlined in black.
        static constexpr std::int32_t title = 0;
        // Heading "Wave file", underlined in grey.
        static constexpr std::int32_t waveFile = 22;
        // "File:" (label width) and the sample's path right of it, right-aligned so that the
        // file name shows.
        static constexpr std::int32_t path = 46;
        // The "Open" button at the controls' column and the "Clear" button at the right.
        static constexpr std::int32_t buttons = 66;
        // Heading "Volume", underlined in grey.
        static constexpr std::int32_t volumeHeading = 88;
        // The volume in percent (label width), its slider from the controls' column.
        static constexpr std::int32_t volume = 110;
        // Heading "Pan", underlined in grey.
        static constexpr std::int32_t panHeading = 132;
        // The pan as describePan gives it (label width), its slider from the controls' column.
        static constexpr std::int32_t pan = 154;
    };
    // Left of the texts and right of the controls.
    static constexpr std::int32_t margin = 8;
    static constexpr std::int32_t labelWidth = 48;
    static constexpr std::int32_t controlsX = 64;
    static constexpr std::int32_t buttonWidth = 60;
    static constexpr std::int32_t rowHeight = 18;
    // A heading's text is this high, its line right below it.
    static constexpr std::int32_t headingHeight = 17;

    void volumeChanged(double value);
    void volumeCommitted();
    void panChanged(double value);
    void drawHeading(platform::DeviceContext& dc, const char* text, std::int32_t y, platform::Colour textColour,
                     platform::Colour lineColour);

    EditorHost& host;
    Container& owner;
    FrameBitmap& background;
    PushButton openButton;
    PushButton clearButton;
    SliderPanel volumePanel;
    SliderPanel panPanel;
    Instrument* instrument = nullptr;
    PathBuffer samplePath;
    FileChooser chooser;
    TextBuffer<64> captionText;
    TextPainter painter;
    platform::Rect percentBox;
    platform::Font headingFont;
    TextBuffer<16> percentText;
    platform::Rect panBox;
    TextBuffer<16> panText;
};

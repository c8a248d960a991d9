#pragma once
// The song's shape, opened from Tools > Song Properties as a modal child of the application:
// how many beats a pattern spans and how many steps make one beat (their product is the
// pattern's length in steps), each 2 ... 8 on a slider between stepping arrows, and OK, in
// the rows of the table `Row` below.
//
// A slider value v stands for 2 + trunc(6 v); the thumb snaps to the value of the number it
// shows. Letting a slider go (or a step) tells the host the shape chosen; the host sets the
// song and gives the panel the song's values back (showSteps, showBeats), also after a load
// or New. The panel shows the beat length as steps div beats: a song file may hold a length
// that is no product of the two.
#include "core/text_buffer.h"
#include "gui/container.h"
#include "gui/push_button.h"
#include "gui/slider_panel.h"
#include "gui/text_painter.h"

struct Skin;

class SongPropertiesHost {
public:
    // The user chose a pattern of steps steps in beats beats.
    virtual void songShapeChosen(int steps, int beats) = 0;

protected:
    ~SongPropertiesHost() = default;
};

class SongPropertiesPanel : public Container {
public:
    static constexpr std::int32_t height = 100;
    static constexpr int smallest = 2;
    static constexpr int largest = 8;

    // owner: the container that opens the panel as its modal child (OK closes it there); skin:
    // the panel is drawn with its button face.
    SongPropertiesPanel(SongPropertiesHost& host, Container& owner, Skin& skin);

    // The song's values.
    void showSteps(int steps);
    void showBeats(int beats);
    int beatLength() const { return lengthOfBeat; }
    int beats() const { return beatCount; }

    // The number a slider value stands for, and the value that shows a number.
    static int numberAt(double value);
    static double valueOf(int number);

    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    // A press repaints the application behind it as well.
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    // Which of the two numbers a slider sets.
    enum class ShapeNumber { BeatLength, Beats };
    // The layout in the panel's rectangle (x, y, w, h): each row's top, below y.
    struct Row {
        // "Beats per pattern: N".
        static constexpr std::int32_t beatsText = 4;
        static constexpr std::int32_t beatsSlider = 20;
        // "Beat Lenght: N steps".
        static constexpr std::int32_t lengthText = 44;
        // The beat length slider (a press beside its thumb moves it a third).
        static constexpr std::int32_t lengthSlider = 60;
        // OK, centred, which closes the panel.
        static constexpr std::int32_t ok = 82;
    };
    // Left of the texts, and each side of the sliders.
    static constexpr std::int32_t margin = 4;
    static constexpr std::int32_t rowHeight = 16;
    static constexpr std::int32_t okWidth = 60;

    void numberChanged(ShapeNumber number, double v);
    void numberCommitted(ShapeNumber number, double v);
    void showBeatLength();

    SongPropertiesHost& host;
    FrameBitmap& face;
    SliderPanel lengthPanel;
    SliderPanel beatsPanel;
    // Closes the panel in the container that opened it.
    PushButton ok;
    int lengthOfBeat = 4;
    int beatCount = 4;
    int steps = 16;
    TextBuffer<64> line;
    TextPainter painter;

public:
    // The parts, for tests.
    SliderPanel& beatsSlider() { return beatsPanel; }
    SliderPanel& beatLengthSlider() { return lengthPanel; }
    PushButton& okButton() { return ok; }
};

#pragma once
// Below the pattern grid: the note of the cursor cell as four lines of text on the left (note,
// octave, volume in percent, length in steps) and, in a right-aligned column, the controls
// that change it: piano keys for the semitone, the octave strip, a volume and a length slider.
// Every change from a control is written back at once through noteChanged(), which the
// pattern editor implements. Without a note in the cell the panel says "No note selected" and
// shows (and takes) no controls.
#include "core/text_buffer.h"
#include "gui/container.h"
#include "gui/editors/note_values.h"
#include "gui/piano_keys.h"
#include "gui/slider_panel.h"
#include "gui/strip_selector.h"
#include "gui/text_painter.h"

#include <functional>

struct Skin;

class NoteInfoPanel : public Container {
public:
    static constexpr double volumeStep = 0.012;
    static constexpr double lengthStep = 1.0 / 64;

    // skin: the octave strip's and the piano's images and the background.
    explicit NoteInfoPanel(Skin& images);

    // A control changed the note: the owner stores toCell().
    std::function<void()> onNoteChanged;

    // After the skin is loaded: the controls get their images and steps, the panel its
    // height (four rows of the piano's height), (0, 0, 0, 4 k).
    void init();
    // Shows a cell; no notification.
    void setFromCell(const NoteCell& cell);
    // The cell the panel's values stand for.
    const NoteCell& toCell();
    const NoteValues& values() const { return shown; }

    // The controls, one row each, h / 4 apart, against the right edge.
    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusMove(std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    // Every change from a control: the panel shows it and the owner stores it.
    void changed()
    {
        invalidate(area);
        if (onNoteChanged)
            onNoteChanged();
    }
    void drawLine(platform::DeviceContext& dc, NoteLine line, std::int32_t y, std::int32_t w, std::int32_t h);

    NoteValues shown;
    NoteCell cell = emptyNoteCell;
    // Each control writes one of the values shown.
    StripSelector octaveSelector;
    PianoKeys pianoKeys;
    SliderPanel volumePanel;
    SliderPanel lengthPanel;
    Skin& skin;
    TextPainter painter;
    TextBuffer<64> line;
    // A press made while there was no note: none of its moves and not its release reach a
    // control.
    bool pressRefused = false;
};

/*
 * Shows a note cell as four separate values and turns them back into a cell. The member shown
 * holds the current state: setFromCell fills it and sets the controls from it, and each control's
 * callback writes one field of it and then calls changed(), after which the owner can fetch the
 * result with toCell. Whether shown holds a note also decides if the controls are drawn and if
 * presses reach them.
 */
#include "gui/editors/note_info_panel.h"

#include "gui/skin.h"

NoteInfoPanel::NoteInfoPanel(Skin& images) : skin(images)
{
    octaveSelector.onSelect = [this](std::int32_t index) {
        shown.octave = index;
        changed();
    };
    pianoKeys.onSelect = [this](std::int32_t index) {
        shown.note = index;
        changed();
    };
    volumePanel.onValueChanged = [this](double v) {
        shown.volume = static_cast<float>(v);
        changed();
    };
    lengthPanel.onValueChanged = [this](double v) {
        shown.length = static_cast<float>(v);
        changed();
    };
}

void NoteInfoPanel::init()
{
    Skin& s = skin;
    octaveSelector.setImage(s.octaveImage);
    octaveSelector.cellCount = NoteValues::octaves;
    octaveSelector.selected = shown.octave;
    pianoKeys.setImage(s.pianoImage);
    pianoKeys.selected = shown.note;
    volumePanel.step = volumeStep;
    lengthPanel.step = lengthStep;
    // A row is a third of the piano image's height: an image 54 pixels high gives rows of 18 and a
    // panel height of 72.
    area = {0, 0, 0, 4 * (s.pianoImage.height() / 3)};
    addChild(octaveSelector);
    addChild(pianoKeys);
    addChild(volumePanel);
    addChild(lengthPanel);
}

void NoteInfoPanel::setFromCell(const NoteCell& from)
{
    // The cell is split first and the controls are set from the result, so text and controls show
    // the same values.
    shown = noteValuesOf(from);
    pianoKeys.selected = shown.note;
    octaveSelector.selected = shown.octave;
    volumePanel.slider.setValue(shown.volume);
    lengthPanel.slider.setValue(shown.length);
}

// The reference is to a member that the next call overwrites; a caller that needs the value longer
// must copy it.
const NoteCell& NoteInfoPanel::toCell()
{
    cell = noteCellOf(shown);
    return cell;
}

void NoteInfoPanel::setRect(const platform::Rect& r)
{
    area = r;
    const std::int32_t row = r.h / 4;
    // The piano's present size is kept and also given to both sliders, so it sets the width of the
    // control column. The octave strip keeps its own width and is aligned to the right edge
    // separately.
    const platform::Rect piano = pianoKeys.getRect();
    const platform::Rect octave = octaveSelector.getRect();
    const std::int32_t keysX = r.x + r.w - piano.w;
    pianoKeys.setRect({keysX, r.y, piano.w, piano.h});
    octaveSelector.setRect({r.x + r.w - octave.w, r.y + row, octave.w, octave.h});
    volumePanel.setRect({keysX, r.y + 2 * row, piano.w, piano.h});
    lengthPanel.setRect({keysX, r.y + 3 * row, piano.w, piano.h});
}

bool NoteInfoPanel::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    FrameBitmap& back = skin.background;
    painter.alignment = TextAlign::Left;
    const auto [x, y, w, h] = area;
    if (!shown.holdsNote()) {
        back.drawAt(dc, x, y, w, h);
        // Element::draw is called here in place of Container::draw, and the background has covered
        // the whole panel, so no control stays visible.
        Element::draw(dc, kind);
        painter.text = "No note selected";
        painter.drawAt(dc, x + 4, y, w - 2, h / 3);
        return true;
    }
    const std::int32_t controls = volumePanel.getRect().w;
    // The background stops where the control column begins; the controls are drawn by
    // Container::draw below.
    back.drawAt(dc, x, y, w - controls, h);
    drawLine(dc, NoteLine::Note, y, w - controls - 2, h / 3);
    drawLine(dc, NoteLine::Octave, y + h / 4, w - controls - 2, h / 4);
    drawLine(dc, NoteLine::Volume, y + (2 * h) / 4, w - controls - 2, h / 4);
    drawLine(dc, NoteLine::Length, y + (3 * h) / 4, w - controls - 2, h / 4);
    return Container::draw(dc, kind);
}

void NoteInfoPanel::drawLine(platform::DeviceContext& dc, NoteLine which, std::int32_t y, std::int32_t w, std::int32_t h)
{
    line.clear();
    describeNote(shown, which, line);
    painter.text = line.str();
    painter.drawAt(dc, area.x + 4, y, w, h);
}

bool NoteInfoPanel::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    // No note, no controls.
    pressRefused = !shown.holdsNote();
    return !pressRefused && Container::stylusDown(button, x, y);
}

bool NoteInfoPanel::stylusMove(std::int32_t x, std::int32_t y)
{
    return !pressRefused && Container::stylusMove(x, y);
}

bool NoteInfoPanel::stylusUp(StylusButton button, std::int32_t x, std::int32_t y)
{
    // The refusal lasts until the release, even if a note has appeared since the press, so that no
    // control gets a release without its press.
    if (pressRefused) {
        pressRefused = false;
        return false;
    }
    return Container::stylusUp(button, x, y);
}

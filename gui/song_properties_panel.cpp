/*
 * Turns two slider panels into whole numbers and reports the shape they make to the host. While a
 * slider moves, numberChanged updates the panel's own number and snaps the thumb; numberCommitted
 * then sends the product and the beat count. showSteps and showBeats each work out the beat length
 * again by division, so it is settled only after both calls.
 */
#include "gui/song_properties_panel.h"

#include "gui/skin.h"

#include <algorithm>
#include <utility>

namespace {
// One number's share of a slider, in single precision as the thumb snaps to it.
constexpr float numberStep = 0.16666667f;
// The beat length's page: two numbers.
constexpr float lengthPage = 0.33333334f;
} // namespace

SongPropertiesPanel::SongPropertiesPanel(SongPropertiesHost& songHost, Container& owner, Skin& skin)
    : host(songHost), face(skin.buttonFace)
{
    area.h = height;
    for (const auto& [panel, number] : {std::pair{&lengthPanel, ShapeNumber::BeatLength}, std::pair{&beatsPanel, ShapeNumber::Beats}}) {
        panel->step = 1.0 / 6.0;
        panel->thumbFraction = 1.0 / 6.0;
        panel->onValueChanged = [this, number = number](double v) { numberChanged(number, v); };
        panel->onValueCommitted = [this, number = number](double v) { numberCommitted(number, v); };
    }
    ok.onClick = [&owner] { owner.closeModal(); };
    lengthPanel.slider.pageStep = lengthPage;
    beatsPanel.slider.pageStep = 0.0;
    ok.caption = "OK";
    addChild(lengthPanel);
    addChild(beatsPanel);
    addChild(ok);
    showBeatLength();
    beatsPanel.slider.setValue(valueOf(beatCount));
}

int SongPropertiesPanel::numberAt(double value)
{
    // The cast truncates and the clamp keeps stray values in range: 0.4 gives 2 + 2 = 4, and 1.0
    // gives 2 + 6 = 8.
    return std::clamp(smallest + static_cast<int>(6.0 * value), smallest, largest);
}

// numberStep lies slightly above 1/6, so for 2 to 8 the value never truncates to the number below
// when numberAt reads it back.
double SongPropertiesPanel::valueOf(int number) { return static_cast<float>(number - smallest) * numberStep; }

void SongPropertiesPanel::showSteps(int count)
{
    steps = count;
    showBeatLength();
}

void SongPropertiesPanel::showBeats(int count)
{
    beatCount = count;
    beatsPanel.slider.setValue(valueOf(beatCount));
    showBeatLength();
}

void SongPropertiesPanel::showBeatLength()
{
    // A remainder is dropped, so 18 steps in 4 beats show 4. Zero beats give 0, whose negative
    // slider value setValue clamps.
    lengthOfBeat = beatCount > 0 ? steps / beatCount : 0;
    lengthPanel.slider.setValue(valueOf(lengthOfBeat));
    invalidate(area);
}

void SongPropertiesPanel::setRect(const platform::Rect& r)
{
    area = r;
    beatsPanel.setRect({r.x + margin, r.y + Row::beatsSlider, r.w - 2 * margin, rowHeight});
    lengthPanel.setRect({r.x + margin, r.y + Row::lengthSlider, r.w - 2 * margin, rowHeight});
    ok.setRect({r.x + r.w / 2 - okWidth / 2, r.y + Row::ok, okWidth, rowHeight});
}

bool SongPropertiesPanel::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    const auto [x, y, w, h] = area;
    face.drawAt(dc, x, y, w, h);
    painter.alignment = TextAlign::Left;
    line.assign("Beats per pattern: ");
    line.appendNumber(beatCount);
    painter.text = line.str();
    // painter.text is only a pointer and line is refilled below, so this text must be drawn first.
    painter.drawAt(dc, x + margin, y + Row::beatsText, w, rowHeight);
    line.assign("Beat Lenght: ");
    line.appendNumber(lengthOfBeat);
    line << " steps";
    painter.text = line.str();
    painter.drawAt(dc, x + margin, y + Row::lengthText, w, rowHeight);
    return Container::draw(dc, kind);
}

bool SongPropertiesPanel::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    if (Element* behind = parent())
        behind->invalidate(behind->getRect());
    return Container::stylusDown(button, x, y);
}

// setValue does not notify, so snapping the thumb here cannot call back into this method.
void SongPropertiesPanel::numberChanged(ShapeNumber number, double v)
{
    const int n = numberAt(v);
    const bool beats = number == ShapeNumber::Beats;
    (beats ? beatCount : lengthOfBeat) = n;
    (beats ? beatsPanel : lengthPanel).slider.setValue(valueOf(n));
    invalidate(area);
}

void SongPropertiesPanel::numberCommitted(ShapeNumber number, double v)
{
    const int n = numberAt(v);
    // The other number is kept: with 4 steps a beat, choosing 6 beats sends 24 steps.
    if (number == ShapeNumber::Beats)
        host.songShapeChosen(lengthOfBeat * n, n);
    else
        host.songShapeChosen(n * beatCount, beatCount);
}

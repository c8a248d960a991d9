/*
 * Edits one instrument through a pointer that the dialog does not own. setVoice copies the
 * instrument's path, volume and pan into samplePath and the sliders; after that the slider
 * callbacks write each change straight back. Drawing reads those copies and not the instrument, so
 * code that changes the instrument elsewhere has to refresh them, as songRestored does. The host
 * is told of a modification only when a stored value or the sample's path really differs. Open and
 * loadSample share the chooser, whose path decides where the next file dialog starts.
 */
#include "gui/editors/instrument_dialog.h"

#include "gui/line_pen.h"
#include "gui/skin.h"
#include "platform/draw/device_context.h"
#include "platform/services.h"
#include "core/path.h"
#include "sound/instrument.h"
#include "sound/sound_file_info.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// The callbacks capture this, so the dialog must stay at its address as long as its controls can
// call back. Only the volume has a commit callback; a pan change does not restart playback.
InstrumentDialog::InstrumentDialog(EditorHost& editorHost, Container& opener, Skin& skin)
    : host(editorHost), owner(opener), background(skin.background)
{
    openButton.caption = "Open";
    openButton.onClick = [this] { open(); };
    clearButton.caption = "Clear";
    clearButton.onClick = [this] { clear(); };
    volumePanel.step = volumeStep;
    volumePanel.onValueChanged = [this](double v) { volumeChanged(v); };
    volumePanel.onValueCommitted = [this](double) { volumeCommitted(); };
    panPanel.step = panStep;
    panPanel.onValueChanged = [this](double v) { panChanged(v); };
    chooser.filter = {{"Sound files", soundFilePatterns, ""}};
    headingFont.create("Arial", -12, 600);
    addChild(openButton);
    addChild(clearButton);
    addChild(volumePanel);
    addChild(panPanel);
}

// The pan of -1 to 1 is mapped to the slider's 0 to 1, so 0.5 becomes 0.75. A null voice shows an
// empty path, volume 0 and a centred pan. The pointer is kept, so the instrument must live until
// another call replaces it.
void InstrumentDialog::setVoice(Instrument* voice)
{
    instrument = voice;
    samplePath.assign(voice ? voice->sample().getPath() : "");
    volumePanel.slider.setValue(voice ? *voice->volumeRef() : 0.0);
    panPanel.slider.setValue(voice ? (static_cast<double>(voice->getPan()) + 1.0) / 2.0 : 0.5);
    invalidate(area);
}

// Passing the current instrument to setVoice again rereads its values; the pointer must still be
// valid after the restore.
void InstrumentDialog::songRestored(const char* text)
{
    setCaption(text);
    setVoice(voice());
}

void InstrumentDialog::setCaption(const char* text)
{
    captionText.assign(text ? text : "");
    caption = captionText.str();
}

void InstrumentDialog::setRect(const platform::Rect& r)
{
    area = r;
    openButton.setRect({r.x + controlsX, r.y + Row::buttons, buttonWidth, rowHeight});
    clearButton.setRect({r.x + r.w - margin - buttonWidth, r.y + Row::buttons, buttonWidth, rowHeight});
    // The two label boxes are kept as members because a slider change invalidates just its own
    // label. In a dialog 240 wide the labels end at 56, and the sliders start at 64 and are 168
    // wide.
    percentBox = {r.x + margin, r.y + Row::volume, labelWidth, rowHeight};
    volumePanel.setRect({r.x + controlsX, r.y + Row::volume, r.w - controlsX - margin, rowHeight});
    panBox = {r.x + margin, r.y + Row::pan, labelWidth, rowHeight};
    panPanel.setRect({r.x + controlsX, r.y + Row::pan, r.w - controlsX - margin, rowHeight});
}

bool InstrumentDialog::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    const auto [x, y, w, h] = area;
    background.drawAt(dc, x, y, w, h);
    drawHeading(dc, "Instrument properties", y + Row::title, titleColour, titleLine);
    drawHeading(dc, "Wave file", y + Row::waveFile, headingColour, headingLine);
    painter.alignment = TextAlign::Left;
    painter.text = "File:";
    painter.drawAt(dc, x + margin, y + Row::path, labelWidth, rowHeight);
    painter.alignment = TextAlign::Right;
    painter.text = samplePath.str();
    const std::int32_t pathX = margin + labelWidth;
    painter.drawAt(dc, x + pathX, y + Row::path, w - pathX - margin, rowHeight);
    drawHeading(dc, "Volume", y + Row::volumeHeading, headingColour, headingLine);
    // The describe functions append, so the buffer is emptied before each use.
    percentText.clear();
    describeVolume(volumePanel.slider.getValue(), percentText);
    painter.alignment = TextAlign::Right;
    painter.text = percentText.str();
    painter.drawIn(dc, percentBox);
    drawHeading(dc, "Pan", y + Row::panHeading, headingColour, headingLine);
    panText.clear();
    describePan(panPanel.slider.getValue() * 2.0 - 1.0, panText);
    // The alignment is set again because drawHeading shares the painter and leaves it at Left.
    painter.alignment = TextAlign::Right;
    painter.text = panText.str();
    painter.drawIn(dc, panBox);
    return Container::draw(dc, kind);
}

// A heading at row y: its own font and colour, left-aligned, underlined across the dialog.
void InstrumentDialog::drawHeading(platform::DeviceContext& dc, const char* text, std::int32_t y,
                                   platform::Colour textColour, platform::Colour lineColour)
{
    // The previous font and colour are put back at the end, since draw goes on to paint ordinary
    // text with the same device context.
    const platform::Font previousFont = dc.selectFont(headingFont);
    const platform::Colour previousColour = dc.setTextColour(textColour);
    painter.alignment = TextAlign::Left;
    painter.text = text;
    painter.drawAt(dc, area.x + margin, y, area.w - margin, headingHeight);
    LinePen pen;
    pen.colour = lineColour;
    pen.drawAt(dc, area.x, y + headingHeight, area.w, 0);
    dc.setTextColour(previousColour);
    dc.selectFont(previousFont);
}

void InstrumentDialog::describeVolume(double value, TextSink& out)
{
    // The added half rounds to the nearest percent: 0.7 stored as a float is slightly less than
    // 0.7, and a bare cast would show 69%.
    out.appendNumber(static_cast<int>(value * 100 + 0.5));
    out << "%";
}

void InstrumentDialog::describePan(double pan, TextSink& out)
{
    // Rounding comes before the sign is looked at, so -0.004 gives 0 and shows "C", while -0.5
    // gives -50 and shows "L50".
    const int percent = static_cast<int>(std::lround(pan * 100.0));
    if (percent == 0) {
        out << "C";
        return;
    }
    out << (percent < 0 ? "L" : "R");
    out.appendNumber(std::abs(percent));
}

void InstrumentDialog::panChanged(double value)
{
    invalidate(panBox);
    if (!instrument)
        return;
    const float before = instrument->getPan();
    // What shows as "C" is the centre itself, which leaves the output as without a pan.
    const double pan = value * 2.0 - 1.0;
    // A slider value of 0.502 is a pan of 0.004, which rounds to 0 percent and is stored as
    // exactly 0.
    instrument->setPan(std::lround(pan * 100.0) == 0 ? 0.0f : static_cast<float>(pan));
    if (instrument->getPan() != before)
        host.markModified();
}

void InstrumentDialog::volumeChanged(double value)
{
    invalidate(percentBox);
    if (!instrument)
        return;
    float& volume = *instrument->volumeRef();
    // The comparison is made in float, the type that is stored; against the double, an unchanged
    // 0.7 would look like a change.
    if (volume == static_cast<float>(value))
        return;
    volume = static_cast<float>(value);
    host.markModified();
}

// volumeChanged has already stored the value; playback is started again here, once per commit and
// not at every slider step.
void InstrumentDialog::volumeCommitted()
{
    if (!host.liveact())
        host.startPlayback();
}

void InstrumentDialog::open()
{
    if (!instrument)
        return;
    // The dialog starts in the folder of the last file chosen.
    const PathBuffer last = chooser;
    // The separator is kept, so the chooser holds a folder path ending in it. A path without a
    // separator is left as it is.
    if (const char* slash = std::strrchr(last.str(), pathSeparator))
        chooser.assign(std::string(last.str(), slash + 1).c_str());
    // Each sound file selected in the dialog plays, until the next one or the dialog's end.
    const bool picked = chooser.chooseOpen([this](const std::string& path) { host.previewSound(path.c_str()); });
    // The preview ends here for a choice and for a cancel alike, before any sample is loaded.
    host.stopPreview();
    if (!picked) {
        chooser.assign(last.str());
        return;
    }
    // A copy is passed on because loadSample assigns its path argument to the chooser, which would
    // otherwise be assigned from its own text.
    const PathBuffer chosen = chooser;
    loadSample(*instrument, chosen.str());
}

void InstrumentDialog::loadSample(Instrument& voice, const char* path)
{
    chooser.assign(path);
    WaveSample& sample = voice.sample();
    // The old path is copied since load may change it; loading the same path again therefore does
    // not mark the song as modified.
    const std::string before = sample.getPath();
    sample.load(path);
    // A file that could not be loaded leaves the instrument without one (it was reported).
    if (&voice == instrument) {
        samplePath.assign(sample.getPath());
        invalidate(area);
    }
    if (!host.liveact()) {
        // The output is stopped while playback is cued and started again afterwards, so this order
        // matters.
        host.stopOutput();
        host.startPlayback();
        host.startOutput();
    }
    if (before != sample.getPath())
        host.markModified();
}

void InstrumentDialog::clear()
{
    if (platform::services().messageBox("Are you sure to clear this instrument?", "Clear", platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return;
    if (!instrument)
        return;
    float& volume = *instrument->volumeRef();
    // This is worked out before the unload and the volume reset, which overwrite what it compares.
    // An instrument already without a sample at the cleared volume is not reported as changed.
    const bool changed = instrument->sample().getPath()[0] != '\0' || volume != clearedVolume;
    instrument->sample().unload();
    volume = clearedVolume;
    samplePath.clear();
    owner.closeModal();
    if (changed)
        host.markModified();
}

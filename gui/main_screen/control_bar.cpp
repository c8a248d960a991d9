/*
 * Arranges the bar's controls and passes what the user does with them to the host. The constructor
 * connects the callbacks and attaches the children, init gives them images and sizes, and setRect
 * places them from both ends and works out how many meters fit between. That count and the
 * missing-sound state together decide which meters show, and draw fills the space they leave.
 * Typing a tempo runs as a modal child, opened by editTempo and ended by closeModal.
 */
#include "gui/main_screen/control_bar.h"

#include "gui/skin.h"
#include "gui/window_element.h"
#include "platform/draw/device_context.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>

namespace {
// Faces of the skin's meter images and the peak meters' segments.
constexpr std::int32_t cpuFaces = 3;
constexpr std::int32_t peakFaces = 2;
constexpr std::int32_t peakSegments = 6;
} // namespace

ControlBar::PeakMeters::PeakMeters()
{
    addChild(left);
    addChild(right);
}

void ControlBar::PeakMeters::setRect(const platform::Rect& r)
{
    area = r;
    left.setRect({r.x, r.y, r.w, r.h / 2});
    // The right meter takes the odd pixel: a height of 15 is split into 7 and 8.
    right.setRect({r.x, r.y + r.h / 2, r.w, r.h - r.h / 2});
}

bool ControlBar::Tool::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    // Taking the press here keeps ToggleButton from seeing it, so pressing the active tool cannot
    // switch it off.
    if (isOn())
        return true;
    return ToggleButton::stylusDown(button, x, y);
}

ControlBar::ControlBar(ControlBarHost& owner, Skin& images) : host(owner), skin(images)
{
    drawTool.onSwitchOn = [this] { toolSwitchedOn(false); };
    handTool.onSwitchOn = [this] { toolSwitchedOn(true); };
    play.onSwitchOn = [this] { host.onPlaySwitched(true); };
    play.onSwitchOff = [this] { host.onPlaySwitched(false); };
    volume.onVolumeChanged = [this](double v) { host.onVolumeChanged(v); };
    tempo.onTempoChanged = [this](double bpm) { host.onTempoChanged(bpm); };
    tempo.onEditRequested = [this] { editTempo(); };
    tempoEdit.entered = [this] {
        tempo.applyTyped(tempoEdit.getText().c_str());
        closeModal();
    };
    tempoEdit.escaped = [this] { closeModal(); };
    addChild(drawTool);
    addChild(handTool);
    addChild(play);
    addChild(volume);
    addChild(tempo);
    addChild(cpuMeter);
    addChild(peakMeters);
    // Added last, so that it is hit first; shown only while a tempo is typed.
    tempoEdit.setVisible(false);
    addChild(tempoEdit);
    notice.text = noSoundText;
}

void ControlBar::editTempo()
{
    WindowElement* frame = getWindow();
    // With a modal child already open the request is dropped, so a text being typed is not
    // overwritten.
    if (!frame || !frame->nativeWindow() || modalChild())
        return;
    // The box's window is created on first use and kept; after a false result the next request
    // tries again.
    if (!tempoEditCreated)
        tempoEditCreated = tempoEdit.create(*frame->nativeWindow());
    const platform::Rect& t = tempo.getRect();
    const std::int32_t w = std::max(t.w, tempoEditWidth);
    // Right edges line up and the extra width goes left, but not past the bar: a control ending at
    // 320 puts a 48-pixel box at x 272.
    tempoEdit.setRect({std::max(area.x, t.right() - w), t.y, w, t.h});
    TextBuffer<32> text;
    TempoControl::describeTempo(tempo.tempo(), text);
    tempoEdit.setText(text.str());
    tempoEdit.setVisible(true);
    openModal(tempoEdit);
    tempoEdit.showKeyboard();
    tempoEdit.focus();
}

void ControlBar::closeModal()
{
    // Tested before the base call, which ends the modal state read here.
    if (modalChild() == &tempoEdit) {
        tempoEdit.setVisible(false);
        tempoEdit.hideKeyboard();
        if (WindowElement* frame = getWindow(); frame && frame->nativeWindow())
            frame->nativeWindow()->shell().takeFocus();
    }
    Container::closeModal();
}

void ControlBar::init()
{
    Skin& s = skin;
    drawTool.setImage(s.drawToolImage);
    handTool.setImage(s.handToolImage);
    play.setImage(s.playImage);
    volume.setImage(s.volumeImage);
    cpuMeter.init(s.cpuImage, cpuFaces, 0);
    peakMeters.left.init(s.peakImage, peakFaces, peakSegments);
    peakMeters.right.init(s.peakImage, peakFaces, peakSegments);
    drawTool.showOn(true);
}

// The chosen tool has already switched itself on, so only the other one is turned off, before the
// host is told.
void ControlBar::toolSwitchedOn(bool hand)
{
    (hand ? drawTool : handTool).showOn(false);
    if (hand)
        host.onHandToolChosen();
    else
        host.onDrawToolChosen();
}

void ControlBar::showLevels(float left, float right)
{
    peakMeters.left.setLevel(left);
    peakMeters.right.setLevel(right);
}

void ControlBar::showLoad(float load) { cpuMeter.setLevel(load); }

void ControlBar::showSoundMissing(bool missing)
{
    // An unchanged state causes no repaint; a change swaps meters and notice, which share the gap.
    if (missing == noSound)
        return;
    noSound = missing;
    showMeters();
    invalidate(gap());
}

void ControlBar::showMeters()
{
    cpuMeter.setVisible(!noSound && metersFitting >= 1);
    peakMeters.setVisible(!noSound && metersFitting >= 2);
}

platform::Rect ControlBar::gap() const
{
    const platform::Rect& hand = handTool.getRect();
    // The width is negative when the controls at both ends overlap; draw then leaves the
    // background out.
    return {hand.right(), hand.y, play.getRect().x - hand.right(), hand.h};
}

void ControlBar::setRect(const platform::Rect& r)
{
    area = r;
    // Moves a control but keeps its size, so init must have set the sizes before the layout.
    const auto place = [](Element& e, std::int32_t x, std::int32_t y) {
        const platform::Rect& own = e.getRect();
        e.setRect({x, y, own.w, own.h});
    };
    place(drawTool, r.x, r.y);
    place(handTool, drawTool.getRect().right(), r.y);
    // From here the order matters: each control takes its x from the neighbour placed just before
    // it, going left from the tempo control.
    tempo.setRect({r.right() - TempoControl::width, r.y, TempoControl::width, r.h});
    place(volume, tempo.getRect().x - volume.getRect().w, r.y);
    place(play, volume.getRect().x - play.getRect().w, r.y);

    const std::int32_t y = handTool.getRect().y;
    const std::int32_t space = play.getRect().x - handTool.getRect().right();
    const platform::Rect cpu = cpuMeter.getRect();
    const std::int32_t m = cpu.w;
    // Both meters are m wide. With m 40, a space of 39 holds none, 40 to 79 the CPU meter, and 80
    // or more both.
    metersFitting = space < m ? 0 : space < 2 * m ? 1 : 2;
    if (metersFitting == 1) {
        cpuMeter.setRect({play.getRect().x - m, y, cpu.w, cpu.h});
    } else if (metersFitting == 2) {
        peakMeters.setRect({play.getRect().x - m, y, m, cpu.h});
        // The peak meters take the place next to the play button, so the CPU meter moves one width
        // further left.
        cpuMeter.setRect({play.getRect().x - 2 * m, y, cpu.w, cpu.h});
    }
    showMeters();
}

bool ControlBar::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::Paint) {
        const platform::Rect space = gap();
        if (space.w > 0) {
            platform::Region saved;
            const bool clipped = dc.getClip(saved);
            // Starting from the clip in force keeps the fill within what is being painted; the
            // visible meters are then cut out so that the face is not drawn under them.
            platform::Region clip = clipped ? saved : platform::Region(space);
            for (const Element* meter : {static_cast<const Element*>(&cpuMeter), static_cast<const Element*>(&peakMeters)})
                if (meter->isVisible())
                    clip.subtract(meter->getRect());
            dc.selectClip(&clip);
            skin.buttonFacePressed.drawIn(dc, space);
            if (noSound) {
                notice.drawAt(dc, space.x, space.y, space.w, space.h);
            }
            // The earlier clip must be back before the children draw, or the meters would fall
            // into the holes cut for them.
            dc.selectClip(clipped ? &saved : nullptr);
        }
    }
    return Container::draw(dc, kind);
}

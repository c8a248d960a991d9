/*
 * Sets up a screen of widgets whose notifications all end in one log, which tests compare with
 * what they expect. The constructor connects the callbacks and takes images from the skin, so the
 * skin has to be loaded before a screen is built. setRect then places the widgets relative to the
 * screen's corner, and draw puts the background and a sample note grid beneath them.
 */
#include "tests/gui/widget_screen.h"

#include "gui/skin.h"

#include <string>
#include <utility>

namespace {
constexpr platform::Rect gridArea{8, 140, 224, 96};
} // namespace

void WidgetScreen::logNotices()
{
    // Makes a callback that appends a notice to the log, with 0.0 where there is no value to
    // report. It keeps its own copy of the text but points to this screen, so the screen must not
    // move in memory.
    const auto say = [this](std::string what) {
        return [this, what](double value = 0.0) { log.push_back({what, value}); };
    };
    for (const auto& [button, name] : {std::pair{&tempo, "tempo"}, std::pair{&openButton, "open"}, std::pair{&clearButton, "clear"}}) {
        button->onClick = [f = say(std::string(name) + " click")] { f(); };
        button->onRepeat = [f = say(std::string(name) + " repeat")] { f(); };
    }
    for (const auto& [toggle, name] : {std::pair{&drawTool, "draw"}, std::pair{&handTool, "hand"}, std::pair{&play, "play"}}) {
        toggle->onSwitchOn = [f = say(std::string(name) + " on")] { f(); };
        toggle->onSwitchOff = [f = say(std::string(name) + " off")] { f(); };
    }
    for (const auto& [panel, name] : {std::pair{&volume, "volume"}, std::pair{&scroll, "scroll"}, std::pair{&popup, "popup"}}) {
        panel->onValueChanged = say(std::string(name) + " changed");
        panel->onValueCommitted = say(std::string(name) + " committed");
    }
    // The index is logged as the notice's value: selecting cell 3 gives 3.0.
    octave.onSelect = [f = say("octave select")](std::int32_t index) { f(index); };
    piano.onSelect = [f = say("piano select")](std::int32_t index) { f(index); };
}

WidgetScreen::WidgetScreen()
{
    logNotices();
    Skin& s = skin();
    drawTool.setImage(s.drawToolImage);
    handTool.setImage(s.handToolImage);
    play.setImage(s.playImage);
    cpu.init(s.cpuImage, 3, 0);
    peakLeft.init(s.peakImage, 2, 6);
    peakRight.init(s.peakImage, 2, 6);
    tempo.caption = "150";
    octave.setImage(s.octaveImage);
    octave.cellCount = 8;
    piano.setImage(s.pianoImage);
    openButton.caption = "Open";
    clearButton.caption = "Clear";
    scroll.slider.pageStep = 0.25;
    scroll.thumbFraction = 0.25;
    scroll.step = 1.0 / 12;
    popup.slider.orientation = Orientation::Vertical;
    popup.step = 0.01;

    // The popup is left out on purpose: it is shown through openModal, not as a permanent child.
    for (Element* child : std::initializer_list<Element*>{&drawTool, &handTool, &play, &cpu, &peakLeft, &peakRight,
                                                         &tempo, &octave, &piano, &volume, &openButton, &clearButton, &scroll})
        addChild(*child);
}

void WidgetScreen::showSample()
{
    drawTool.setOn();
    play.setOn();
    octave.selected = 3;
    piano.selected = 4;
    volume.slider.setValue(0.5);
    cpu.setLevel(0.4);
    peakLeft.setLevel(0.5);
    peakRight.setLevel(0.99);
    // Cleared last, so that notices raised by the calls above do not mix with those a test waits
    // for.
    log.clear();
}

void WidgetScreen::setRect(const platform::Rect& r)
{
    WindowElement::setRect(r);
    // Moves an element but keeps the size it already has; the widgets given a full rectangle below
    // get their size here.
    auto place = [&r](Element& e, std::int32_t x, std::int32_t y) {
        const platform::Rect own = e.getRect();
        e.setRect({r.x + x, r.y + y, own.w, own.h});
    };
    place(drawTool, 8, 8);
    place(handTool, 26, 8);
    place(play, 50, 8);
    place(cpu, 76, 8);
    peakLeft.setRect({r.x + 128, r.y + 8, 48, 9});
    peakRight.setRect({r.x + 128, r.y + 17, 48, 9});
    tempo.setRect({r.x + 182, r.y + 8, 50, 18});
    place(octave, 40, 36);
    place(piano, 50, 60);
    volume.setRect({r.x + 20, r.y + 86, 200, 18});
    openButton.setRect({r.x + 20, r.y + 112, 96, 18});
    clearButton.setRect({r.x + 124, r.y + 112, 96, 18});
    scroll.setRect({r.x + 8, r.y + 244, 224, 12});
    popup.setRect({r.x + 200, r.y + 36, 20, 120});
}

bool WidgetScreen::draw(platform::DeviceContext& dc, DrawKind kind)
{
    // The background and grid go first, because the base class draws over them.
    if (kind == DrawKind::Paint) {
        FrameBitmap& back = skin().background;
        back.drawIn(dc, area);
        drawGrid(dc);
    }
    return WindowElement::draw(dc, kind);
}

// What an editor will show: a ruler with the playing column, then rows of notes in the four
// row colours over alternating column groups of four.
void WidgetScreen::drawGrid(platform::DeviceContext& dc)
{
    CellImage& cells = skin().patternCells;
    const std::int32_t cw = cells.cellWidth();
    const std::int32_t ch = cells.cellHeight();
    const std::int32_t x0 = area.x + gridArea.x;
    const std::int32_t y0 = area.y + gridArea.y;
    // With cells of 12 x 12 this gives 18 columns, leaving 8 pixels over at the right, and 8 rows,
    // the first being the ruler.
    const std::int32_t columns = gridArea.w / cw;
    const std::int32_t rows = gridArea.h / ch;
    for (std::int32_t c = 0; c < columns; ++c)
        cells.image.blit(dc, (c == 5 ? 1 : 0) * cw, 0, cw, ch, x0 + c * cw, y0);
    for (std::int32_t r = 1; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const std::int32_t odd = c / 4 % 2;
            const bool filled = (c * 5 + r * 3) % 7 < 2 || (r == 2 && c % 4 == 0);
            const std::int32_t m = (r - 1) % 4;
            // Cells 0 and 1 belong to the ruler, 2 and 3 are the empty notes of even and odd
            // groups, and 4 to 11 the filled ones, a pair for each row colour. Row 2, column 4 is
            // filled in an odd group with m = 1: 2 + 1 + 4 = 7.
            const std::int32_t sub = 2 + odd + (filled ? 2 * (m + 1) : 0);
            cells.image.blit(dc, sub * cw, 0, cw, ch, x0 + c * cw, y0 + r * ch);
        }
    }
}
